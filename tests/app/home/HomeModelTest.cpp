/*
 * Signs a guest in against the local server, builds one HomeModel and checks how the models it
 * hands out act together. A change made through one of them, such as a deletion, a block, an
 * unfavourite or a rename, becomes one event on a stream they share, and the post lists drop their
 * rows in answer to it. The fixture writes events and messages down as text, so tests compare
 * exact sequences. A test calls Build before it touches `model`, and several go on using models
 * after Dispose to check that nothing reacts any more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/achievement/AchievementModel.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/challenge/Model.h"
#include "app/comment/CommentRowData.h"
#include "app/comment/Model.h"
#include "app/fan/Model.h"
#include "app/ui/fan/FanListRows.h"
#include "app/followlist/Model.h"
#include "app/likelist/Model.h"
#include "app/nativechat/Model.h"
#include "app/profile/ProfilePostModel.h"
#include "app/talklist/Model.h"
#include "app/userblock/UserBlockModel.h"
#include "app/usersearch/Model.h"
#include "app/giftbox/Model.h"
#include "app/inventory/Model.h"
#include "app/itemshop/Model.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/ScheduleModel.h"
#include "app/present/Model.h"
#include "app/setting/AccountModel.h"
#include "app/setting/SettingModel.h"
#include "app/submenu/Model.h"
#include "app/trade/TradeModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/home/HomeModel.h"
#include "app/notification/PushService.h"
#include "app/post/FavoritePostModel.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/TrendPostModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/stamp/Model.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/talklist/TalkListRows.h"
#include "app/user/AvatarData.h"
#include "framework/net/GrpcClient.h"
#include "localserver/CommentStore.h"
#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/SeedFile.h"
#include "localserver/SocialStore.h"
#include "tests/app/application/SignInFixture.h"

namespace HomeModelTesting {
namespace {

using Tamsine::Home::HomeModel;
using PostEvent = HomeModel::PostEvent;
using OneOf = PostEvent::OneOfCase;

// The home model over the operator's services, for a seeded guest signed in through the user model.
class HomeModelTest : public UserSignInTests::SignInFixture {
protected:
    // The guest has to exist on the server and be the current uid before signing in. The profile
    // check matters to the rename tests, which read the guest's avatars; a fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        SignInFixture::SetUp();
        ASSERT_TRUE(server->SeedGuest(guest));
        auth().UpdateUid(guest);
        ASSERT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
        ASSERT_NE(user().ProfileEntity.MyselfClientUser(), nullptr);
    }
    void TearDown() override {
        // Listeners go first because many capture local variables of the test body by reference,
        // and those are gone by now. Disposing the model empties its post lists, which would call
        // such listeners if they were still subscribed.
        subscriptions.Dispose();
        // Several tests have disposed the model themselves, so Dispose must accept a repeated
        // call. The null check covers a test that stopped before Build.
        if (model) model->Dispose();
        model.reset();
        SignInFixture::TearDown();
    }

    // Separate from SetUp so that a test can change the user's state first, as the one without an
    // own profile does. Call it once per test; the model uses the operator's services and has to
    // be gone before the base fixture takes them down.
    HomeModel& Build() {
        model = std::make_unique<HomeModel>(
            [this] { return std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(op->Network()->Client()); },
            *op->LocalDbAccessor(), user(), op->Master(), user().AccountEntity, op->AwsFileUploader(), prefs(),
            *op->TemporaryData(), *op->LocalDbAccessor(), &op->LocalDbAccessor()->CoordPostSettingAccessor(),
            &op->Push()->Local());
        // Being subscribed here, the recorder comes before any listener a test adds, so an event
        // is written down even if a later listener disposes the model.
        model->PostEventObservable().Subscribe([this](const PostEvent& e) { events.push_back(Describe(e)); }).AddTo(subscriptions);
        model->MessageObs().Subscribe([this](const std::string& text) { messages.push_back(text); }).AddTo(subscriptions);
        return *model;
    }

    // Empty fields are left out, so an exact comparison also shows that they were not set. A block
    // reads "DeleteByUserMid mid=blocked-user", with no post part.
    static std::string Describe(const PostEvent& e) {
        std::string line = Engine::Enums::ToString(e.OneOf);
        if (!e.PostId.empty()) line += " post=" + e.PostId;
        if (!e.UserMid.empty()) line += " mid=" + e.UserMid;
        if (e.RenameAvatarEvent)
            line += " owner=" + e.RenameAvatarEvent->ownerMid + " avatar=" + std::to_string(e.RenameAvatarEvent->avatarId) +
                    " name=" + e.RenameAvatarEvent->avatarName;
        return line;
    }
    // Builds a post with one image. The owner stands just in that image's solo profile, so a list
    // that removes a user's posts has to find the owner there.
    static pb::PostInfo WirePost(const std::string& id, const std::string& owner) {
        pb::PostInfo post;
        post.set_post_id(id);
        auto* image = post.add_image_list();
        image->set_image_id(id + "-0");
        image->mutable_solo_v2()->mutable_profile()->set_mid(owner);
        post.set_post_image_count(1);
        return post;
    }
    // The post goes into two stores of the server, the posts and the social data. Tests that
    // delete or favourite a post on the server need it there; tests that only move rows in the
    // client use WirePost alone.
    void AddServerPost(const std::string& id, const std::string& owner = "other") {
        const auto post = WirePost(id, owner);
        server->posts().AddPost(post);
        server->social().AddPost(id);
    }
    // Stops quietly when the frames run out, so the caller has to check the awaited result itself.
    void RunUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) RunFor(1);
    }
    // The eight post lists of the bundle, by name.
    std::vector<std::pair<std::string, Tamsine::Post::Model*>> PostLists() {
        // Asking for a list builds it if it does not exist yet, so calling this also makes sure
        // that all eight are there to hear the next event. The pointers belong to the model.
        return {{"ProfileModel", &model->ProfileModel()},{"HomePostModel", &model->HomePostModel()},       {"HashTagPostModel", &model->HashTagPostModel()},
                {"TrendPostModel", &model->TrendPostModel()},     {"NewArrivalPostModel", &model->NewArrivalPostModel()},
                {"MixListPostModel", &model->MixListPostModel()}, {"FavoritePostModel", &model->FavoritePostModel()},
                {"OnePostModel", &model->OnePostModel()}};
    }

    static constexpr const char* guest = "home-guest";
    std::unique_ptr<HomeModel> model;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> events;
    std::vector<std::string> messages;
};

// Checks identity by address: the same property asked twice must give the same object, because
// callers keep references and expect to see each other's changes.
TEST_F(HomeModelTest, EachModelIsBuiltOnceAndSharedAndPostListsShareOneEventStream) {
    Build();
    const std::vector<std::pair<const char*, std::function<const void*()>>> properties = {
        {"HomePostModel", [this] { return &model->HomePostModel(); }},
        {"HashTagPostModel", [this] { return &model->HashTagPostModel(); }},
        {"TrendPostModel", [this] { return &model->TrendPostModel(); }},
        {"NewArrivalPostModel", [this] { return &model->NewArrivalPostModel(); }},
        {"MixListPostModel", [this] { return &model->MixListPostModel(); }},
        {"FavoritePostModel", [this] { return &model->FavoritePostModel(); }},
        {"OnePostModel", [this] { return &model->OnePostModel(); }},
        {"StampModel", [this] { return &model->StampModel(); }},
        {"MyAvatarProfileEditModel", [this] { return &model->MyAvatarProfileEditModel(); }},
        {"CoordUsingListModel", [this] { return &model->CoordUsingListModel(); }},
        {"ThumbnailDownloadModel", [this] { return &model->ThumbnailDownloadModel(); }},
        {"PresentModel", [this] { return &model->PresentModel(); }},
        {"InventoryModel", [this] { return &model->InventoryModel(); }},
        {"ItemShopModel", [this] { return &model->ItemShopModel(); }},
        {"TradeModel", [this] { return &model->TradeModel(); }},
        {"GiftBoxModel", [this] { return &model->GiftBoxModel(); }},
        {"TutorialModel", [this] { return &model->TutorialModel(); }},
        {"ChallengeModel", [this] { return &model->ChallengeModel(); }},
        {"ActivityModel", [this] { return &model->ActivityModel(); }},
        {"NewsModel", [this] { return &model->NewsModel(); }},
        {"ScheduleModel", [this] { return &model->ScheduleModel(); }},
        {"AccountModel", [this] { return &model->AccountModel(); }},
        {"SettingModel", [this] { return &model->SettingModel(); }},
        {"SubMenuModel", [this] { return &model->SubMenuModel(); }},
        {"ProfileModel", [this] { return &model->ProfileModel(); }},
        {"NativeChatModel", [this] { return &model->NativeChatModel(); }},
        {"LikeListModel", [this] { return &model->LikeListModel(); }},
        {"FollowListModel", [this] { return &model->FollowListModel(); }},
        {"FanModel", [this] { return &model->FanModel(); }},
        {"TalkListModel", [this] { return &model->TalkListModel(); }},
        {"CommentModel", [this] { return &model->CommentModel(); }},
        {"UserSearchModel", [this] { return &model->UserSearchModel(); }},
        {"UserBlockModel", [this] { return &model->UserBlockModel(); }},
    };
    // Two calls in a row suffice: the first may build the model, the second has to find it.
    for (const auto& [name, get] : properties) {
        SCOPED_TRACE(name);
        const void* first = get();
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(get(), first);
    }

    // The shop's tutorial step is the one of the bundle's tutorial model.
    EXPECT_EQ(model->ItemShopModel().TutorialModel(), &model->TutorialModel().ShopModel());
    // Each achievement presenter gets a model of its own.
    auto& firstAchievement = model->AchievementModel();
    // The first achievement model stays owned by the bundle, so the second cannot end up at its
    // address and the comparison is meaningful.
    EXPECT_NE(&model->AchievementModel(), &firstAchievement);

    // A post deleted through one list leaves every list: they all hear the bundle's stream.
    const std::string mine = user().AccountEntity.Mid();
    AddServerPost("own-1", mine);
    for (auto& [name, list] : PostLists()) list->AddPostInfo(WirePost("own-1", mine));
    const std::string deleted = "own-1";
    Engine::Task<pb::DeletePostResponse::ResultType> deleting = model->TrendPostModel().DeletePostAsync(deleted);
    EXPECT_EQ(Await(std::move(deleting)), pb::DeletePostResponse::SUCCESS);
    for (auto& [name, list] : PostLists()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(list->PostInfos().Count(), 0);
    }
    // One event although eight lists drop the row: a list that removes a post because of the event
    // must not publish it again.
    EXPECT_EQ(events, std::vector<std::string>{"DeleteByPostId post=own-1"});
}

// Covers both halves of the end: models with a disposed state report it, and the others stop
// reacting. The bundle keeps the objects allocated after Dispose, which is why references taken
// before it are still used here.
TEST_F(HomeModelTest, DisposeReleasesTheRegisteredModelsAndEndsTheReactions) {
    Build();
    for (auto& [name, list] : PostLists()) list->AddPostInfo(WirePost("p1", "other"));
    model->StampModel().SaveStickerHistory("https://sticker/a");
    // Each capture asks for its model while the list is being built, so all of them exist before
    // Dispose. Asking for the achievement model twice gives two objects, and both must be
    // released.
    std::vector<std::pair<std::string, std::function<bool()>>> disposed = {
        {"PresentModel", [&m = model->PresentModel()] { return m.IsDisposed(); }},
        {"TradeModel", [&m = model->TradeModel()] { return m.IsDisposed(); }},
        {"TutorialModel", [&m = model->TutorialModel()] { return m.IsDisposed(); }},
        {"ChallengeModel", [&m = model->ChallengeModel()] { return m.IsDisposed(); }},
        {"ActivityModel", [&m = model->ActivityModel()] { return m.IsDisposed(); }},
        {"NewsModel", [&m = model->NewsModel()] { return m.IsDisposed(); }},
        {"ScheduleModel", [&m = model->ScheduleModel()] { return m.IsDisposed(); }},
        {"AccountModel", [&m = model->AccountModel()] { return m.IsDisposed(); }},
        {"SettingModel", [&m = model->SettingModel()] { return m.IsDisposed(); }},
        {"SubMenuModel", [&m = model->SubMenuModel()] { return m.IsDisposed(); }},
        {"UserBlockModel", [&m = model->UserBlockModel()] { return m.IsDisposed(); }},
        {"UserSearchModel", [&m = model->UserSearchModel()] { return m.IsDisposed(); }},
        {"AchievementModel 1", [&m = model->AchievementModel()] { return m.IsDisposed(); }},
        {"AchievementModel 2", [&m = model->AchievementModel()] { return m.IsDisposed(); }},
    };
    // The state before matters as much as the one after: without this pass, a model that is always
    // reported as disposed would go unnoticed.
    for (const auto& [name, isDisposed] : disposed) EXPECT_FALSE(isDisposed()) << name;
    auto& shop = model->ItemShopModel();
    model->Dispose();
    for (const auto& [name, isDisposed] : disposed) EXPECT_TRUE(isDisposed()) << name;
    shop.ShowMessage("after the end");
    EXPECT_TRUE(messages.empty());
    for (auto& [name, list] : PostLists()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(list->PostInfos().Count(), 0);
    }
    // The sticker model is still reachable but takes no more entries, so its history keeps just
    // the one saved before the end.
    model->StampModel().SaveStickerHistory("https://sticker/b");
    EXPECT_EQ(model->StampModel().StickerHistory(), std::vector<std::string>{"https://sticker/a"});
    // Before Dispose both of these would have published an event, an unfavourite and a block.
    user().FavoritePostEntity.NotifyFavorite("p1", false);
    model->UserBlockModel().OnBlocked("other");
    EXPECT_TRUE(events.empty());
    model->Dispose();
}

// OnBlocked is called directly, as if a block had just succeeded. The lists that have to react may
// not have been built yet, and the block must cope with that instead of skipping or failing.
TEST_F(HomeModelTest, ABlockBeforeTheSocialListsWereOpenedBuildsThemAndEmptiesThePostListsOfThatUser) {
    Build();
    auto& hashTags = model->HashTagPostModel();
    hashTags.AddPostInfo(WirePost("theirs", "blocked-user"));
    hashTags.AddPostInfo(WirePost("kept", "other"));
    model->UserBlockModel().OnBlocked("blocked-user");
    EXPECT_EQ(events, std::vector<std::string>{"DeleteByUserMid mid=blocked-user"});
    ASSERT_EQ(hashTags.PostInfos().Count(), 1);
    // The remaining row proves that the removal goes by owner and does not simply empty the list.
    EXPECT_EQ(hashTags.PostInfos()[0]->postId, "kept");
    EXPECT_EQ(model->FollowListModel().FollowingDisplayData().Count(), 0);
    EXPECT_EQ(model->FollowListModel().FollowerDisplayData().Count(), 0);
    EXPECT_EQ(model->CommentModel().ThreadDisplayCollection().Count(), 0);
    EXPECT_EQ(model->FanModel().MemberList().Count(), 0);
    EXPECT_TRUE(model->TalkListModel().MessageRequestListModel().RequestViewDataList().Count() == 0);

    // A second block reaches the lists built by the first.
    auto& follows = model->FollowListModel();
    model->UserBlockModel().OnBlocked("another");
    EXPECT_EQ(&model->FollowListModel(), &follows);
    EXPECT_EQ(events.size(), 2u);
}

// Fills six lists with one row of a blocked user and one of another user, then blocks the first.
// Checked are the rows that remain and the order in which the lists change, because a listener may
// read one list while hearing from another.
TEST_F(HomeModelTest, ABlockWithEveryListLoadedClearsThatUserFromEachInTurnAndKeepsTheOthers) {
    Build();
    const std::string self = user().AccountEntity.Mid();
    const std::string blocked = "blocked-user";
    const std::string kept = "kept-user";
    nlohmann::json people = nlohmann::json::array();
    nlohmann::json rooms = nlohmann::json::array();
    for (const auto& mid : {blocked, kept}) {
        // Both people follow the guest, which fills the follower list; SetFollowing further down
        // adds the opposite direction for the following list.
        people.push_back({{"mid", mid}, {"name", "name " + mid}, {"follows", {self}}});
        // In nlohmann json, braces whose entries are all pairs starting with a string become an
        // object, others an array. "permission" is thus an object keyed by mid, while "members"
        // stays an array of two mids. The pending states make each room a message request to the
        // guest.
        rooms.push_back({{"id", "room-" + mid},
                         {"members", {self, mid}},
                         {"permission", {{self, "APPROVE_PENDING"}, {mid, "REQUEST_PENDING"}}},
                         {"messages", {{{"id", "msg-" + mid}, {"from", mid}, {"time", 1000}, {"content", "hi"}}}}});
    }
    const auto problems =
        LocalServer::ApplySeedText(*server, nlohmann::json{{"people", people}, {"chats", {{"rooms", rooms}}}}.dump());
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    for (const auto& mid : {blocked, kept}) {
        server->social().SetFollowing(guest, mid);
        pb::Comment comment;
        comment.set_comment_id("comment-" + mid);
        comment.mutable_target_id()->set_news_id("n1");
        comment.set_comment("text of " + mid);
        // Both comments carry the same time, so their order says nothing; the rows are sorted
        // before they are compared.
        comment.set_create_time(1767225600000);
        comment.mutable_writer_profile()->set_mid(mid);
        const auto problem = server->comments().Seed(comment);
        ASSERT_FALSE(problem) << *problem;
    }
    // Both are members of the guest's fan club; the blocked user joined last, so shows first.
    server->social().SetFanclubTie(kept, self, LocalServer::FanclubTie{2, 1767225600000, 0});
    // This time is 60000 higher than the one for `kept`, which puts the blocked user first. The
    // fan rows are therefore compared unsorted, unlike the following, follower, comment and
    // request rows.
    server->social().SetFanclubTie(blocked, self, LocalServer::FanclubTie{2, 1767225660000, 0});

    auto& posts = model->HashTagPostModel();
    posts.AddPostInfo(WirePost("post-" + blocked, blocked));
    posts.AddPostInfo(WirePost("post-" + kept, kept));
    // Each load has to finish before the block, otherwise an answer arriving late could bring back
    // rows of the blocked user and blur the result.
    auto& follows = model->FollowListModel();
    auto followLoad = follows.Load(self);
    ASSERT_TRUE(Await(std::move(followLoad)));
    auto& comments = model->CommentModel();
    auto commentLoad = comments.InitThreadData(pb::CommentTargetId::kNewsId, "n1", pb::NEW, nullptr, {});
    Await(std::move(commentLoad));
    auto& requests = model->TalkListModel().MessageRequestListModel();
    auto requestLoad = requests.InitList({});
    Await(std::move(requestLoad));
    auto& fans = model->FanModel();
    auto fanLoad = fans.Load();
    ASSERT_TRUE(Await(std::move(fanLoad)));

    using Rows = std::vector<std::string>;
    // Rows of another kind than a user fail the cast and are passed over, so the result holds just
    // the mids. The helpers for comments, requests and fans below work the same way.
    const auto followRows = [](Tamsine::FollowList::RowCollection& rows) {
        Rows mids;
        for (const auto& row : rows)
            if (auto user = std::dynamic_pointer_cast<Tamsine::UI::FollowList::FollowListItem::Data>(row))
                mids.push_back(user->Mid);
        return mids;
    };
    const auto postRows = [&] {
        Rows ids;
        for (int i = 0; i < posts.PostInfos().Count(); ++i) ids.push_back(posts.PostInfos()[i]->postId);
        return ids;
    };
    const auto commentRows = [&] {
        Rows mids;
        for (const auto& row : comments.ThreadDisplayCollection())
            if (auto comment = std::dynamic_pointer_cast<Tamsine::Comment::CommentThreadTopItemData>(row))
                mids.push_back(comment->commentUserMid);
        return mids;
    };
    const auto requestRows = [&] {
        Rows mids;
        const auto& list = requests.RequestViewDataList();
        for (int i = 0; i < list.Count(); ++i)
            if (const auto* request = dynamic_cast<const Tamsine::UI::TalkList::TalkListItemData*>(list[i].get()))
                mids.push_back(request->mid);
        return mids;
    };
    const auto fanRows = [&] {
        Rows mids;
        for (const auto& row : fans.MemberList())
            if (auto member = std::dynamic_pointer_cast<Tamsine::UI::FanMemberListItemData>(row))
                mids.push_back(member->Mid);
        return mids;
    };
    // Also in alphabetical order, "blocked-user" before "kept-user", so it serves for the sorted
    // and the unsorted comparisons alike.
    const Rows both = {blocked, kept};
    const auto sorted = [](Rows rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Without both users in each list beforehand, the checks after the block would also pass on
    // lists that were never filled.
    ASSERT_EQ(postRows(), (Rows{"post-" + blocked, "post-" + kept}));
    ASSERT_EQ(sorted(followRows(follows.FollowingDisplayData())), both);
    ASSERT_EQ(sorted(followRows(follows.FollowerDisplayData())), both);
    ASSERT_EQ(sorted(commentRows()), both);
    ASSERT_EQ(sorted(requestRows()), both);
    ASSERT_EQ(fanRows(), both);

    // Each list notes its first change; a reset counts as one too.
    std::vector<std::string> order;
    // The name is copied into the listener, whereas `order` is a local of this test held by
    // reference. The listeners must not run after the body ends, which TearDown ensures by
    // disposing the subscriptions first.
    const auto note = [&order](std::string name) {
        return [&order, name] {
            if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        };
    };
    // Removal of a single row and a reset of the whole list are both watched, as a list may drop
    // the user either way. The generic parameter lets one helper serve collections of different
    // row types.
    const auto watch = [&](const auto& rows, const std::string& name) {
        rows.ObserveRemove().Subscribe([done = note(name)](const auto&) { done(); }).AddTo(subscriptions);
        rows.ObserveReset().Subscribe([done = note(name)](const auto&) { done(); }).AddTo(subscriptions);
    };
    watch(posts.PostInfos(), "posts");
    watch(follows.FollowingDisplayData(), "following");
    watch(follows.FollowerDisplayData(), "follower");
    watch(comments.ThreadDisplayCollection(), "comments");
    watch(fans.MemberList(), "fans");
    watch(requests.RequestViewDataList(), "requests");

    // The results are read straight after this call, so all six lists have to be updated before
    // OnBlocked returns.
    model->UserBlockModel().OnBlocked(blocked);
    EXPECT_EQ(order, (Rows{"posts", "following", "follower", "comments", "fans", "requests"}));
    EXPECT_EQ(postRows(), Rows{"post-" + kept});
    EXPECT_EQ(followRows(follows.FollowingDisplayData()), Rows{kept});
    EXPECT_EQ(followRows(follows.FollowerDisplayData()), Rows{kept});
    EXPECT_EQ(commentRows(), Rows{kept});
    EXPECT_EQ(requestRows(), Rows{kept});
    EXPECT_EQ(fanRows(), Rows{kept});
}

// The listener ends the bundle in the middle of the block: the event is out, but the social lists
// come after it. The rest of the block then runs on a disposed bundle and must neither crash nor
// publish.
TEST_F(HomeModelTest, ABundleDisposedByAListenerOfTheBlockEventFinishesTheBlockQuietly) {
    Build();
    model->PostEventObservable().Subscribe([this](const PostEvent&) { model->Dispose(); }).AddTo(subscriptions);
    model->UserBlockModel().OnBlocked("blocked-user");
    EXPECT_EQ(events, std::vector<std::string>{"DeleteByUserMid mid=blocked-user"});
    // A model first asked for after the end is released at once.
    EXPECT_TRUE(model->UserSearchModel().IsDisposed());
    model->UserBlockModel().OnBlocked("another");
    EXPECT_EQ(events.size(), 1u);
}

// Favourites change through a toggle that asks the server first. A change to on is a change as
// well, yet just the change to off becomes an event, and a refused one leaves no trace.
TEST_F(HomeModelTest, OnlyASuccessfulUnfavouriteIsPublishedOncePerChange) {
    Build();
    AddServerPost("f1");
    int changes = 0;
    user().FavoritePostEntity.FavoriteObservable().Subscribe([&](const std::pair<std::string, bool>&) { ++changes; }).AddTo(subscriptions);
    model->FavoritePostModel().AddPostInfo(WirePost("f1", "other"));
    model->HashTagPostModel().AddPostInfo(WirePost("f1", "other"));
    // Starts as off, in line with the server, where the guest has not favourited the post.
    auto toggle = user().FavoritePostEntity.GetFavoriteToggle("f1", false);
    // Waits for the user model's notice instead of a fixed time, then requires exactly one per
    // flip. The number is read before SetIsOn so that an immediate notice is counted too.
    const auto flip = [&](bool on) {
        const int before = changes;
        toggle->SetIsOn(on);
        RunUntil([&] { return changes > before; });
        ASSERT_EQ(changes, before + 1);
    };
    flip(true);
    // The change to on was notified, as flip has just checked, but it does not belong on the
    // stream.
    EXPECT_TRUE(events.empty());
    flip(false);
    EXPECT_EQ(events, std::vector<std::string>{"UnFavoritePost post=f1"});
    // The favourites list drops the post; other lists keep it.
    EXPECT_EQ(model->FavoritePostModel().PostInfos().Count(), 0);
    EXPECT_EQ(model->HashTagPostModel().PostInfos().Count(), 1);
    // Turning it on and off once more gives a second, equal event, so equal events in a row are
    // not merged.
    flip(true);
    flip(false);
    EXPECT_EQ(events, (std::vector<std::string>{"UnFavoritePost post=f1", "UnFavoritePost post=f1"}));

    // A refused change tells nothing.
    const auto calls = server->rpcScript().CallsOf("/pb.PostService/UnfavoritePost").size();
    // The server has no post "gone", so the request is refused. The toggle starts as on because
    // only a step to off could publish something.
    auto gone = user().FavoritePostEntity.GetFavoriteToggle("gone", true);
    gone->SetIsOn(false);
    // First the request has to arrive, then the extra frames let the refusal come back; counting
    // events earlier would prove nothing.
    RunUntil([&] { return server->rpcScript().CallsOf("/pb.PostService/UnfavoritePost").size() > calls; });
    RunFor(20);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(HomeModelTest, ARenameIsPublishedOnceWithTheOwnMidAndTheNewName) {
    Build();
    const auto& avatars = user().ProfileEntity.MyselfClientUser()->BasicModel().avatar.AvatarList();
    ASSERT_GT(avatars.Count(), 0);
    // The id is read from the signed-in profile, so the server knows the avatar and the rename can
    // succeed.
    const std::int64_t avatarId = avatars[0]->AvatarId();
    EXPECT_EQ(Await(model->MyAvatarProfileEditModel().UpdateAvatarName(avatarId, "Aiko")),
              pb::UpdateAvatarNameResponse::SUCCESS);
    EXPECT_EQ(events, std::vector<std::string>{"RenameAvatarName owner=" + user().AccountEntity.Mid() +
                                               " avatar=" + std::to_string(avatarId) + " name=Aiko"});
    // An empty name is refused with INVALID_LENGTH, and the count below stays at 1: the event
    // depends on the server's result and not on the attempt.
    EXPECT_EQ(Await(model->MyAvatarProfileEditModel().UpdateAvatarName(avatarId, "")),
              pb::UpdateAvatarNameResponse::INVALID_LENGTH);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HomeModelTest, WithoutAnOwnProfileTheRenameModelRenamesNothing) {
    const auto& avatars = user().ProfileEntity.MyselfClientUser()->BasicModel().avatar.AvatarList();
    ASSERT_GT(avatars.Count(), 0);
    // Copied before Clear, since `avatars` refers into the profile that is about to be dropped.
    const std::int64_t avatarId = avatars[0]->AvatarId();
    // Cleared before Build, so the bundle never sees an own profile. The rename then ends with
    // NONE before any request is sent.
    user().ProfileEntity.Clear();
    Build();
    EXPECT_EQ(Await(model->MyAvatarProfileEditModel().UpdateAvatarName(avatarId, "Aiko")),
              pb::UpdateAvatarNameResponse::NONE);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server->rpcScript().CallsOf("/pb.AvatarService/UpdateAvatarName").size(), 0u);
}

// The three queries look at different things: HasPostDraftData is true for a draft of any picture,
// while the type and the edit mode come from index 0 alone.
TEST_F(HomeModelTest, TheDraftQueriesReadTheWorkingDraftOfTheFirstPicture) {
    Build();
    auto& drafts = op->LocalDbAccessor()->PostTempDraftAccessor();
    const auto save = [&](std::int32_t index, Tamsine::UI::NewPostType type, Tamsine::Coord::EditMode mode) {
        Tamsine::SaveData::PostTempDraftData data;
        data.PostIndex = index;
        data.CurrentType = type;
        data.EditMode = mode;
        drafts.Save(data);
    };
    // Joins the three answers into one text such as "has History Choice", so a single comparison
    // checks them together.
    const auto answers = [&] {
        return std::string(model->HasPostDraftData() ? "has " : "none ") +
               Engine::Enums::ToString(model->GetDraftPostType()) + " " + Engine::Enums::ToString(model->GetEditMode());
    };
    EXPECT_EQ(answers(), "none Avatar AvatarOrRoom");
    save(1, Tamsine::UI::NewPostType::Choice, Tamsine::Coord::EditMode::Deco);
    save(2, Tamsine::UI::NewPostType::Multi, Tamsine::Coord::EditMode::Log);
    // Drafts exist at 1 and 2 but not at 0, so the type and the mode keep the values they have
    // without any draft.
    EXPECT_EQ(answers(), "has Avatar AvatarOrRoom");
    save(0, Tamsine::UI::NewPostType::History, Tamsine::Coord::EditMode::Choice);
    EXPECT_EQ(answers(), "has History Choice");
    // Deletes the drafts of all pictures: three were saved, and the count afterwards is 0.
    model->DeleteDraftData();
    EXPECT_EQ(answers(), "none Avatar AvatarOrRoom");
    EXPECT_EQ(drafts.Count(), 0);
}

TEST_F(HomeModelTest, AMessageOfAnyPostListReachesMessageObsOnce) {
    Build();
    for (auto& [name, list] : PostLists()) {
        SCOPED_TRACE(name);
        messages.clear();
        // The server has no post with this id, so the like is refused and the list reports it as a
        // message. A separate id per list keeps one list's like state from affecting the next.
        auto like = list->CreateLikeModel("gone-" + name, pb::PostOrigin::NONE, false);
        like->SetIsOn(true);
        RunUntil([&] { return !messages.empty(); });
        // More frames after the first message, so that a second delivery of the same text would be
        // caught by the exact comparison.
        RunFor(5);
        EXPECT_EQ(messages, std::vector<std::string>{"コーデが見つかりませんでした"});
    }
    messages.clear();
    // The shop's messages go through the same observable as those of the post lists.
    model->ItemShopModel().ShowMessage("購入に失敗しました");
    EXPECT_EQ(messages, std::vector<std::string>{"購入に失敗しました"});
}

// The notice starts in the home feed when the server says that the client must be updated, and the
// bundle passes it on. Each load may give one notice, and asking for the feed again must not add a
// second forwarding.
TEST_F(HomeModelTest, TheHomeFeedsUpdateNoticeIsForwardedOnceEachTime) {
    Build();
    int notices = 0;
    model->NeedUpdateObservable().Subscribe([&](Engine::Rx::Unit) { ++notices; }).AddTo(subscriptions);
    server->feeds().SetClientUpdateRequired(true);
    auto& feed = model->HomePostModel();
    EXPECT_EQ(&model->HomePostModel(), &feed);
    Await(feed.LoadListAsync(Tamsine::Home::VisitType::Recommend, true, false));
    EXPECT_EQ(notices, 1);
    model->Dispose();
    // The feed can still be called after Dispose and the server still demands the update, but the
    // link to the bundle is cut, so the number stays at 1.
    Await(feed.LoadListAsync(Tamsine::Home::VisitType::Recommend, true, false));
    EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace HomeModelTesting
