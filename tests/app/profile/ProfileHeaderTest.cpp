// Loading a profile on the local server: the header rows of the own and of another user's
// profile, the follow counts and the fan row kept live, failed and superseded loads, and a reload.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/utility/IToggleModel.h"
#include "engine/tasks/CancellationToken.h"
#include "tests/app/profile/ProfileModelFixture.h"

namespace ProfileModelTesting {
namespace {

using ::testing::ElementsAre;

// Shared helpers for the tests below. Load waits until the load has ended and gives its result;
// Following and Content read state directly, without waiting.
class ProfileHeaderTest : public ProfileModelFixture {
public:  // the case tables reach it through the fixture
    void SetUp() override {
        ProfileModelFixture::SetUp();
        MakeModel();
    }
    bool Load(const std::string& mid) { return Wait(model->LoadProfile(mid)); }
    // False both when no follow entry exists for Other and when the entry is off. The && keeps the
    // optional from being read unless the lookup succeeded.
    bool Following() const {
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
        return follows.TryGetFollowingInfo(Other, flag) && flag->Value();
    }
    // Needs a loaded profile whose row 0 is the content row: the cast is to a reference, so a row
    // of another type throws std::bad_cast. Call it again after a load instead of keeping the
    // reference, because a load rebuilds the rows.
    const ProfileRows::ProfileContentListItemData& Content() const {
        return dynamic_cast<const ProfileRows::ProfileContentListItemData&>(*model->DisplayListData()[0]);
    }
};

TEST_F(ProfileHeaderTest, TheOwnProfileShowsTheOwnModelAndTheEditRow) {
    ASSERT_TRUE(Load(self));
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "edit", "tab"));
    EXPECT_TRUE(model->IsSelf());
    // Compared by address: the own profile is shown from the model object the client already
    // holds, so the rename further down can reach the card.
    EXPECT_EQ(model->CurrentProfileModel(), ownProfile.get());
    EXPECT_TRUE(Content().isSelfProfile);
    EXPECT_EQ(Content().userName.Value(), "Self");
    // The card follows the own model's edits.
    ownProfile->name.SetValue("Renamed");
    // Nothing is pumped in between, so the new name has to be on the card as soon as SetValue
    // returns.
    EXPECT_EQ(Content().userName.Value(), "Renamed");
    // Row ids count from 1 for each profile loaded.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(model->DisplayListData()[i]->id, static_cast<std::uint64_t>(i + 1));
}

TEST_F(ProfileHeaderTest, AnotherUsersProfileIsBuiltFromTheReplyWithTheFollowButtons) {
    ASSERT_TRUE(Load(Other));
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "tab"));
    EXPECT_FALSE(model->IsSelf());
    // Null would also differ from the own model, so it is ruled out before the next comparison.
    ASSERT_NE(model->CurrentProfileModel(), nullptr);
    EXPECT_NE(model->CurrentProfileModel(), ownProfile.get());
    EXPECT_EQ(model->CurrentMid(), Other);
    EXPECT_EQ(Content().userName.Value(), "Other user");
    EXPECT_FALSE(Content().isSelfProfile);
    const auto& link = dynamic_cast<const ProfileRows::ProfileLinkListItemData&>(*model->DisplayListData()[1]);
    // Without links the link row is still in the list, with a count of 0 and no first link.
    EXPECT_EQ(link.linkCount.Value(), 0);
    EXPECT_EQ(link.firstLink.Value(), "");
    EXPECT_EQ(Content().followerCount.Value(), model->FollowerCountRp().Value());
}

TEST_F(ProfileHeaderTest, FollowingMovesTheCountsAndTheFanRowUnderTheButtons) {
    ASSERT_TRUE(Load(Other));
    // Taken as starting values, so the checks below hold whatever counts the server gives the
    // user.
    const auto followers = model->FollowerCountRp().Value();
    const auto following = model->FollowingCountRp().Value();
    model->OnFollow(true);
    // The follow entry may turn on after OnFollow has returned, so the clock runs until it does;
    // counts and rows are read after that.
    ASSERT_TRUE(clock.PumpUntil([&] { return Following(); }, 30));
    EXPECT_EQ(model->FollowerCountRp().Value(), followers + 1);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "fan", "tab"));

    model->OnFollow(false);
    ASSERT_TRUE(clock.PumpUntil([&] { return !Following(); }, 30));
    EXPECT_EQ(model->FollowerCountRp().Value(), followers);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "tab"));

    // The shown user following back.
    follows.GetFollowedInfoModel(Other)->SetIsOnWithoutNotify(true);
    // Here the shown user is the one who follows, so their following count grows. The fan row
    // depends on the opposite direction and stays away.
    EXPECT_EQ(model->FollowingCountRp().Value(), following + 1);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "tab"));
}

TEST_F(ProfileHeaderTest, TheFanRowStaysUnderTheButtonsWithPostsBelow) {
    ASSERT_TRUE(Load(Other));
    // Posts are laid out three to a row: q01 to q04 give one full group and a second one holding
    // q04 alone.
    ForcePage(Ids("q", 1, 4), "");
    Wait(model->InitLoadPostList(pb::GetPostListRequest::ALL));
    follows.GetFollowingInfoModel(Other)->SetIsOnWithoutNotify(true);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "fan", "tab", "group q01,q02,q03", "group q04"));
    // The list binds and reloads rows by id: every row holds its own.
    std::set<std::uint64_t> ids;
    // insert reports second == false for an id already in the set, so a fan row put in later under
    // the id of a row below it would fail here.
    for (const auto& row : model->DisplayListData()) EXPECT_TRUE(ids.insert(row->id).second) << row->id;
    follows.GetFollowingInfoModel(Other)->SetIsOnWithoutNotify(false);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "tab", "group q01,q02,q03", "group q04"));
}

TEST_F(ProfileHeaderTest, TheOwnProfileNeverShowsAFanRow) {
    // The other user goes first, so the own profile replaces a list that had follow buttons and
    // could have had a fan row.
    ASSERT_TRUE(Load(Other));
    ASSERT_TRUE(Load(self));
    auto ownFollowing = follows.GetFollowingInfoModel(self);
    ASSERT_NE(ownFollowing, nullptr);
    // The same switch that brings up the fan row on another user's profile, here set for the own
    // mid.
    ownFollowing->SetIsOnWithoutNotify(true);
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "edit", "tab"));
}

TEST_F(ProfileHeaderTest, ASeededProfileOfFortyPostsFillsTwelveRowsNewestAndPinnedFirst) {
    Json posts = Json::array();
    for (int i = 1; i <= 40; ++i)
        posts.push_back({{"id", "t" + std::to_string(i)},
                         {"time", 1000 * i},
                         {"pinned", i == 5},
                         {"images", {"http://127.0.0.1:1/t" + std::to_string(i) + ".jpg"}}});
    const Json seed{{"people",
                     {{{"mid", "p-many"},
                       {"name", "Many posts"},
                       {"links", {{{"name", "blog"}, {"url", "https://example.com/blog"}},
                                  {{"name", "shop"}, {"url", "https://example.com/shop"}}}},
                       {"posts", posts}}}}};
    LocalServer::ApplySeedText(*server, seed.dump());
    ASSERT_TRUE(Load("p-many"));
    Wait(model->InitLoadPostList(pb::GetPostListRequest::ALL));
    // Asks for more only while there are fewer than twelve rows.
    if (GroupRows().size() <= 11) Wait(model->MoreLoadAsync());
    Settle();
    Settle();
    const auto rows = GroupRows();
    // Twelve rows of three hold 36 of the 40 posts: the pinned t5, then the 35 newest others from
    // t40 down to t6. That makes t8,t7,t6 the last row and leaves t4 to t1 out, while postCount
    // still says 40.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "group t5,t40,t39");
    EXPECT_EQ(rows.back(), "group t8,t7,t6");
    EXPECT_EQ(Content().postCount, 40);
    const auto& link = dynamic_cast<const ProfileRows::ProfileLinkListItemData&>(*model->DisplayListData()[1]);
    EXPECT_EQ(link.linkCount.Value(), 2);
    EXPECT_EQ(link.firstLink.Value(), "https://example.com/blog");
    EXPECT_EQ(server->rpcScript().CallsOf(PostListMethod).size(), 3u);
}

TEST_F(ProfileHeaderTest, AProfileNoSoundServerSendsIsTakenWithinBounds) {
    auto reply = std::make_shared<pb::GetProfileResponse>();
    reply->set_result_type(pb::GetProfileResponse::SUCCESS);
    auto* profile = reply->mutable_profile();
    profile->set_mid(Other);
    profile->set_name("Many links");
    // Numbers outside the enums: 99 has to come out as OTHER, and the -7 below as NONE.
    profile->set_online(static_cast<pb::LoginStatus::Enum>(99));
    profile->set_fanclub_join_status(static_cast<pb::FanclubJoinStatus::Enum>(-7));
    profile->set_follower_count(std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 40; ++i) {
        auto* link = profile->add_links();
        link->set_name("link " + std::to_string(i));
        link->set_url("https://example.com/" + std::to_string(i));
    }
    server->rpcScript().ForceNextReply(ProfileMethod, reply);
    ASSERT_TRUE(Load(Other));
    // The reply carries 40 links; the model keeps no more than its own limit.
    EXPECT_EQ(model->CurrentProfileModel()->Links().Count(), ProfilePostModel::MaxLinksOfProfile);
    EXPECT_EQ(Content().loginStatus, pb::LoginStatus::OTHER);
    EXPECT_EQ(fans.GetFanStatus(Other), pb::FanclubJoinStatus::NONE);
    // A follow on top of the largest count stays at it.
    follows.GetFollowingInfoModel(Other)->SetIsOnWithoutNotify(true);
    // Adding one to the largest int32 would overflow, so the count has to stop there.
    EXPECT_EQ(model->FollowerCountRp().Value(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(ProfileHeaderTest, AProfileThatCannotBeLoadedLeavesNothingShown) {
    struct Case {
        const char* name;
        std::string mid;
        bool failCall;
        bool cancelled;
    };
    const Case cases[] = {
        {"unknown user", "nobody-here", false, false},
        {"failed call", Other, true, false},
        {"cancelled", Other, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a profile on show first, so that the load under test has rows, a model and counts
        // to clear. It also has to come before FailNext, which would otherwise hit this load.
        ASSERT_TRUE(Load(Other));
        if (c.failCall) FailNext(ProfileMethod);
        Engine::CancellationTokenSource cancel;
        auto loading = model->LoadProfile(c.mid, cancel.Token());
        // Cancelled once the load has begun but before Wait runs it to its end.
        if (c.cancelled) cancel.Cancel();
        EXPECT_FALSE(Wait(std::move(loading)));
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(model->CurrentProfileModel(), nullptr);
        EXPECT_FALSE(model->IsSelf());
        EXPECT_EQ(model->FollowerCountRp().Value(), 0);
    }
}

TEST_F(ProfileHeaderTest, ALaterLoadReplacesOneStillRunning) {
    server->rpcScript().Enqueue(ProfileMethod, LocalServer::RpcOutcome{.hold = true});
    auto first = model->LoadProfile(Other);
    // Goes on only when the server holds the first call, so the second load surely starts while
    // the first is running.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ProfileMethod) == 1; }, 30));
    auto second = model->LoadProfile(self);
    server->rpcScript().Release(ProfileMethod);
    // The first load's reply does arrive, but after it was replaced: it reports false and must not
    // touch the rows.
    EXPECT_FALSE(Wait(std::move(first)));
    EXPECT_TRUE(Wait(std::move(second)));
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "edit", "tab"));
}

TEST_F(ProfileHeaderTest, AReloadAsksForTheProfileAndTheFirstPageAgain) {
    ASSERT_TRUE(Load(Other));
    ForcePage({"r1"}, "");
    Wait(model->InitLoadPostList(pb::GetPostListRequest::SOLO));
    ForcePage({"r2", "r3"}, "");
    Wait(model->ReloadAsync());
    EXPECT_THAT(Rows(), ElementsAre("content", "link", "buttons", "tab", "group r2,r3"));
    // Both requests name SOLO with nothing after the colon: the reload keeps the chosen filter and
    // starts from the first page.
    EXPECT_THAT(PageRequests(), ElementsAre("SOLO:", "SOLO:"));
    EXPECT_EQ(server->rpcScript().CallsOf(ProfileMethod).size(), 2u);
    // Ids start over with the reload: content 1, link 2, buttons 3, tab 4 and the one group 5.
    EXPECT_EQ(model->DisplayListData().Items().back()->id, 5u);
}

TEST_F(ProfileHeaderTest, TheModelEndingWhileAProfileLoadsLeavesTheReplyUnread) {
    server->rpcScript().Enqueue(ProfileMethod, LocalServer::RpcOutcome{.hold = true});
    auto loading = model->LoadProfile(Other);
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ProfileMethod) == 1; }, 30));
    // The task outlives the model here. It still has to end, with false, once the reply is let go.
    model.reset();
    server->rpcScript().Release(ProfileMethod);
    EXPECT_FALSE(Wait(std::move(loading)));
}

}  // namespace
}  // namespace ProfileModelTesting
