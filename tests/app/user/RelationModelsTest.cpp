/*
 * Exercises the follow, fan club and favourite models against a running local server, checking the
 * state a model shows, the calls the server recorded and the entries written to a shared `log`.
 * The models fetch their client through a getter that returns `session`, so a test takes the
 * client away by resetting `session` and gives it back by assigning `core`. Answers come later
 * than the switch or request that asks for them, so a test acts, then pumps the clock through
 * `PumpUntil`, `Await` or `Settle`, and then checks. The parameterised suites run one body over a
 * table of server answers, and the single tests cover sharing, clearing, lost answers and
 * lifetimes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/user/UserFanModel.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/tasks/Task.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/CaseName.h"

namespace RelationModelsTests {
namespace {

// The three relation models over a client core of the local server, signed in as the test user;
// the server knows the users "u1" and "u2" and the posts "p1" and "p2".
class RelationModelsTest : public UserServerFixtures::UserServerFixture {
protected:
    // The base part runs first because it creates the server that the next lines fill and the
    // `session` that the getter hands out.
    void SetUp() override {
        UserServerFixture::SetUp();
        for (const char* mid : {"u1", "u2"}) server->social().AddUser(mid);
        for (const char* post : {"p1", "p2"}) server->social().AddPost(post);
        // The lambda captures `this` and reads `session` at the moment of the call. Models built
        // here therefore notice a later `session.reset()` or `session = core` without being
        // rebuilt.
        auto getClient = [this] { return session; };
        auto show = [this](const std::string& text) { log.push_back("text " + text); };
        follow = std::make_unique<Tamsine::UserFollowModel>(getClient, show);
        fan = std::make_unique<Tamsine::UserFanModel>(getClient);
        favorite = std::make_unique<Tamsine::UserFavoritePostModel>(getClient, show);
    }
    // The models go before the base part shuts down the client core and the server, so none of
    // them is still held when its client ends.
    void TearDown() override {
        follow.reset();
        fan.reset();
        favorite.reset();
        UserServerFixture::TearDown();
    }

    // One list takes the shown texts and, in the favourite tests, the events too. Because they
    // share it, a test can check the order between a text and an event as well as their content.
    std::vector<std::string> log;
    std::unique_ptr<Tamsine::UserFollowModel> follow;
    std::unique_ptr<Tamsine::UserFanModel> fan;
    std::unique_ptr<Tamsine::UserFavoritePostModel> favorite;
};

// ---- follow

struct FollowCase {
    std::string name;
    // "ghost" is used for a user the server was not told about, so the request is answered but
    // refused.
    std::string mid;
    pb::FollowRelation::Enum relation;  // as registered
    bool registerFollowed;              // AddFollowedInfo with the same relation
    // Must be the opposite of the state that `relation` gives the toggle, since the test expects
    // `!switchTo` right after the switch.
    bool switchTo;
    bool joined;  // the user's fan club has the signed-in user as a member
    // Empty leaves the server's limits as they are. The test asks whether a value is present, not
    // whether it is nonzero, so 0 is a real limit that refuses the very first follow.
    std::optional<int> followDaily;
    // Checked twice: against the toggle and against the server's own list of followed users.
    bool expectOn;
    std::string expectText;
};

class FollowToggleTest : public RelationModelsTest, public ::testing::WithParamInterface<FollowCase> {};

// The server is prepared to agree with the registered relation before the toggle is made, so the
// only difference the switch can cause is the one under test.
TEST_P(FollowToggleTest, ShowsTheServerResultOnceItArrives) {
    const auto& c = GetParam();
    // 2 is the number of `JOINED`, as the fan status test below shows. The membership makes the
    // server refuse the unfollow.
    if (c.joined) server->social().SetFanclubStatus(self, c.mid, 2);
    // Only these two relations mean that the signed-in user follows the other one. A plain
    // `FOLLOWER` leaves the server's list empty, so the switch is a new follow there.
    if (c.relation == pb::FollowRelation::FOLLOWING || c.relation == pb::FollowRelation::FRIEND)
        server->social().SetFollowing(self, c.mid);
    if (c.followDaily) server->social().SetLimits({.followDaily = c.followDaily});
    // Registered before the switch, because the wording of a success depends on it: the `FOLLOWER`
    // row gets the text for a mutual follow, while the same call with `NO_RELATION` gets the plain
    // one.
    if (c.registerFollowed) follow->AddFollowedInfo(c.mid, c.relation);
    auto toggle = follow->AddFollowingInfo(c.mid, c.relation);

    std::vector<bool> shown;
    // Subscribing delivers the current value at once, so `shown` already holds one entry before
    // the switch.
    auto sub = toggle->IsOn().Subscribe([&](bool on) { shown.push_back(on); });
    toggle->SetIsOn(c.switchTo);
    // Nothing moves ahead of the server.
    EXPECT_EQ(toggle->IsOn().Value(), !c.switchTo);
    // Each row ends with a text, refusals included, so a filled log marks the arrival of the
    // answer. The assertion stops the test here if none comes, as the checks below would only
    // describe the old state.
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));

    EXPECT_EQ(toggle->IsOn().Value(), c.expectOn);
    EXPECT_EQ(log, std::vector<std::string>{"text " + c.expectText});
    // A success gives the starting value plus the new one, so 2. A refusal gives 1: for "ghost"
    // the toggle starts off, `switchTo` is true and `expectOn` is false, so nothing is published
    // after the first value. This catches a toggle that flips and then flips back.
    EXPECT_EQ(shown.size(), c.expectOn == c.switchTo ? 2u : 1u);
    // Refused switches count as well: the decision has to come from the server, not from a check
    // made in the client.
    EXPECT_EQ(CallsOf(c.switchTo ? "/pb.SocialService/Follow" : "/pb.SocialService/Unfollow"), 1u);
    EXPECT_EQ(server->social().Following(self).contains(c.mid), c.expectOn);
}

// Traced for `FollowOverTheDailyLimit`: the toggle for "u2" starts off, the limit is set to 0, the
// switch to on sends one `Follow`, the server refuses it, the toggle stays off with one published
// value, and "u2" is not in the server's list. `UnfollowOfAJoinedFanClub` is the mirror case: it
// starts on and has to stay on.
INSTANTIATE_TEST_SUITE_P(
    Results, FollowToggleTest,
    ::testing::Values(
        FollowCase{"FollowBackOfAFollower", "u1", pb::FollowRelation::FOLLOWER, true, true, false, {}, true,
                   "フォローバックして相互フォローになりました"},
        FollowCase{"FollowWithoutFollowedToggle", "u1", pb::FollowRelation::NO_RELATION, false, true, false, {}, true,
                   "フォローしました"},
        FollowCase{"FollowWithFollowedToggleOff", "u1", pb::FollowRelation::NO_RELATION, true, true, false, {}, true,
                   "フォローしました"},
        FollowCase{"UnfollowOfAFriend", "u1", pb::FollowRelation::FRIEND, true, false, false, {}, false,
                   "フォローを解除しました"},
        FollowCase{"FollowOfAnUnknownUser", "ghost", pb::FollowRelation::NO_RELATION, false, true, false, {}, false,
                   "ユーザが見つかりませんでした"},
        FollowCase{"FollowOverTheDailyLimit", "u2", pb::FollowRelation::NO_RELATION, false, true, false, 0, false,
                   "1日のフォロー回数上限に達したためフォローできませんでした"},
        FollowCase{"UnfollowOfAJoinedFanClub", "u2", pb::FollowRelation::FOLLOWING, false, false, true, {}, true,
                   "ファンクラブ加入中は解除できません"}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(RelationModelsTest, RegisteringARelationSetsTheSharedTogglesWithoutARequest) {
    struct Row {
        pb::FollowRelation::Enum relation;
        bool following;
        bool followed;
    };
    const Row rows[] = {{pb::FollowRelation::NO_RELATION, false, false},
                        {pb::FollowRelation::FOLLOWING, true, false},
                        {pb::FollowRelation::FOLLOWER, false, true},
                        {pb::FollowRelation::FRIEND, true, true}};
    // Both toggles are made before the loop, so the rows below update existing objects instead of
    // creating them.
    auto following = follow->AddFollowingInfo("u1", pb::FollowRelation::NO_RELATION);
    auto followed = follow->AddFollowedInfo("u1", pb::FollowRelation::NO_RELATION);
    std::vector<bool> seen;
    // The first entry of `seen` is the value at the time of subscribing, which is false.
    auto sub = following->IsOn().Subscribe([&](bool on) { seen.push_back(on); });
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.relation));
        // Every holder of the mid gets the same objects, now in the newest state.
        EXPECT_EQ(follow->AddFollowingInfo("u1", row.relation), following);
        // Comparing the handles proves identity: a second object with an equal state would pass
        // the value checks but would leave earlier holders with an old state.
        EXPECT_EQ(follow->AddFollowedInfo("u1", row.relation), followed);
        EXPECT_EQ(following->IsOn().Value(), row.following);
        EXPECT_EQ(followed->IsOn().Value(), row.followed);
        // The same variable is filled by both lookups below, so its value has to be checked before
        // the second lookup replaces it.
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> info;
        ASSERT_TRUE(follow->TryGetFollowingInfo("u1", info));
        EXPECT_EQ(info->Value(), row.following);
        ASSERT_TRUE(follow->TryGetFollowedInfo("u1", info));
        EXPECT_EQ(info->Value(), row.followed);
    }
    // The subscription gives false, the first row keeps false and publishes nothing, and the other
    // three rows give true, false and true. That makes four entries rather than five, so an
    // unchanged state is not published again.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(server->rpcScript().CallCount(), 0u);
}

// Whether the other user follows back is not for the signed-in user to decide, so switching this
// toggle has no effect in either direction. Both directions are tried, from off and from on.
TEST_F(RelationModelsTest, AFollowedToggleNeverSendsNorChanges) {
    auto followed = follow->AddFollowedInfo("u1", pb::FollowRelation::NO_RELATION);
    followed->SetIsOn(true);
    EXPECT_FALSE(followed->IsOn().Value());
    auto on = follow->AddFollowedInfo("u2", pb::FollowRelation::FOLLOWER);
    on->SetIsOn(false);
    EXPECT_TRUE(on->IsOn().Value());
    // A call sent by mistake would reach the server only later, so the state is checked again
    // after everything under way has been handled.
    Settle();
    EXPECT_FALSE(followed->IsOn().Value());
    EXPECT_TRUE(on->IsOn().Value());
    // Only the two follow paths are counted, because `Settle` sends a call of its own and the
    // total would not be 0.
    EXPECT_EQ(CallsOf("/pb.SocialService/Follow") + CallsOf("/pb.SocialService/Unfollow"), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(RelationModelsTest, WithoutAnAnswerTheFollowToggleStaysAndShowsNothing) {
    // No client: a not-reachable result at once, nothing sent.
    session.reset();
    auto toggle = follow->AddFollowingInfo("u1", pb::FollowRelation::NO_RELATION);
    toggle->SetIsOn(true);
    EXPECT_FALSE(toggle->IsOn().Value());
    // The toggle hides the result, so the request is also made directly to see which error the
    // model reports when the getter gives no client.
    Engine::Task<Brivel::Net::RpcResult<pb::FollowResponse>> direct = follow->ChangeFollowStatusAsync("u1", true, {});
    auto result = Await(std::move(direct));
    ASSERT_TRUE(result.HasError());
    EXPECT_EQ(result.Error->StatusCode(), Brivel::Net::GrpcClientException::CreateNotReachable()->StatusCode());

    // A transport failure.
    session = core;
    // The scripted entry replaces the server's answer to the next `Follow` call with a failure.
    // The call is still recorded, which is why one is counted below.
    server->rpcScript().Enqueue("/pb.SocialService/Follow", {.code = grpc::StatusCode::UNAVAILABLE});
    toggle->SetIsOn(true);
    // A failure shows no text, so there is nothing in the log to wait for and `Settle` has to mark
    // the end of the call.
    Settle();
    EXPECT_FALSE(toggle->IsOn().Value());
    // The single call belongs to the second switch. The first one and the direct request had no
    // client and never reached the server.
    EXPECT_EQ(CallsOf("/pb.SocialService/Follow"), 1u);
    EXPECT_TRUE(log.empty());
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> info;
    // Lookups do not register an unknown mid: this one returns false and leaves `info` empty, and
    // the model getter below gives null.
    EXPECT_FALSE(follow->TryGetFollowingInfo("u9", info));
    EXPECT_FALSE(info.has_value());
    EXPECT_EQ(follow->GetFollowedInfoModel("u9"), nullptr);
}

// `Clear` empties the registry only. A screen that still holds a toggle can go on using it, but it
// no longer shares state with toggles registered afterwards.
TEST_F(RelationModelsTest, ClearForgetsTheTogglesButThoseHandedOutStillWork) {
    auto old = follow->AddFollowingInfo("u1", pb::FollowRelation::NO_RELATION);
    follow->Clear();
    EXPECT_EQ(follow->GetFollowingInfoModel("u1"), nullptr);
    // The detached toggle still sends its request, takes the result and has it worded by the
    // model.
    old->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_TRUE(old->IsOn().Value());
    EXPECT_EQ(log, std::vector<std::string>{"text フォローしました"});
    // The next registration makes a fresh toggle in the registered state.
    auto fresh = follow->AddFollowingInfo("u1", pb::FollowRelation::NO_RELATION);
    // By now the server does list "u1" as followed, yet the new toggle is off: its state comes
    // from the relation passed in, not from the server or the old toggle.
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->IsOn().Value());
}

TEST_F(RelationModelsTest, AToggleOutlivingItsModelEndsQuietly) {
    auto toggle = follow->AddFollowingInfo("u1", pb::FollowRelation::NO_RELATION);
    toggle->SetIsOn(true);
    // The model goes while the request is still on its way. The toggle lives on through the handle
    // held by the test, so the answer must be applied without touching the destroyed model.
    follow.reset();
    Settle();
    // The server took it and the toggle shows it; no model is left to word it.
    EXPECT_TRUE(toggle->IsOn().Value());
    EXPECT_TRUE(log.empty());
}

// ---- fan clubs

TEST_F(RelationModelsTest, AFanStatusOfANewMidIsNoneAndShared) {
    // Reading a mid that was never registered is allowed and needs no check beforehand.
    EXPECT_EQ(fan->GetFanStatus("u1"), pb::FanclubJoinStatus::NONE);
    // Taken before the status is set, so the test can see that `AddFanStatus` updates the existing
    // property and does not put a new one in its place.
    auto rp = fan->GetFanStatusRp("u1");
    std::vector<int> seen;
    auto sub = rp.Subscribe([&](pb::FanclubJoinStatus::Enum s) { seen.push_back(s); });
    fan->AddFanStatus("u1", pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(fan->GetFanStatus("u1"), pb::FanclubJoinStatus::JOINED);
    // The values are kept as numbers: 0 is `NONE`, delivered on subscribing, and 2 is `JOINED`,
    // delivered by the registration.
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(fan->AddFanStatus("u2", pb::FanclubJoinStatus::PENDING).Value(), pb::FanclubJoinStatus::PENDING);
    fan->Clear();
    // After `Clear` the mid counts as new again and starts from `NONE`.
    EXPECT_EQ(fan->GetFanStatus("u1"), pb::FanclubJoinStatus::NONE);
    // The handle taken before Clear is no longer the registry's.
    EXPECT_EQ(rp.Value(), pb::FanclubJoinStatus::JOINED);
}

// One answer to a join request. The server's status and the client's registered status are set
// separately, so a row can make them disagree and show which of them the final status comes from.
struct JoinCase {
    std::string name;
    std::string mid;
    int serverStatus;  // the signed-in user's status with the club on the server
    pb::FanclubJoinStatus::Enum registered;
    pb::RequestJoinFanclubResponse::Result expect;
    pb::FanclubJoinStatus::Enum expectStatus;
};

class JoinRequestTest : public RelationModelsTest, public ::testing::WithParamInterface<JoinCase> {};

// The client's status moves only on `SUCCESS`. With every other answer it keeps the value
// registered before the request, even when the answer itself says something about the membership.
TEST_P(JoinRequestTest, OnlySuccessMakesTheStatusPending) {
    const auto& c = GetParam();
    server->social().SetFanclubStatus(self, c.mid, c.serverStatus);
    // A request without a follow is only taken from a follower.
    server->social().SetFollowing(self, c.mid);
    // Registered before the request, so an unchanged status afterwards can be told apart from a
    // mid that was never known.
    fan->AddFanStatus(c.mid, c.registered);
    Engine::Task<pb::RequestJoinFanclubResponse::Result> joining = fan->JoinRequest(c.mid, false, {});
    EXPECT_EQ(Await(std::move(joining)), c.expect);
    EXPECT_EQ(fan->GetFanStatus(c.mid), c.expectStatus);
}

// `StillPending` is the telling row: the server holds status 1, the client was told `NONE`, the
// answer is `PENDING`, and the client's status still ends as `NONE`. The answer is returned to the
// caller but not copied into the registry.
INSTANTIATE_TEST_SUITE_P(
    Results, JoinRequestTest,
    ::testing::Values(JoinCase{"Success", "u1", 0, pb::FanclubJoinStatus::NONE, pb::RequestJoinFanclubResponse::SUCCESS,
                               pb::FanclubJoinStatus::PENDING},
                      JoinCase{"AlreadyJoined", "u1", 2, pb::FanclubJoinStatus::JOINED,
                               pb::RequestJoinFanclubResponse::ALREADY_JOINED, pb::FanclubJoinStatus::JOINED},
                      JoinCase{"StillPending", "u1", 1, pb::FanclubJoinStatus::NONE,
                               pb::RequestJoinFanclubResponse::PENDING, pb::FanclubJoinStatus::NONE},
                      JoinCase{"UnknownUser", "ghost", 0, pb::FanclubJoinStatus::NONE,
                               pb::RequestJoinFanclubResponse::NOT_FOUND, pb::FanclubJoinStatus::NONE}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(RelationModelsTest, AJoinWithFollowFollowsOnTheServerAndLeaveEndsTheMembership) {
    // No follow is set up beforehand. The second argument asks the server to follow as part of the
    // join, so the request is accepted without one.
    Engine::Task<pb::RequestJoinFanclubResponse::Result> joining = fan->JoinRequest("u1", true, {});
    EXPECT_EQ(Await(std::move(joining)), pb::RequestJoinFanclubResponse::SUCCESS);
    EXPECT_TRUE(server->social().Following(self).contains("u1"));
    const auto calls = server->rpcScript().CallsOf("/pb.FanclubService/RequestJoin");
    ASSERT_EQ(calls.size(), 1u);
    // The server records requests under a common message type, so the cast gives null if another
    // type was sent, and the assertion stops the test before it is read.
    auto request = std::dynamic_pointer_cast<const pb::RequestJoinFanclubRequest>(calls[0].request);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target_mid(), "u1");
    EXPECT_TRUE(request->do_follow());

    Engine::Task<pb::LeaveFanclubResponse::Result> leaving = fan->Leave("u1", {});
    EXPECT_EQ(Await(std::move(leaving)), pb::LeaveFanclubResponse::SUCCESS);
    // A successful leave resets the client's status to `NONE`, from the pending state that the
    // join had set.
    EXPECT_EQ(fan->GetFanStatus("u1"), pb::FanclubJoinStatus::NONE);
    // This membership exists only in the client: the server knows "u2" but has no status for it.
    // The leave is answered with `NOT_FOUND`, and the registered status stays as it was.
    fan->AddFanStatus("u2", pb::FanclubJoinStatus::JOINED);
    Engine::Task<pb::LeaveFanclubResponse::Result> notMember = fan->Leave("u2", {});
    EXPECT_EQ(Await(std::move(notMember)), pb::LeaveFanclubResponse::NOT_FOUND);
    EXPECT_EQ(fan->GetFanStatus("u2"), pb::FanclubJoinStatus::JOINED);
}

// Three ways to get no answer are tried: no client, a failed call and a token cancelled
// beforehand. Each gives the caller `NONE` instead of an error and leaves the status untouched.
TEST_F(RelationModelsTest, FanCallsWithoutAnAnswerGiveNone) {
    fan->AddFanStatus("u1", pb::FanclubJoinStatus::JOINED);
    session.reset();
    Engine::Task<pb::RequestJoinFanclubResponse::Result> noClient = fan->JoinRequest("u1", false, {});
    EXPECT_EQ(Await(std::move(noClient)), pb::RequestJoinFanclubResponse::NONE);
    // The total count can be used here because `Settle`, which sends a call itself, has not run.
    EXPECT_EQ(server->rpcScript().CallCount(), 0u);

    session = core;
    server->rpcScript().Enqueue("/pb.FanclubService/Leave", {.code = grpc::StatusCode::INTERNAL});
    Engine::Task<pb::LeaveFanclubResponse::Result> failed = fan->Leave("u1", {});
    EXPECT_EQ(Await(std::move(failed)), pb::LeaveFanclubResponse::NONE);
    EXPECT_EQ(fan->GetFanStatus("u1"), pb::FanclubJoinStatus::JOINED);

    Engine::CancellationTokenSource cancel;
    // Cancelled before the request starts, so the token is already set when `JoinRequest` first
    // sees it.
    cancel.Cancel();
    Engine::Task<pb::RequestJoinFanclubResponse::Result> cancelled = fan->JoinRequest("u2", false, cancel.Token());
    EXPECT_EQ(Await(std::move(cancelled)), pb::RequestJoinFanclubResponse::NONE);
    EXPECT_EQ(fan->GetFanStatus("u2"), pb::FanclubJoinStatus::NONE);
}

// ---- favourites

TEST_F(RelationModelsTest, AFavouriteAtTheLimitTellsTheLimitBeforeTheTextAndStaysOff) {
    // With room for one favourite, "p1" fills the limit and "p2" is the first to be refused.
    server->social().SetLimits({.favorite = 1});
    auto first = favorite->GetFavoriteToggle("p1", false);
    auto second = favorite->GetFavoriteToggle("p2", false);
    // Both subscriptions write into the same list as the shown texts, which makes the order of
    // event and text visible.
    auto limitSub = favorite->FavoriteReachLimitObservable().Subscribe([&](Engine::Rx::Unit) { log.push_back("limit"); });
    auto favSub = favorite->FavoriteObservable().Subscribe([&](const std::pair<std::string, bool>& change) {
        log.push_back("favorite " + change.first + (change.second ? " true" : " false"));
    });
    first->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_TRUE(first->IsOn().Value());
    second->SetIsOn(true);
    // The log already holds the entry for "p1", and the refusal adds two more, the limit event and
    // the text. Waiting for 3 keeps the check from running between them.
    ASSERT_TRUE(clock.PumpUntil([&] { return log.size() >= 3; }, 30));
    EXPECT_FALSE(second->IsOn().Value());
    EXPECT_EQ(log, (std::vector<std::string>{"favorite p1 true", "limit", "text お気に入り登録上限に達しています"}));

    log.clear();
    first->SetIsOn(false);
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_FALSE(first->IsOn().Value());
    // Removing a favourite publishes the change but shows no text, and it is allowed while the
    // limit is reached.
    EXPECT_EQ(log, std::vector<std::string>{"favorite p1 false"});
    EXPECT_TRUE(server->social().Favorites(self).empty());
}

TEST_F(RelationModelsTest, FavouriteFailuresShowTheirTexts) {
    // The server has no post of this id, so the request is made and answered with a refusal.
    auto missing = favorite->GetFavoriteToggle("gone", false);
    missing->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_EQ(log, std::vector<std::string>{"text コーデが見つかりませんでした"});

    // The texts of the answers the local server never gives.
    auto failed = std::make_shared<pb::FavoritePostResponse>();
    failed->set_result(pb::FavoritePostResponse::FAILED);
    EXPECT_EQ(Tamsine::UserFavoritePostModel::FavoriteFailedText(failed), "お気に入り登録に失敗しました");
    failed->set_result(pb::FavoritePostResponse::NONE);
    EXPECT_EQ(Tamsine::UserFavoritePostModel::FavoriteFailedText(failed), "");
    auto unfavorite = std::make_shared<pb::UnfavoritePostResponse>();
    unfavorite->set_result(pb::UnfavoritePostResponse::FAILED);
    EXPECT_EQ(Tamsine::UserFavoritePostModel::UnfavoriteFailedText(unfavorite), "お気に入り解除に失敗しました");
    unfavorite->set_result(pb::UnfavoritePostResponse::NOT_FOUND);
    EXPECT_EQ(Tamsine::UserFavoritePostModel::UnfavoriteFailedText(unfavorite), "コーデが見つかりませんでした");
    EXPECT_EQ(Tamsine::UserFavoritePostModel::UnfavoriteFailedText(nullptr), "");
    auto over = std::make_shared<pb::FollowResponse>();
    over->set_result(pb::FollowResponse::FOLLOWER_OVER_TARGET);
    EXPECT_EQ(Tamsine::UserFollowModel::FollowFailedText(over), "フォロワー上限に達しています");
    over->set_result(pb::FollowResponse::FOLLOWING_OVER_SELF);
    EXPECT_EQ(Tamsine::UserFollowModel::FollowFailedText(over), "フォロー上限に達しています");
    over->set_result(pb::FollowResponse::SUCCESS);
    EXPECT_EQ(Tamsine::UserFollowModel::FollowFailedText(over), "");
}

TEST_F(RelationModelsTest, AKnownPostTakesTheNewValueWithoutARequest) {
    auto toggle = favorite->GetFavoriteToggle("p1", false);
    // Asking again with another value returns the same toggle and moves it to that value. Unlike
    // `SetIsOn`, this records what is already known and sends nothing.
    EXPECT_EQ(favorite->GetFavoriteToggle("p1", true), toggle);
    EXPECT_TRUE(toggle->IsOn().Value());
    favorite->Clear();
    auto fresh = favorite->GetFavoriteToggle("p1", false);
    EXPECT_NE(fresh, toggle);
    EXPECT_FALSE(fresh->IsOn().Value());
    // Checked before the part below, which does send a call.
    EXPECT_EQ(server->rpcScript().CallCount(), 0u);

    // A transport failure, and no client: nothing changes, nothing is told.
    auto limitSub = favorite->FavoriteReachLimitObservable().Subscribe([&](Engine::Rx::Unit) { log.push_back("limit"); });
    server->rpcScript().Enqueue("/pb.PostService/FavoritePost", {.code = grpc::StatusCode::UNAVAILABLE});
    fresh->SetIsOn(true);
    Settle();
    session.reset();
    // The scripted failure is used up by the first switch. This second one finds no client and so
    // adds nothing to the call count.
    fresh->SetIsOn(true);
    EXPECT_FALSE(fresh->IsOn().Value());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CallsOf("/pb.PostService/FavoritePost"), 1u);
}

}  // namespace
}  // namespace RelationModelsTests
