/*
 * Checks the models that hold the signed-in user's own state: profile, reports, forced news and
 * activity badges. The profile and activity tests feed messages built by hand straight into the
 * models, while the report and news tests send real calls to the local server and read back what
 * it recorded. Time matters to the badges, so the activity fixture pins the server clock to a
 * fixed `now` and each comparison is made against that value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserNewsModel.h"
#include "localserver/NewsStore.h"
#include "app/user/UserProfileModel.h"
#include "app/user/UserReportModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Object.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/Texture2D.h"
#include "tests/app/user/UserServerFixture.h"

namespace UserStateModelsTests {
namespace {

using Tamsine::User::UserActivityModel;

// ---- own profile

TEST(UserProfileModelTest, TheOwnUserIsBuiltAsSelfAndDisposedOnClear) {
    // The profile model needs no server, so this test brings its own clock instead of using the
    // server fixture.
    Engine::TestClock clock;
    Tamsine::User::UserProfileModel profile;
    EXPECT_EQ(profile.MyselfClientUserModel(), nullptr);
    EXPECT_TRUE(profile.OwnAvatars().empty());
    profile.UpdateUserName("ignored");  // nothing to change yet

    pb::UserProfile wire;
    wire.set_mid("me");
    wire.set_name("Me");
    // Set on purpose: a join status in the message must not show up on the own user, as the
    // missing value checked below proves.
    wire.set_fanclub_join_status(pb::FanclubJoinStatus::JOINED);
    wire.add_avatars()->set_avatar_id(5);
    pb::EquippedItem sofa;
    sofa.set_id("sofa");
    profile.UpdateProfile(wire, {sofa});
    const auto* own = profile.MyselfClientUserModel();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Basic().IsSelf());
    // Relations to oneself have no meaning, so for the own user they are absent rather than false.
    EXPECT_FALSE(own->Basic().FanOfTargetStatus().has_value());
    EXPECT_FALSE(own->Follow().IsFollowing().has_value());
    EXPECT_FALSE(own->Follow().IsFollowed().has_value());
    ASSERT_EQ(profile.OwnAvatars().size(), 1u);
    EXPECT_EQ(profile.MyselfClientUser()->BasicModel().avatar.RoomInfo().EquippedItems().Count(), 1);

    profile.UpdateUserName("New name");
    EXPECT_EQ(own->Basic().Name().Value(), "New name");
    auto picture = Engine::Texture2D::Create(1, 1);
    // Gives the model a loaded picture, so that the next address change has something to release.
    profile.MyselfClientUser()->BasicModel().SetThumb("http://p/1", picture);
    profile.UpdateThumbUrl("http://p/2");
    // The picture belongs to the old address. Changing the address drops it, so the new thumb
    // starts without one.
    EXPECT_EQ(own->Basic().ThumbUrl().Value(), (Tamsine::ClientUser::ProfileThumb{"http://p/2", nullptr}));
    // The model marks the texture for destruction itself, so whoever passes a picture in must not
    // go on using it after the address changes.
    EXPECT_TRUE(picture->IsBeingDestroyed());

    // A new sign-in replaces the model and disposes the old one.
    bool completed = false;
    // The third callback runs when the stream completes, which is how a holder of the old model
    // learns that it was disposed.
    auto sub = own->Basic().ThumbUrl().Subscribe([](const auto&) {}, [](std::exception_ptr) {}, [&] { completed = true; });
    profile.UpdateProfile(wire);
    EXPECT_TRUE(completed);
    // The old model is disposed by now, so `own` serves only as an address to compare with.
    EXPECT_NE(profile.MyselfClientUserModel(), own);
    profile.Clear();
    EXPECT_EQ(profile.MyselfClientUserModel(), nullptr);
    // Destruction of engine objects is deferred, so the pending ones are carried out before the
    // test ends.
    Engine::Object::ProcessPendingDestroys();
}

// ---- reports and news against the local server

class ReportNewsTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        server->social().AddUser("bad");
        server->social().AddPost("post-1");
        reports = std::make_unique<Tamsine::User::UserReportModel>([this] { return session; });
        news = std::make_unique<App::Scripts::User::UserNewsModel>([this] { return session; });
        // Counts only the moments when the loading display turns on, so one report that shows and
        // hides it adds 1.
        loadingSub = core->DisplayLoadingObservable().Subscribe([this](bool on) {
            if (on) ++loadingShown;
        });
    }
    void TearDown() override {
        // The callback writes to a member of this fixture, so it is detached before the base part
        // shuts the core down.
        loadingSub.Dispose();
        reports.reset();
        news.reset();
        UserServerFixture::TearDown();
    }
    template <class T>
    std::shared_ptr<const T> LastRequest(const std::string& method) {
        // Gives null both when the method was never called and when the recorded request is of
        // another type. Callers that are not sure of either check the pointer first.
        auto calls = server->rpcScript().CallsOf(method);
        return calls.empty() ? nullptr : std::dynamic_pointer_cast<const T>(calls.back().request);
    }

    std::unique_ptr<Tamsine::User::UserReportModel> reports;
    std::unique_ptr<App::Scripts::User::UserNewsModel> news;
    Engine::Disposable loadingSub;
    int loadingShown = 0;
};

constexpr const char* reportPath = "/pb.ReportService/report";

// The four kinds of report share one method path and differ in which target of the request is
// filled in, so each step reads the latest recorded request.
TEST_F(ReportNewsTest, EachReportNamesItsTargetAndOnlyAUserReportShowsLoading) {
    using pb::ReportResponse;
    EXPECT_EQ(Await(reports->ReportComment("c1", "bad", pb::ReportReason::SPAM, {})), ReportResponse::SUCCESS);
    auto comment = LastRequest<pb::ReportRequest>(reportPath);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->comment().commentid(), "c1");
    EXPECT_EQ(comment->comment().userid(), "bad");
    EXPECT_EQ(comment->comment().reason(), "");
    EXPECT_EQ(comment->reason(), pb::ReportReason::SPAM);

    EXPECT_EQ(Await(reports->ReportPost("post-1", "bad", pb::ReportReason::FRAUD, {})), ReportResponse::SUCCESS);
    EXPECT_EQ(LastRequest<pb::ReportRequest>(reportPath)->post().postid(), "post-1");
    EXPECT_EQ(Await(reports->ReportMessage("m1", "bad", pb::ReportReason::DATING, {})), ReportResponse::SUCCESS);
    EXPECT_EQ(LastRequest<pb::ReportRequest>(reportPath)->dm().messageid(), "m1");
    // Three reports have been sent by now without showing the loading display. The user report
    // below brings the count to 1.
    EXPECT_EQ(loadingShown, 0);

    EXPECT_EQ(Await(reports->ReportUser("bad", pb::ReportReason::HARASSMENT, {})), ReportResponse::SUCCESS);
    auto user = LastRequest<pb::ReportRequest>(reportPath);
    EXPECT_EQ(user->user().userid(), "bad");
    EXPECT_EQ(user->reason(), pb::ReportReason::HARASSMENT);
    EXPECT_EQ(loadingShown, 1);
}

TEST_F(ReportNewsTest, ReportsAnswerTheServerOrNone) {
    using pb::ReportResponse;
    // With one report a day, the unknown user is refused first with `NOT_FOUND` and does not use
    // up the allowance. The next report succeeds, and the one after it is over the limit.
    server->social().SetLimits({.reportDaily = 1});
    EXPECT_EQ(Await(reports->ReportUser("nobody", pb::ReportReason::SPAM, {})), ReportResponse::NOT_FOUND);
    EXPECT_EQ(Await(reports->ReportUser("bad", pb::ReportReason::SPAM, {})), ReportResponse::SUCCESS);
    EXPECT_EQ(Await(reports->ReportUser("bad", pb::ReportReason::SPAM, {})), ReportResponse::OVER_DAILY_LIMIT);

    // A failed call, a cancelled token and a missing client all come back as `NONE`, so callers
    // have a single value to handle for no answer.
    server->rpcScript().Enqueue(reportPath, {.code = grpc::StatusCode::INTERNAL});
    EXPECT_EQ(Await(reports->ReportPost("post-1", "bad", pb::ReportReason::SPAM, {})), ReportResponse::NONE);
    Engine::CancellationTokenSource cancel;
    cancel.Cancel();
    EXPECT_EQ(Await(reports->ReportComment("c", "bad", pb::ReportReason::SPAM, cancel.Token())), ReportResponse::NONE);

    // Earlier reports have been recorded already, so the count is taken here and compared
    // afterwards instead of being expected to be 0.
    const auto sent = CallsOf(reportPath);
    session.reset();
    EXPECT_EQ(Await(reports->ReportUser("bad", pb::ReportReason::SPAM, {})), ReportResponse::NONE);
    EXPECT_EQ(CallsOf(reportPath), sent);
}

TEST_F(ReportNewsTest, ForcedNewsComeOutInOrderAndEachIsReportedRead) {
    std::vector<pb::NewsInfo> list(3);
    list[0].set_id("n1");
    list[1].set_id("n2");
    list[2].set_id("n3");
    // The server keeps reads of the notices it publishes only.
    for (const auto& info : list) ASSERT_FALSE(server->news().AddNews({info}));
    news->RegisterForcePopNews(list);
    // "n1" was waiting in the first queue and is lost with it, which is why only "n2" and "n3"
    // come out. Registering does not append.
    news->RegisterForcePopNews({list[1], list[2]});  // replaces the queue
    pb::NewsInfo taken;
    std::vector<std::string> ids;
    while (news->TryDequeueForcePopNews(taken)) ids.push_back(taken.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"n2", "n3"}));
    // Taking a notice sends its read report without waiting for the answer, so the server's list
    // is complete only after this.
    Settle();
    EXPECT_EQ(server->social().ReadNews(self), (std::vector<std::string>{"n2", "n3"}));
    EXPECT_EQ(loadingShown, 0);

    // Empty queue: false and nothing sent; without a client a taken notice sends nothing.
    const auto sent = CallsOf("/pb.NewsService/ReadNews");
    EXPECT_FALSE(news->TryDequeueForcePopNews(taken));
    news->RegisterForcePopNews(list);
    // Registering an empty list empties the queue, by the same rule of replacement.
    news->RegisterForcePopNews({});
    EXPECT_FALSE(news->TryDequeueForcePopNews(taken));
    news->RegisterForcePopNews(list);
    session.reset();
    // The notice is handed over even though its read report cannot be sent, so a lost connection
    // does not keep it from being shown.
    EXPECT_TRUE(news->TryDequeueForcePopNews(taken));
    // Two notices are still queued at this point, so the count of 0 below is the work of `Clear`.
    news->Clear();
    EXPECT_EQ(news->Count(), 0u);
    // The client is back before settling, so a report that had merely been held back would be sent
    // now and counted.
    session = core;
    Settle();
    EXPECT_EQ(CallsOf("/pb.NewsService/ReadNews"), sent);
}

// ---- activity

class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // The server time is shared by the whole program. It is reset before and after each test
        // so that no test starts with the time of another.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(now);
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("activity-user");
        activity = std::make_unique<UserActivityModel>(db->ActivityTimestampAccessor());
    }
    void TearDown() override {
        // The activity model works on an accessor that belongs to `db`, so it has to go first.
        activity.reset();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }
    static pb::NotifySummary Notify(std::vector<int> counts, std::vector<std::pair<int, std::int64_t>> badges = {}) {
        pb::NotifySummary summary;
        auto* d = summary.mutable_activity_details();
        // Pads a short list with zeros, so `Notify({}, badges)` gives a summary with badges and no
        // counts, and the indexes below stay in range.
        counts.resize(9);
        d->set_comment(counts[0]);
        d->set_comment_reply(counts[1]);
        d->set_like_post(counts[2]);
        d->set_like_comment(counts[3]);
        d->set_mix(counts[4]);
        d->set_mash_up(counts[5]);
        d->set_remash_up(counts[6]);
        d->set_follow(counts[7]);
        d->set_giftbox(counts[8]);
        d->set_challenge(99);  // not taken
        // Badge types come in as plain numbers, so a test can pass a raw one such as 7.
        for (const auto& [type, time] : badges) {
            auto* badge = summary.add_badge_list();
            badge->set_badge_type(static_cast<pb::NotifyBadge::BadgeType>(type));
            badge->set_timestamp(time);
        }
        return summary;
    }
    bool Flag(pb::NotifyBadge::BadgeType type) { return activity->HasUpdateBadge(type).Value(); }

    // Stands for the present on the server clock. The badge tests use it and its neighbours, such
    // as `now + 1`, to probe the edge of the comparison.
    const std::int64_t now = 1767225600000;
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<UserActivityModel> activity;
};

TEST_F(ActivityTest, TheSummaryCopiesTheNineCountsAndPublishesOnlyChanges) {
    std::vector<UserActivityModel::Summary> seen;
    auto sub = activity->SummaryProperty().Subscribe([&](const UserActivityModel::Summary& s) { seen.push_back(s); });
    activity->UpdateNotifySummary(Notify({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    activity->UpdateNotifySummary(Notify({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    activity->UpdateNotifySummary(Notify({1, 2, 3, 4, 5, 6, 7, 8, 10}));
    // Three updates give three entries: the empty start value, the first update, and the last one,
    // where only the gift count moves from 9 to 10. The second update equals the first and is not
    // published.
    ASSERT_EQ(seen.size(), 3u);
    const auto& s = seen[1];
    EXPECT_EQ(std::vector<int>({s.NewCommentCount, s.NewCommentReplyCount, s.NewLikePostCount, s.NewLikeCommentCount,
                                s.NewMixCount, s.NewMashUpCount, s.NewReMashUpCount, s.NewFollowCount, s.NewGiftCount}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(s.IsExistNotify());
    EXPECT_FALSE(seen[0].IsExistNotify());
    // Without details every count is 0.
    activity->UpdateNotifySummary(pb::NotifySummary());
    EXPECT_EQ(activity->SummaryProperty().Value(), UserActivityModel::Summary());
    EXPECT_EQ(activity->SummaryUpdateTimeSpan(), Engine::TimeSpan::FromMinutes(10));

    // A nonzero count is set first, so that `Clear` has something to reset.
    activity->UpdateNotifySummary(Notify({0, 0, 0, 0, 0, 0, 0, 0, 1}));
    activity->Clear();
    EXPECT_FALSE(activity->SummaryProperty().Value().IsExistNotify());
}

TEST_F(ActivityTest, BadgesLightForTimesNewerThanTheirReadTime) {
    using pb::NotifyBadge;
    // No read time stored: any timestamp lights the badge.
    activity->UpdateNotifySummary(Notify({}, {{NotifyBadge::SHOP, 5}}));
    EXPECT_TRUE(Flag(NotifyBadge::SHOP));
    // Stores the present server time as the read time and turns the flag off at once, without
    // waiting for the next summary.
    activity->ResetBadgeTimestamp(NotifyBadge::SHOP);
    EXPECT_FALSE(Flag(NotifyBadge::SHOP));
    // The read time is now on the server clock: equal stays off, newer lights.
    activity->UpdateNotifySummary(Notify({}, {{NotifyBadge::SHOP, now}}));
    EXPECT_FALSE(Flag(NotifyBadge::SHOP));
    // `now + 1` is later than the read time of Shop, so it lights. Chat has never been read, so
    // even the timestamp 1 is enough.
    activity->UpdateNotifySummary(Notify({}, {{NotifyBadge::SHOP, now + 1}, {NotifyBadge::CHAT, 1}, {7, now}}));
    EXPECT_TRUE(Flag(NotifyBadge::SHOP));
    EXPECT_TRUE(Flag(NotifyBadge::CHAT));
    // A badge missing from the list keeps its flag.
    activity->UpdateNotifySummary(Notify({}, {{NotifyBadge::ACTIVITY, 1}}));
    EXPECT_TRUE(Flag(NotifyBadge::SHOP));
    EXPECT_TRUE(Flag(NotifyBadge::ACTIVITY));

    // ResetSummary reads Activity and Chat, not Shop; Clear keeps the flags.
    activity->ResetSummary();
    EXPECT_FALSE(Flag(NotifyBadge::ACTIVITY));
    EXPECT_FALSE(Flag(NotifyBadge::CHAT));
    EXPECT_TRUE(Flag(NotifyBadge::SHOP));
    activity->Clear();
    EXPECT_TRUE(Flag(NotifyBadge::SHOP));
    // The read times persist under the badge names.
    EXPECT_FALSE(db->ActivityTimestampAccessor().HasUpdate("Chat", now));
    EXPECT_TRUE(db->ActivityTimestampAccessor().HasUpdate("Shop", now + 2));
    EXPECT_FALSE(db->ActivityTimestampAccessor().HasUpdate("Shop", now));

    const auto time = Tamsine::TimeUtility::ServerTimeToUtcDateTime(now);
    activity->UpdateReadActivityTime(time);
    EXPECT_EQ(activity->LastReadActivityTime().Value(), time);
}

}  // namespace
}  // namespace UserStateModelsTests
