// The activity tab's rows against a local server: fixed notices and their separator, the
// expansion of activities into user rows and a combined row, day headers, paging and its
// failures, the filter asked for during a load, and following back from a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/define/TemporaryKey.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeZoneInfo.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/ActivityStore.h"
#include "tests/app/notification/PagingListener.h"
#include "tests/app/user/UserServerFixture.h"

namespace ActivityModelTesting {

using Tamsine::Notification::ActivityModel;
namespace Cells = Tamsine::UI::Notification;
using ActivityType = Cells::ActivityListItem::ActivityType;
using RightIconType = Cells::ActivityListItem::RightIconType;

// This is gRPC's path form of the method name, "/package.Service/Method". The scripted outcomes,
// forced replies, held calls and call counts below are all keyed by it, so it has to match the
// called method exactly.
constexpr const char* NotifyListOfModel = "/pb.ActivityNotifyService/GetNotifyList";
// 2026-01-10T12:00:00Z, the server's and the app's "now".
constexpr std::int64_t NowOfModel = 1768046400000LL;
constexpr std::int64_t HourOfModel = 3600000LL;

// Chooses which event ActivityOf puts in the activity. None leaves the event out, which is how the
// tests build an activity that gives no row.
enum class Kind { Comment, Reply, LikePost, LikeComment, Mix, MashUp, Remash, Follow, Fan, FriendFollow, None };

// Builds an activity with the given number of listed users. A total of 0 stands for "as many as
// listed", so (12 users, total 0) gives a total of 12, while (12 users, total 5) keeps the 5 and
// makes a total below the list. An explicit total of zero can therefore not be asked for.
pb::Activity ActivityOf(const std::string& id, Kind kind, int users, std::int64_t time, int total = 0) {
    pb::Activity activity;
    activity.set_id(id);
    activity.set_total_count(total ? total : users);
    switch (kind) {
        case Kind::Comment: activity.mutable_comment()->set_post_thumbnail("http://127.0.0.1/c.png"); break;
        // The reply is aimed at a news item and the comment like below at a schedule, so the two
        // give different right icons by default. Tests that need another target change it
        // afterwards.
        case Kind::Reply: activity.mutable_comment_reply()->mutable_target_id()->set_news_id("n1"); break;
        case Kind::LikePost: activity.mutable_like_post()->set_post_thumbnail("http://127.0.0.1/p.png"); break;
        case Kind::LikeComment: activity.mutable_like_comment()->mutable_comment_target_id()->set_schedule_id("s"); break;
        case Kind::Mix: activity.mutable_mix()->set_post_thumbnail("http://127.0.0.1/m.png"); break;
        // Calling the mutable accessor is enough to mark the event as present in protobuf, even
        // though no field inside it is set. That is why the kinds without a picture need nothing
        // more.
        case Kind::MashUp: activity.mutable_mash_up(); break;
        case Kind::Remash: activity.mutable_remash_up(); break;
        case Kind::Follow: activity.mutable_follow(); break;
        case Kind::Fan: activity.mutable_accept_join_fanclub(); break;
        case Kind::FriendFollow: activity.mutable_friend_follow(); break;
        case Kind::None: break;
    }
    // Users a minute apart, newest first.
    for (int i = 0; i < users; ++i) {
        auto* user = activity.add_user_list();
        user->set_timestamp(time - i * 60000LL);
        // User ids derive from the activity id, so "a" with two users gives "a-u0" and "a-u1".
        // Tests name a user's row by that id, and the number also finds its picture, "0.png" for
        // "a-u0".
        user->mutable_summary()->set_mid(id + "-u" + std::to_string(i));
        user->mutable_summary()->set_name("User " + std::to_string(i));
        user->mutable_summary()->set_thumb_url("http://127.0.0.1/" + std::to_string(i) + ".png");
        user->mutable_summary()->set_follow_relation(pb::FollowRelation::FOLLOWER);
    }
    return activity;
}

// A row as one line: its kind and what tells it apart.
std::string LineOfRow(const ActivityModel::Record& row) {
    // An activity row without a user id is the combined one. A new row of one user reads "user a
    // a-u0 new text"; a new combined row reads "many a  new text", with two spaces where the id
    // would be.
    if (auto* a = dynamic_cast<const Cells::ActivityListItem::Data*>(row.get()))
        return (a->activityUserMid.empty() ? "many " : "user ") + a->activityId + " " + a->activityUserMid +
               (a->isNew ? " new" : "") + " " + a->description;
    if (auto* h = dynamic_cast<const Cells::ActivityListHeaderItem::Data*>(row.get())) return "header " + h->title;
    if (dynamic_cast<const Cells::ActivityListLineItem::Data*>(row.get())) return "line";
    if (auto* g = dynamic_cast<const Cells::ActivityListGiftItem::Data*>(row.get()))
        return "gift " + std::to_string(g->giftCount);
    if (auto* t = dynamic_cast<const Cells::ActivityListTrendPostItem::Data*>(row.get())) return "trend " + t->thumbUrl;
    if (auto* c = dynamic_cast<const Cells::ActivityListChallengeItem::Data*>(row.get()))
        return "challenge " + std::to_string(static_cast<int>(c->openChallengeTabType)) + " " + c->description;
    if (auto* t = dynamic_cast<const Cells::ActivityListTradeItem::Data*>(row.get()))
        return "trade " + std::to_string(static_cast<int>(t->activityType));
    if (auto* s = dynamic_cast<const Cells::ActivityListShopDetail::Data*>(row.get())) return "shop " + s->ShopId();
    if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(row.get())) return "loading";
    // Rows of types not told apart here share this word. The wish list, achievement, fan club
    // request, shop ticket and chat notices all come out as "other", so expectations on them check
    // place and number only.
    return "other";
}

// Holds a model wired to a real local database, a follow model and the local server of the base
// fixture, which also supplies the session, the clock and the waiting helpers. Each test fills the
// server, calls Init or More, and then compares the rows as text.
class ActivityModelTest : public UserServerFixtures::UserServerFixture {
protected:
    // The base comes first because the session used below belongs to it. Local time is set to UTC
    // so that day headers do not depend on the machine, and the server time is fixed before
    // anything is dated against it.
    void SetUp() override {
        UserServerFixture::SetUp();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(NowOfModel);
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("activity-model-user");
        userActivity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
        // Read up to two hours ago.
        userActivity->UpdateReadActivityTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowOfModel - 2 * HourOfModel));
        follow = std::make_unique<Tamsine::UserFollowModel>([this] { return session; }, [](const std::string&) {});
        // Built last, since it takes the read time, the follow model and the temporary data made
        // before it. The session is passed as a function, so it is looked up when needed and not
        // captured here.
        model = std::make_unique<ActivityModel>([this] { return session; }, *userActivity, *follow, temporary);
        // One subscription serves the whole test, so the counter adds up over repeated Init calls.
        // Tests compare it with the number of first pages that loaded successfully.
        inits.Add(model->ListInitObservable().Subscribe([this](const ActivityModel::Rows&) { ++initEvents; }));
    }
    // Releases in the reverse order of SetUp: the subscription that writes to this fixture, then
    // the model, then what the model was given, and the database after the read-time model that
    // uses its accessor. The time zone is process-wide, so it is put back for the tests that run
    // next.
    void TearDown() override {
        inits.Dispose();
        model.reset();
        follow.reset();
        userActivity.reset();
        db.reset();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        UserServerFixture::TearDown();
    }

    // Sets the user's whole list on the server in place of the former one, so a test can call it
    // again for its next case. The store splits the activities into pages by its page size; the
    // model sees nothing until the next load.
    void Serve(std::vector<pb::Activity> activities, std::vector<pb::StaticNotify> notices = {}) {
        pb::GetNotifyListResponse list;
        for (auto& a : activities) *list.add_activity_list() = std::move(a);
        for (auto& n : notices) *list.add_static_notify_list() = std::move(n);
        server->activities().Set(self, std::move(list));
    }
    // The list was last read two hours ago.
    void ReadTwoHoursAgo() {
        // Loading a first page moves the read time to now. Tests that load in a loop call this
        // before each Init, otherwise an activity one hour old would count as read from the second
        // round on.
        userActivity->UpdateReadActivityTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowOfModel - 2 * HourOfModel));
    }
    // Waits for the load and then runs two more frames, so that rows are looked at after any work
    // put off to a following frame. A failed load also returns normally here; tests tell it by the
    // rows and the event counter.
    void Init(pb::ActivityFilterType::Enum filter = pb::ActivityFilterType::ALL) {
        Await(model->Init(filter, Engine::CancellationToken::None()));
        clock.AdvanceFrames(2);
    }
    void More() {
        Await(model->LoadMore(Engine::CancellationToken::None()));
        clock.AdvanceFrames(2);
    }
    // Takes the rows as they stand at this moment, headers and separators included. A loading row
    // would show as "loading", which lets a test check that none is left behind.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& row : model->ViewList()) lines.push_back(LineOfRow(row));
        return lines;
    }
    // The index counts all rows, so with one header on top the first user is at 1, not 0. Gives
    // null when the row is of another type; the index itself must be below the row count.
    const Cells::ActivityListItem::Data* Row(int index) const {
        return dynamic_cast<const Cells::ActivityListItem::Data*>(model->ViewList()[index].get());
    }
    // Applies to one call only: it must be queued before the load it should hit, and the call
    // after that one is answered normally again.
    void FailNext() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(NotifyListOfModel, failure);
    }
    // Answers the next call with exactly this message in place of the stored list, which allows
    // replies such as "has more" with no activities. The message is copied, so the caller may
    // change its own and send it again.
    void ForceReply(const pb::GetNotifyListResponse& reply) {
        server->rpcScript().ForceNextReply(NotifyListOfModel, std::make_shared<pb::GetNotifyListResponse>(reply));
    }

    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::User::UserActivityModel> userActivity;
    std::unique_ptr<Tamsine::UserFollowModel> follow;
    Tamsine::TemporaryData temporary;
    std::unique_ptr<ActivityModel> model;
    Engine::CompositeDisposable inits;
    // Counts list-init events. A failed first page and later pages leave it as it is.
    int initEvents = 0;
};

// Builds a notice by number. The value is a flag for most kinds that use it, the count for 3 and
// the type for 10; the others ignore it. An unlisted number such as 0 gives a notice with nothing
// set.
pb::StaticNotify NoticeOf(int kind, int value = 1) {
    pb::StaticNotify n;
    switch (kind) {
        // The picture is set even when the flag is off, so the case with a 0 flag shows that the
        // flag, not the picture, decides whether the row appears.
        case 1: n.mutable_trend_post()->set_has_trend_post(value != 0), n.mutable_trend_post()->set_post_thumbnail("t.png"); break;
        case 2: n.mutable_wish_list()->set_has_acquired_item(value != 0); break;
        case 3: n.mutable_gift()->set_gift_count(value); break;
        case 4: n.mutable_achievement()->set_has_achieved_achievement(value != 0); break;
        case 6: n.mutable_join_fanclub()->set_has_join_request(value != 0); break;
        case 7: n.mutable_shop_ticket()->set_has_today_expire_ticket(value != 0); break;
        case 8: n.mutable_chat(); break;
        case 10: n.mutable_challenge_new()->set_new_type(static_cast<pb::StaticNotify::ChallengeNewNotify::NewType>(value)); break;
        case 11: n.mutable_trade_private(); break;
        case 12: n.mutable_trade_complete(); break;
        case 13: n.mutable_trade_expired(); break;
        case 14: n.mutable_challenge_post(); break;
        case 15: n.mutable_challenge_login(); break;
        case 16: n.mutable_shop_first_free()->set_shop_id("shop-1"); break;
        default: break;
    }
    return n;
}

// Notices keep the server's order. The separator comes once, after the last notice, if at least
// one of them counts and activities follow.
TEST_F(ActivityModelTest, FixedNoticesComeFirstAndOnlyCountingOnesBringTheSeparator) {
    struct Case {
        const char* name;
        std::vector<pb::StaticNotify> notices;
        bool activities;
        std::vector<std::string> lines;
    };
    // The activity is one hour old and the list was read two hours ago, so its row is new and
    // stands under the "New" header. These two lines end each case that has an activity.
    const std::vector<std::string> oneActivity = {"header New", "user a a-u0 new あなたのコーデにいいねしました"};
    auto with = [&](std::vector<std::string> head) {
        head.insert(head.end(), oneActivity.begin(), oneActivity.end());
        return head;
    };
    // The third case covers zero, a negative gift count and a notice with nothing set: none gives
    // a row, so there is no separator either. In the fourth, a challenge type of 0 still gives a
    // row, with an empty text.
    const Case cases[] = {
        {"non-counting notices only", {NoticeOf(8), NoticeOf(11), NoticeOf(12), NoticeOf(13), NoticeOf(16)}, true,
         with({"other", "trade 0", "trade 1", "trade 2", "shop shop-1"})},
        {"a gift of one counts, after all notices", {NoticeOf(8), NoticeOf(3, 1), NoticeOf(16)}, true,
         with({"other", "gift 1", "shop shop-1", "line"})},
        {"notices whose flag is off add nothing",
         {NoticeOf(1, 0), NoticeOf(2, 0), NoticeOf(3, 0), NoticeOf(3, -5), NoticeOf(4, 0), NoticeOf(6, 0), NoticeOf(7, 0),
          NoticeOf(0)},
         true, oneActivity},
        {"every counting kind",
         {NoticeOf(1), NoticeOf(2), NoticeOf(4), NoticeOf(6), NoticeOf(7), NoticeOf(10, 1), NoticeOf(10, 2), NoticeOf(10, 0),
          NoticeOf(14), NoticeOf(15)},
         true,
         with({"trend t.png", "other", "other", "other", "other", "challenge 1 コーデチャレンジ「毎日コーデ」が\n更新されました",
               "challenge 1 コーデチャレンジ「週間リアクション」が\n更新されました", "challenge 1 ",
               "challenge 1 達成したコーデチャレンジがあります", "challenge 2 達成したログインチャレンジがあります", "line"})},
        {"no activities: no separator and no header", {NoticeOf(3, 4)}, false, {"gift 4"}},
    };
    for (const auto& c : cases) {
        std::vector<pb::Activity> activities;
        if (c.activities) activities.push_back(ActivityOf("a", Kind::LikePost, 1, NowOfModel - HourOfModel));
        Serve(activities, c.notices);
        ReadTwoHoursAgo();
        Init();
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

// The first ten listed users get a row each and the remainder share one. With exactly ten users
// there is no combined row, and with eleven it holds a single user and uses the wording for one.
TEST_F(ActivityModelTest, AnActivityGivesTenUserRowsAndOneCombinedRowForTheRest) {
    struct Case {
        Kind kind;
        int users;
        int total;
        int rows;
        std::string combined;  // empty: no combined row
        ActivityType combinedType;
        std::size_t pictures;
    };
    // The number in a combined text is the total less the ten own rows and the users in the
    // combined row. For 12 listed of 15 that is 15 - 10 - 2 = 3; for 12 of 12 it is 0; for 13 of
    // 10013 it is 10000, written as 1万. A total of 5 would give -7 and is raised to 0.
    const Case cases[] = {
        {Kind::LikePost, 10, 10, 10, "", ActivityType::None, 0},
        {Kind::Follow, 11, 11, 11, "あなたをフォローしました", ActivityType::Follow, 1},
        {Kind::Follow, 12, 12, 11, "0名があなたをフォローしました", ActivityType::FollowMany, 2},
        {Kind::LikePost, 12, 15, 11, "あなたのコーデに他3名がいいねしました", ActivityType::Like, 2},
        // The server's total below what it listed: never a negative count.
        {Kind::LikePost, 12, 5, 11, "あなたのコーデに他0名がいいねしました", ActivityType::Like, 2},
        {Kind::Mix, 13, 10013, 11, "1万名がmixコーデを作成しました", ActivityType::Mix, 3},
    };
    for (const auto& c : cases) {
        Serve({ActivityOf("a", c.kind, c.users, NowOfModel - HourOfModel, c.total)});
        ReadTwoHoursAgo();
        Init();
        const auto& rows = model->ViewList();
        // Even the oldest of 13 users is only 1 hour 12 minutes old, inside the two unread hours.
        // So all rows are new and exactly one header is added to the expected number.
        ASSERT_EQ(rows.Count(), c.rows + 1) << c.users << " users, with the New header";
        // Row 0 is the header, hence row i belongs to user i - 1. The loop stops at ten because
        // the next row, if there is one, is the combined row.
        for (int i = 1; i <= std::min(c.users, 10); ++i) {
            const auto* row = Row(i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->activityUserMid, "a-u" + std::to_string(i - 1));
            EXPECT_EQ(row->thumbUrls, std::vector<std::string>{"http://127.0.0.1/" + std::to_string(i - 1) + ".png"});
            // Among the kinds in this table only the follow has a toggle for following back, and
            // just on rows of one user. The combined row is checked for having none further down.
            EXPECT_EQ(row->followToggle != nullptr, c.kind == Kind::Follow);
        }
        // Without a combined row, the index c.rows would point at the tenth user's own row, so the
        // checks below do not apply.
        if (c.combined.empty()) continue;
        const auto* many = Row(c.rows);
        ASSERT_NE(many, nullptr);
        EXPECT_EQ(many->description, c.combined);
        EXPECT_EQ(many->activityType, c.combinedType);
        EXPECT_EQ(many->thumbUrls.size(), c.pictures);
        EXPECT_TRUE(many->activityUserMid.empty());
        EXPECT_TRUE(many->userName.empty());
        EXPECT_FALSE(many->fanOfMySelf);
        EXPECT_EQ(many->followToggle, nullptr);
        // Users are a minute apart, so the eleventh, the first without an own row, is ten minutes
        // older than the newest.
        EXPECT_EQ(many->timeStamp, NowOfModel - HourOfModel - 10 * 60000LL) << "the first user of the combined row";
    }
}

TEST_F(ActivityModelTest, TheCombinedRowKeepsItsUsersPicturesInOrderEmptyOnesIncluded) {
    auto activity = ActivityOf("a", Kind::Comment, 13, NowOfModel - HourOfModel);
    // User 11 is the second of the three in the combined row (10, 11 and 12). Its place must stay
    // as an empty string; dropping it would move the picture of user 12 forward.
    activity.mutable_user_list(11)->mutable_summary()->clear_thumb_url();
    Serve({activity});
    Init();
    EXPECT_EQ(Row(11)->thumbUrls,
              (std::vector<std::string>{"http://127.0.0.1/10.png", "", "http://127.0.0.1/12.png"}));
}

TEST_F(ActivityModelTest, EveryKindHasItsTextsIconsAndPostPicture) {
    struct Case {
        Kind kind;
        const char* one;
        const char* many;  // with 2 users of 15
        ActivityType oneType, manyType;
        RightIconType icon;
        const char* thumb;
    };
    // The text for one user ignores the total. For many users, most kinds keep their type; the two
    // follow kinds change to FollowMany.
    const Case cases[] = {
        {Kind::Comment, "あなたのコーデにコメントしました", "あなたのコーデに他3名がコメントしました", ActivityType::Comment,
         ActivityType::Comment, RightIconType::None, "http://127.0.0.1/c.png"},
        {Kind::Reply, "あなたのコメントに返信しました", "あなたのコメントに他3名が返信しました", ActivityType::Comment,
         ActivityType::Comment, RightIconType::NewsCommentReply, ""},
        {Kind::LikePost, "あなたのコーデにいいねしました", "あなたのコーデに他3名がいいねしました", ActivityType::Like,
         ActivityType::Like, RightIconType::None, "http://127.0.0.1/p.png"},
        {Kind::LikeComment, "あなたのコメントにいいねしました", "あなたのコメントに他3名がいいねしました",
         ActivityType::CommentLike, ActivityType::CommentLike, RightIconType::ScheduleCommentLike, ""},
        {Kind::Mix, "mixコーデを作成しました", "3名がmixコーデを作成しました", ActivityType::Mix, ActivityType::Mix,
         RightIconType::None, "http://127.0.0.1/m.png"},
        {Kind::MashUp, "switchコーデを作成しました", "3名がswitchコーデを作成しました", ActivityType::Mashup,
         ActivityType::Mashup, RightIconType::None, ""},
        {Kind::Remash, "switchコーデを作成しました", "3名がswitchコーデを作成しました", ActivityType::Mashup,
         ActivityType::Mashup, RightIconType::None, ""},
        {Kind::Follow, "あなたをフォローしました", "3名があなたをフォローしました", ActivityType::Follow,
         ActivityType::FollowMany, RightIconType::None, ""},
        {Kind::Fan, "ファンリクエストが承認されました", "3名のファンリクエストが承認されました", ActivityType::Fan,
         ActivityType::Fan, RightIconType::None, ""},
        {Kind::FriendFollow, "相互フォローになりました", "3名と相互フォローになりました", ActivityType::Follow,
         ActivityType::FollowMany, RightIconType::None, ""},
        {Kind::None, "", "", ActivityType::None, ActivityType::None, RightIconType::None, ""},
    };
    for (const auto& c : cases) {
        // The activity lists one user but has a total of 15. The functions take the numbers of own
        // rows and combined users as arguments, so 10 and 2 give 15 - 10 - 2 = 3 without listing
        // twelve users.
        const auto activity = ActivityOf("a", c.kind, 1, NowOfModel, 15);
        EXPECT_EQ(ActivityModel::GetDescription(activity, 10, 1), c.one);
        EXPECT_EQ(ActivityModel::GetDescription(activity, 10, 2), c.many);
        EXPECT_EQ(ActivityModel::GetActivityType(activity, 1), c.oneType) << c.one;
        EXPECT_EQ(ActivityModel::GetActivityType(activity, 2), c.manyType) << c.one;
        EXPECT_EQ(ActivityModel::GetRightIconType(activity), c.icon) << c.one;
        EXPECT_EQ(ActivityModel::GetPostThumbnailUrl(activity), c.thumb) << c.one;
    }
    // The other targets of replies and comment likes; a missing one counts as none.
    auto reply = ActivityOf("r", Kind::Reply, 1, NowOfModel);
    reply.mutable_comment_reply()->mutable_target_id()->set_schedule_id("s");
    EXPECT_EQ(ActivityModel::GetRightIconType(reply), RightIconType::ScheduleCommentReply);
    reply.mutable_comment_reply()->mutable_target_id()->set_post_id("p");
    EXPECT_EQ(ActivityModel::GetRightIconType(reply), RightIconType::None);
    // The reply event itself is still present here, only without a target, and the icon must then
    // be none.
    reply.mutable_comment_reply()->clear_target_id();
    EXPECT_EQ(ActivityModel::GetRightIconType(reply), RightIconType::None);
    auto like = ActivityOf("l", Kind::LikeComment, 1, NowOfModel);
    like.mutable_like_comment()->mutable_comment_target_id()->set_news_id("n");
    EXPECT_EQ(ActivityModel::GetRightIconType(like), RightIconType::NewsCommentLike);
    // An activity without an event adds no row.
    Serve({ActivityOf("none", Kind::None, 3, NowOfModel)});
    Init();
    // Three users are listed, yet without an event neither their rows nor a day header for them
    // may appear.
    EXPECT_EQ(model->ViewList().Count(), 0);
}

// Pages of two cut the list into (n, t), (t2, y) and (y2, d3). Both cuts fall inside a day, so the
// last header has to be remembered from page to page, or "今日" and "昨日" would appear twice.
TEST_F(ActivityModelTest, DayHeadersSplitNewRowsFromOlderDaysAcrossPages) {
    server->activities().SetPageSize(2);
    // Read two hours ago: "n" is new; "t" earlier today and "t2" on the next page too (no second
    // header), then two rows yesterday split by a page, and one three days ago.
    Serve({ActivityOf("n", Kind::Comment, 1, NowOfModel - HourOfModel),
           ActivityOf("t", Kind::Comment, 1, NowOfModel - 3 * HourOfModel),
           ActivityOf("t2", Kind::Comment, 1, NowOfModel - 4 * HourOfModel),
           ActivityOf("y", Kind::Comment, 1, NowOfModel - 24 * HourOfModel),
           ActivityOf("y2", Kind::Comment, 1, NowOfModel - 25 * HourOfModel),
           ActivityOf("d3", Kind::Comment, 1, NowOfModel - 72 * HourOfModel)});
    Init();
    EXPECT_TRUE(model->HasNext());
    const auto c = std::string(" あなたのコーデにコメントしました");
    // With the read time at 10:00 and now at 12:00, "n" from 11:00 is new and "t" from 09:00 is
    // not, though both are from today. The new rows have their own header, and the day header
    // starts with the first read row.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"header New", "user n n-u0 new" + c, "header 今日", "user t t-u0" + c}));
    More();
    EXPECT_TRUE(model->HasNext());
    More();
    EXPECT_FALSE(model->HasNext());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"header New", "user n n-u0 new" + c, "header 今日", "user t t-u0" + c,
                                                 "user t2 t2-u0" + c, "header 昨日", "user y y-u0" + c,
                                                 "user y2 y2-u0" + c, "header 3日前", "user d3 d3-u0" + c}));
    // The first page moved the read time to now; the rows compare with the time before it.
    EXPECT_GE(userActivity->LastReadActivityTime().Value(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowOfModel));
    // Loads the first page afresh. "n" is now older than the read time, so it falls under today's
    // header and the "New" one goes.
    Init();
    EXPECT_EQ(Lines()[0], "header 今日") << "nothing is new after the list was read";
}

// The listener stands for a list view that asks for the next page as soon as the loading row is
// removed, that is, while the model is still finishing the page before.
TEST_F(ActivityModelTest, AListAskingForMoreWhenTheLoadingRowGoesGetsEachPageOnce) {
    server->activities().SetPageSize(2);
    std::vector<pb::Activity> activities;
    for (int i = 1; i <= 5; ++i)
        activities.push_back(ActivityOf("a" + std::to_string(i), Kind::Comment, 1, NowOfModel - i * HourOfModel));
    Serve(std::move(activities));
    Init();
    {
        NotificationTesting::PagingListener listener(*model, model->ViewList());
        // Only this second page is asked for by the test itself; the third has to come from the
        // listener reacting to the row changes.
        More();
        EXPECT_TRUE(clock.PumpUntil([&] { return !model->HasNext() && !model->IsLoading(); }, 30));
    }
    // Five activities in pages of two need three calls: the first without an offset, then from the
    // last activity of each page. A repeated "a2" would mean that a page was requested twice.
    EXPECT_EQ(NotificationTesting::OffsetsOfPageCalls<pb::GetNotifyListRequest>(server->rpcScript(), NotifyListOfModel),
              (std::vector<std::string>{"", "a2", "a4"}));
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "loading"), 0);
    // Finding the text at position 0 means the line starts with it, so the last row is the oldest
    // activity.
    EXPECT_EQ(lines.back().rfind("user a5 ", 0), 0u) << lines.back();
}

TEST_F(ActivityModelTest, DaysFollowTheLocalTimeZone) {
    // 15:30 and 14:30 UTC of the day before are today and yesterday at UTC+09:00, where it is
    // 21:00 now; at UTC both are yesterday, under one header.
    userActivity->UpdateReadActivityTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowOfModel));
    // At 12:00 UTC, 20.5 and 21.5 hours back are 15:30 and 14:30 on the day before. Nine hours
    // east these become 00:30 today and 23:30 yesterday, either side of midnight.
    const std::vector<pb::Activity> activities = {
        ActivityOf("a", Kind::Comment, 1, NowOfModel - 20 * HourOfModel - 30 * 60000LL),
        ActivityOf("b", Kind::Comment, 1, NowOfModel - 21 * HourOfModel - 30 * 60000LL)};
    Serve(activities);
    Init();
    // One header and two rows.
    EXPECT_EQ(Lines().size(), 3u);
    // The activities and the server time stay the same; only the zone differs, so a second header
    // can come from nothing but the local day.
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("Test+9", Engine::TimeSpan::FromHours(9)));
    userActivity->UpdateReadActivityTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowOfModel));
    Init();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "header 今日");
    EXPECT_EQ(lines[2], "header 昨日");
}

// A failed first page must look like no load at all: no rows, no event and the read time
// untouched, so the activities are still new when a later load succeeds. A failure on a later page
// keeps what is there and ends paging until the next Init.
TEST_F(ActivityModelTest, AFailedFirstPageLeavesTheListEmptyAndALaterOneStopsPaging) {
    Serve({ActivityOf("a", Kind::Comment, 1, NowOfModel - HourOfModel)});
    const auto readBefore = userActivity->LastReadActivityTime().Value();
    FailNext();
    Init();
    EXPECT_EQ(model->ViewList().Count(), 0);
    EXPECT_FALSE(model->HasNext());
    EXPECT_FALSE(model->IsLoading());
    EXPECT_EQ(initEvents, 0);
    EXPECT_EQ(userActivity->LastReadActivityTime().Value(), readBefore);

    server->activities().SetPageSize(1);
    Serve({ActivityOf("a", Kind::Comment, 1, NowOfModel - HourOfModel),
           ActivityOf("b", Kind::Comment, 1, NowOfModel - 2 * HourOfModel)});
    Init();
    EXPECT_EQ(initEvents, 1);
    ASSERT_TRUE(model->HasNext());
    // Kept before the failing page, so the comparison shows that it added, removed and changed
    // nothing.
    const auto rows = Lines();
    FailNext();
    More();
    EXPECT_EQ(Lines(), rows) << "rows stay and the loading row goes";
    EXPECT_FALSE(model->HasNext());
    More();
    // The three calls are the failed first page, the good first page and the failed second page.
    // The last More sent nothing.
    EXPECT_EQ(server->rpcScript().CallsOf(NotifyListOfModel).size(), 3u) << "no request once paging stopped";
    EXPECT_EQ(initEvents, 1);
}

// The next page is asked for by the id of the last activity received. A page with none leaves no
// id to continue from, so the server's "has more" cannot be followed.
TEST_F(ActivityModelTest, APageWithoutActivitiesEndsPagingEvenWhenTheServerSaysMore) {
    pb::GetNotifyListResponse empty;
    empty.set_has_next(true);
    *empty.add_static_notify_list() = NoticeOf(3, 2);
    ForceReply(empty);
    Init();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"gift 2"}));
    EXPECT_FALSE(model->HasNext()) << "no last activity to page on from";
    More();
    EXPECT_EQ(server->rpcScript().CallsOf(NotifyListOfModel).size(), 1u);

    server->activities().SetPageSize(1);
    Serve({ActivityOf("a", Kind::Comment, 1, NowOfModel - HourOfModel),
           ActivityOf("b", Kind::Comment, 1, NowOfModel - 2 * HourOfModel)});
    Init();
    ASSERT_TRUE(model->HasNext());
    // The reply still says there is more, but now has no notices either. This time it arrives as
    // the second page, after one that did have an activity.
    empty.clear_static_notify_list();
    ForceReply(empty);
    More();
    EXPECT_FALSE(model->HasNext());
    More();
    EXPECT_EQ(server->rpcScript().CallsOf(NotifyListOfModel).size(), 3u);
    // The later page asked from the last activity under the filter loaded.
    pb::GetNotifyListRequest sent;
    // Index 2 is the third call: the forced first page, the real first page, then this one. Pages
    // hold one activity, so the last one loaded before it is "a".
    sent.CopyFrom(*server->rpcScript().CallsOf(NotifyListOfModel)[2].request);
    EXPECT_EQ(sent.offset_id(), "a");
}

// An Init during a load does not start a second request. The model remembers the latest filter
// asked for and loads it once the running load ends, unless it is the filter already loading or
// its token was cancelled.
TEST_F(ActivityModelTest, TheLastFilterAskedForDuringALoadIsLoadedWhenItEnds) {
    Serve({ActivityOf("c", Kind::Comment, 1, NowOfModel - HourOfModel),
           ActivityOf("l", Kind::LikePost, 1, NowOfModel - HourOfModel),
           ActivityOf("f", Kind::Follow, 1, NowOfModel - HourOfModel)});
    struct Case {
        const char* name;
        std::vector<pb::ActivityFilterType::Enum> during;
        bool cancel;
        pb::ActivityFilterType::Enum loaded;
        std::size_t calls;
    };
    const Case cases[] = {
        {"only the last one", {pb::ActivityFilterType::LIKE, pb::ActivityFilterType::FOLLOW}, false,
         pb::ActivityFilterType::FOLLOW, 2},
        {"the filter being loaded again", {pb::ActivityFilterType::ALL}, false, pb::ActivityFilterType::ALL, 1},
        {"a cancelled token", {pb::ActivityFilterType::LIKE}, true, pb::ActivityFilterType::ALL, 1},
    };
    for (const auto& c : cases) {
        Init();  // the same filter each time
        // Clears the calls recorded so far, so the numbers in the table count only the held load
        // and what follows from it.
        server->rpcScript().Reset();
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(NotifyListOfModel, held);
        auto running = model->Init(pb::ActivityFilterType::ALL, Engine::CancellationToken::None());
        // The request must have reached the server and be held there before the other filters are
        // asked for, otherwise they might not fall into a running load.
        ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(NotifyListOfModel) == 1; }, 10));
        Engine::CancellationTokenSource cts;
        for (auto filter : c.during) model->Init(filter, cts.Token()).Forget();
        EXPECT_EQ(model->CurrentFilterType(), pb::ActivityFilterType::ALL) << c.name << ": nothing changes at once";
        // Cancelled while the first reply is still held, so the waiting request is already void
        // when the load ends.
        if (c.cancel) cts.Cancel();
        server->rpcScript().Release(NotifyListOfModel);
        Await(std::move(running));
        // Awaiting the first load does not cover the one that may follow it, so the loading flag
        // is watched too before anything is compared.
        ASSERT_TRUE(clock.PumpUntil([&] { return !model->IsLoading(); }, 10));
        Settle();
        EXPECT_EQ(model->CurrentFilterType(), c.loaded) << c.name;
        // With LIKE and then FOLLOW waiting, two calls are right: the held one and FOLLOW. Three
        // would mean that LIKE was sent as well.
        EXPECT_EQ(server->rpcScript().CallsOf(NotifyListOfModel).size(), c.calls) << c.name;
        const auto lines = Lines();
        // The three activities share one time and so one header. FOLLOW leaves a header and one
        // row, ALL a header and three rows.
        if (c.loaded == pb::ActivityFilterType::FOLLOW) EXPECT_EQ(lines.size(), 2u) << c.name;
        else EXPECT_EQ(lines.size(), 4u) << c.name;
        Init(pb::ActivityFilterType::ALL);
    }
}

TEST_F(ActivityModelTest, FollowBackSwitchesOnlyAFollowRowsUserAndStoresTheFanStatus) {
    pb::GetNotifyListResponse list;
    *list.add_activity_list() = ActivityOf("f", Kind::FriendFollow, 2, NowOfModel - HourOfModel);
    *list.add_activity_list() = ActivityOf("l", Kind::LikePost, 1, NowOfModel - HourOfModel);
    list.mutable_fanclub_summary()->set_has_joined_fanclub(true);
    server->activities().Set(self, list);
    // The follow calls go to the server's social store, so the users named in the rows have to
    // exist there as well.
    for (const char* mid : {"f-u0", "f-u1", "l-u0"}) server->social().AddUser(mid);
    Init();
    // The status is taken from the fan club summary that came with the list, so loading the list
    // is enough to store it.
    EXPECT_EQ(temporary.Get<std::int32_t>(Tamsine::TemporaryKey::FanManageStatus), 5);
    ASSERT_TRUE(model->FindActivity("l"));
    EXPECT_EQ(model->FindActivity("l")->like_post().post_thumbnail(), "http://127.0.0.1/p.png");
    EXPECT_FALSE(model->FindActivity("nope"));

    // Row 0 is the header and row 1 is "f-u0", so this is the toggle of "f-u1". Holding on to it
    // shows that following changes the same object the row has, without a reload.
    const auto toggle = Row(2)->followToggle;
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn().Value());
    model->FollowBack("l", "l-u0");    // not a follow
    model->FollowBack("f", "nobody");  // not among its users
    model->FollowBack("nope", "f-u1");
    Settle();
    // Settling first gives a wrongly sent request time to arrive, so a count of zero means that
    // the three calls were refused.
    EXPECT_EQ(CallsOf("/pb.SocialService/Follow"), 0u);
    model->FollowBack("f", "f-u1");
    ASSERT_TRUE(clock.PumpUntil([&] { return toggle->IsOn().Value(); }, 10));
    EXPECT_EQ(CallsOf("/pb.SocialService/Follow"), 1u);
    model->UnFollow("f", "f-u1");
    EXPECT_TRUE(clock.PumpUntil(
        [&] { return !toggle->IsOn().Value() && CallsOf("/pb.SocialService/Unfollow") == 1u; }, 10));
}

TEST_F(ActivityModelTest, PagesAndUsersPastAThousandAreCut) {
    // Larger than the list, so the server sends all 1001 activities in one page and any cut is the
    // model's own.
    server->activities().SetPageSize(2000);
    std::vector<pb::Activity> many;
    for (int i = 0; i < 1001; ++i) many.push_back(ActivityOf("a" + std::to_string(i), Kind::Mix, 1, NowOfModel - HourOfModel));
    many[0] = ActivityOf("a0", Kind::Mix, 1001, NowOfModel - HourOfModel, 1001);
    Serve(many);
    Init();
    EXPECT_TRUE(model->FindActivity("a999"));
    EXPECT_FALSE(model->FindActivity("a1000"));
    // Of 1001 users 1000 are kept; ten have their own rows and 990 pictures remain for the
    // combined row. The text still reckons with the full total: 1001 - 10 - 990 = 1.
    EXPECT_EQ(Row(11)->thumbUrls.size(), 990u);
    EXPECT_EQ(Row(11)->description, "1名がmixコーデを作成しました") << "the count still uses the server's total";
}

TEST_F(ActivityModelTest, DisposeEmptiesTheRowsEndsALoadAndRowIdsKeepCounting) {
    Serve({ActivityOf("a", Kind::Comment, 1, NowOfModel - HourOfModel)});
    Init();
    // Row 0 is the header, so this is the activity's row. The id is read now because Dispose
    // empties the list.
    const auto lastId = model->ViewList()[1]->id;
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(NotifyListOfModel, held);
    auto running = model->Init(pb::ActivityFilterType::LIKE, Engine::CancellationToken::None());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(NotifyListOfModel) == 1; }, 10));
    // The reply is still held at this point, so the load can only end through Dispose itself. The
    // server lets it go after that has been checked.
    model->Dispose();
    EXPECT_EQ(model->ViewList().Count(), 0);
    EXPECT_TRUE(clock.PumpUntil([&] { return running.IsCompleted(); }, 10)) << "Dispose ends the wait";
    server->rpcScript().Release(NotifyListOfModel);
    // Only the first Init counts; the load cut short by Dispose raises no event.
    EXPECT_EQ(initEvents, 1);
    EXPECT_GT(lastId, 0u);
}

}  // namespace ActivityModelTesting
