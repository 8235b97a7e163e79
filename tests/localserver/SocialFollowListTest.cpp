// Follower and following lists: pages in follow order with the server's cursors, each user as the
// caller sees them, and how follows, unfollows, the seed and the call script shape them.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SocialStore.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/social.grpc.pb.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;

constexpr const char* ProbeUser = "probe-user";
constexpr const char* GetFollowListPath = "/pb.SocialService/GetFollowList";

Json AccountOfFollows(const std::string& uid, const std::string& mid, Json extra = Json::object()) {
    Json account = {{"uid", uid},
                    {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid}, {"playerCode", "code-" + mid}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

Json PersonOfFollows(const std::string& mid, Json follows, Json extra = Json::object()) {
    Json person = {{"mid", mid}, {"name", "Person " + mid}, {"follows", std::move(follows)}};
    for (auto& [key, value] : extra.items()) person[key] = value;
    return person;
}

std::vector<std::string> MidsOf(const pb::FollowList& list) {
    std::vector<std::string> mids;
    for (const auto& info : list.list()) mids.push_back(info.profile().mid());
    return mids;
}

std::vector<std::string> Range(const char* prefix, int from, int to) {
    std::vector<std::string> mids;
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i) {
        char mid[16];
        std::snprintf(mid, sizeof mid, "%s%02d", prefix, i);
        mids.push_back(mid);
    }
    return mids;
}

class SocialFollowListTest : public ::testing::Test {
protected:
    void Start() {
        server = LocalServerTesting::StartServer(std::make_shared<ManualServerClock>());
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        social = pb::SocialService::NewStub(channel);
        fanclubs = pb::FanclubService::NewStub(channel);
    }
    void StartWith(const Json& seed) {
        Start();
        ApplySeedText(*server, seed.dump());
    }
    void StartWithProbeSeed() {
        Start();
        ApplySeedFile(*server, PLUMETTA_SOCIAL_SEED);
    }
    void TearDown() override {
        if (server) server->Shutdown();
    }
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid, 24h).token; }

    static pb::GetFollowListRequest Request(const std::string& mid, pb::FollowListType type = pb::BOTH_LIST,
                                            const std::string& offset = {},
                                            pb::GetFollowListRequest::OrderType order = pb::GetFollowListRequest::DESC) {
        pb::GetFollowListRequest request;
        request.set_mid(mid);
        request.set_list_type(type);
        request.set_offset_id(offset);
        request.set_order_type(order);
        return request;
    }
    grpc::Status Call(const pb::GetFollowListRequest& request, pb::GetFollowListResponse& response,
                      const std::string& uid = ProbeUser) {
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        return social->GetFollowList(context.get(), request, &response);
    }
    pb::GetFollowListResponse List(const pb::GetFollowListRequest& request, const std::string& uid = ProbeUser) {
        pb::GetFollowListResponse response;
        const auto status = Call(request, response, uid);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    pb::FollowResponse::ResultType Follow(const std::string& mid, bool follow = true, const std::string& uid = ProbeUser) {
        pb::FollowRequest request;
        request.set_mid(mid);
        pb::FollowResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = follow ? social->Follow(context.get(), request, &response)
                                   : social->Unfollow(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // Every entry of one list, page after page with the server's cursors.
    std::vector<std::string> PageThrough(const std::string& mid, pb::FollowListType type,
                                         pb::GetFollowListRequest::OrderType order, std::vector<int>* sizes) {
        auto first = List(Request(mid, pb::BOTH_LIST, {}, order));
        auto page = type == pb::FOLLOWER_LIST ? first.follower() : first.following();
        std::vector<std::string> mids;
        for (int pages = 0;; ++pages) {
            EXPECT_EQ(page.list_type(), type);
            const auto got = MidsOf(page);
            mids.insert(mids.end(), got.begin(), got.end());
            sizes->push_back(page.list_size());
            if (!got.empty()) {
                EXPECT_EQ(page.last_id(), got.back());
            }
            if (!page.has_next() || pages > 10) break;
            auto next = List(Request(mid, type, page.last_id(), order));
            EXPECT_EQ(next.has_follower(), type == pb::FOLLOWER_LIST) << "only the asked list is set";
            EXPECT_EQ(next.has_following(), type == pb::FOLLOWING_LIST) << "only the asked list is set";
            page = type == pb::FOLLOWER_LIST ? next.follower() : next.following();
        }
        return mids;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::SocialService::Stub> social;
    std::unique_ptr<pb::FanclubService::Stub> fanclubs;
};

TEST_F(SocialFollowListTest, TwentyThreeFollowersComeInThreePagesWithTheServersCursorsInBothOrders) {
    StartWithProbeSeed();
    struct Case {
        pb::GetFollowListRequest::OrderType order;
        std::vector<std::string> expected;
    } cases[] = {{pb::GetFollowListRequest::DESC, Range("p", 23, 1)}, {pb::GetFollowListRequest::ASC, Range("p", 1, 23)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(pb::GetFollowListRequest::OrderType_Name(c.order));
        std::vector<int> sizes;
        EXPECT_EQ(PageThrough("me", pb::FOLLOWER_LIST, c.order, &sizes), c.expected);
        EXPECT_EQ(sizes, (std::vector<int>{10, 10, 3}));
    }
    EXPECT_EQ(server->rpcScript().CallsOf(GetFollowListPath).size(), 6u) << "three requests an order";
}

TEST_F(SocialFollowListTest, BothListsAnswerTheirFirstPagesEachWithItsOwnListType) {
    StartWith({{"accounts", {AccountOfFollows(ProbeUser, "me", {{"following", {"a", "b", "c"}}})}},
               {"people", {PersonOfFollows("a", {"me"}), PersonOfFollows("b", {"me"}), PersonOfFollows("c", Json::array())}},
               {"limits", {{"follow_page", 2}}}});
    const auto both = List(Request("me"));
    ASSERT_TRUE(both.has_follower() && both.has_following());
    EXPECT_EQ(both.follower().list_type(), pb::FOLLOWER_LIST);
    EXPECT_EQ(MidsOf(both.follower()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(both.follower().last_id(), "a");
    EXPECT_FALSE(both.follower().has_next()) << "a page that holds the whole list has no next one";
    EXPECT_EQ(both.following().list_type(), pb::FOLLOWING_LIST);
    EXPECT_EQ(MidsOf(both.following()), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(both.following().has_next());

    const auto rest = List(Request("me", pb::FOLLOWING_LIST, both.following().last_id()));
    EXPECT_FALSE(rest.has_follower());
    EXPECT_EQ(MidsOf(rest.following()), std::vector<std::string>{"a"});
    EXPECT_FALSE(rest.following().has_next());

    const auto firstAsc = List(Request("me", pb::FOLLOWING_LIST, {}, pb::GetFollowListRequest::ASC));
    EXPECT_EQ(MidsOf(firstAsc.following()), (std::vector<std::string>{"a", "b"})) << "no cursor: the first page";
}

TEST_F(SocialFollowListTest, FollowPageSetsTheEntriesOfAPage) {
    struct Case {
        int pageSize;
        std::vector<int> sizes;
    } cases[] = {{1, {1, 1, 1, 1, 1}}, {4, {4, 1}}, {5, {5}}, {30, {5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        StartWith({{"accounts", {AccountOfFollows(ProbeUser, "me")}},
                   {"people", {PersonOfFollows("a", {"me"}), PersonOfFollows("b", {"me"}), PersonOfFollows("c", {"me"}),
                               PersonOfFollows("d", {"me"}), PersonOfFollows("e", {"me"})}},
                   {"limits", {{"follow_page", c.pageSize}}}});
        std::vector<int> sizes;
        EXPECT_EQ(PageThrough("me", pb::FOLLOWER_LIST, pb::GetFollowListRequest::DESC, &sizes),
                  (std::vector<std::string>{"e", "d", "c", "b", "a"}));
        EXPECT_EQ(sizes, c.sizes);
        server->Shutdown();
    }
}

// The caller views another user's followers: every relation is the caller's own with that user.
TEST_F(SocialFollowListTest, EachEntryCarriesTheRelationsAsTheCallerSeesThem) {
    StartWith({{"accounts",
                {AccountOfFollows("u-viewer", "viewer",
                                  {{"following", {"friend", "joined", "pending", "owner"}},
                                   {"fanclubs", {{"joined", "JOINED"}}},
                                   {"fanclub", {{"members", {"fan"}}}}}),
                 AccountOfFollows("u-owner", "owner",
                                  {{"following", {"stranger", "fan"}}, {"fanclub", {{"members", {"stranger"}}}}}),
                 AccountOfFollows("u-friend", "friend", {{"following", {"owner", "viewer"}}})}},
               {"people",
                {PersonOfFollows("fan", {"owner", "viewer"}, {{"thumb", "https://t/fan"}, {"online", "OLINE"}}),
                 PersonOfFollows("joined", {"owner"}), PersonOfFollows("pending", {"owner"}),
                 PersonOfFollows("stranger", {"owner"}, {{"fanclub", {{"members", {"owner"}}}}})}}});
    server->social().SetFanclubStatus("u-viewer", "pending", pb::FanclubJoinStatus::PENDING);
    const auto followers = List(Request("owner", pb::FOLLOWER_LIST, {}, pb::GetFollowListRequest::ASC), "u-viewer");
    struct Expected {
        const char* mid;
        pb::FollowRelation::Enum relation;
        bool fanOfSelf;
        pb::FanclubJoinStatus::Enum status;
    } expected[] = {
        // Accounts' follows come first: the viewer, then the friend; then the people in file order.
        {"viewer", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE},
        {"friend", pb::FollowRelation::FRIEND, false, pb::FanclubJoinStatus::NONE},
        {"fan", pb::FollowRelation::FOLLOWER, true, pb::FanclubJoinStatus::NONE},
        {"joined", pb::FollowRelation::FOLLOWING, false, pb::FanclubJoinStatus::JOINED},
        {"pending", pb::FollowRelation::FOLLOWING, false, pb::FanclubJoinStatus::PENDING},
        // The owner follows them and is in their fan club; the viewer has no tie with them.
        {"stranger", pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE},
    };
    ASSERT_EQ(followers.follower().list_size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < followers.follower().list_size(); ++i) {
        const auto& info = followers.follower().list(i);
        const auto& card = info.profile();
        SCOPED_TRACE(card.mid());
        EXPECT_EQ(card.mid(), expected[i].mid);
        EXPECT_EQ(card.follow_relation(), expected[i].relation);
        EXPECT_EQ(card.fan_of_self(), expected[i].fanOfSelf);
        EXPECT_EQ(card.fanclub_join_status(), expected[i].status);
        EXPECT_EQ(info.fanclub_join_status(), expected[i].status);
        EXPECT_EQ(card.fan_of_target(), expected[i].status == pb::FanclubJoinStatus::JOINED);
    }
    const auto& friendCard = followers.follower().list(1).profile();
    EXPECT_EQ(friendCard.name(), "Name of friend");
    EXPECT_EQ(friendCard.player_code(), "code-friend");
    const auto& fanCard = followers.follower().list(2).profile();
    EXPECT_EQ(fanCard.name(), "Person fan");
    EXPECT_EQ(fanCard.thumb_url(), "https://t/fan");
    EXPECT_EQ(fanCard.online(), pb::LoginStatus::OLINE);

    const auto following = List(Request("owner", pb::FOLLOWING_LIST), "u-viewer");
    EXPECT_EQ(MidsOf(following.following()), (std::vector<std::string>{"fan", "stranger"}));
    EXPECT_EQ(following.following().list(0).profile().fan_of_self(), true) << "a member of the viewer's club";
}

TEST_F(SocialFollowListTest, AnUnknownMidOrACursorTheListLacksAnswersEmptyPages) {
    StartWithProbeSeed();
    const auto unknown = List(Request("nobody"));
    for (const auto* list : {&unknown.follower(), &unknown.following()}) {
        EXPECT_EQ(list->list_size(), 0);
        EXPECT_FALSE(list->has_next());
        EXPECT_EQ(list->last_id(), "");
    }
    EXPECT_EQ(unknown.follower().list_type(), pb::FOLLOWER_LIST);
    EXPECT_EQ(unknown.following().list_type(), pb::FOLLOWING_LIST);

    struct Case {
        const char* name;
        pb::GetFollowListRequest request;
    } cases[] = {
        {"unknown mid with a cursor", Request("nobody", pb::FOLLOWER_LIST, "p03")},
        {"a mid the list lacks", Request("me", pb::FOLLOWER_LIST, "q02")},
        {"a follower as a following cursor", Request("me", pb::FOLLOWING_LIST, "p01")},
        {"no user at all", Request("me", pb::FOLLOWER_LIST, "ghost")},
        {"the list's last entry", Request("me", pb::FOLLOWER_LIST, "p01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = List(c.request);
        const auto& page = c.request.list_type() == pb::FOLLOWER_LIST ? answer.follower() : answer.following();
        EXPECT_EQ(page.list_type(), c.request.list_type());
        EXPECT_EQ(page.list_size(), 0);
        EXPECT_FALSE(page.has_next());
        EXPECT_EQ(page.last_id(), "");
    }
}

TEST_F(SocialFollowListTest, RequestsTheServerCannotAnswerAreRefused) {
    StartWithProbeSeed();
    const std::string longId(SocialServiceHandler::MaxIdBytes + 1, 'm');
    auto withSearch = Request("me");
    withSearch.set_search_name("Aoi");
    struct Case {
        const char* name;
        pb::GetFollowListRequest request;
        grpc::StatusCode code;
    } cases[] = {
        {"unknown list type", Request("me", static_cast<pb::FollowListType>(3)), grpc::StatusCode::INVALID_ARGUMENT},
        {"unknown order", Request("me", pb::FOLLOWER_LIST, {}, static_cast<pb::GetFollowListRequest::OrderType>(-1)),
         grpc::StatusCode::INVALID_ARGUMENT},
        {"a cursor for both lists", Request("me", pb::BOTH_LIST, "p20"), grpc::StatusCode::INVALID_ARGUMENT},
        {"a name search", withSearch, grpc::StatusCode::UNIMPLEMENTED},
        {"an overlong mid", Request(longId), grpc::StatusCode::RESOURCE_EXHAUSTED},
        {"an overlong cursor", Request("me", pb::FOLLOWER_LIST, longId), grpc::StatusCode::RESOURCE_EXHAUSTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pb::GetFollowListResponse response;
        EXPECT_EQ(Call(c.request, response).error_code(), c.code);
    }
    pb::GetFollowListResponse response;
    auto context = LocalServerTesting::CallContext();
    EXPECT_EQ(social->GetFollowList(context.get(), Request("me"), &response).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);

    pb::FollowRequest follow;
    follow.set_mid(longId);
    pb::FollowResponse followResponse;
    auto followContext = LocalServerTesting::CallContext(TokenOf(ProbeUser));
    EXPECT_EQ(social->Follow(followContext.get(), follow, &followResponse).error_code(),
              grpc::StatusCode::RESOURCE_EXHAUSTED);
}

TEST_F(SocialFollowListTest, AFanClubMemberCannotUnfollowUntilItLeaves) {
    StartWithProbeSeed();
    const auto before = MidsOf(List(Request("me")).following());
    EXPECT_EQ(Follow("p05", false), pb::FollowResponse::NOT_ALLOW_UNFOLLOW_FANCLUB_MEMBER);
    EXPECT_EQ(MidsOf(List(Request("me")).following()), before) << "the refusal changes nothing";
    EXPECT_EQ(List(Request("p05", pb::FOLLOWER_LIST)).follower().list(0).profile().mid(), "me");

    pb::LeaveFanclubRequest leave;
    leave.set_target_mid("p05");
    pb::LeaveFanclubResponse left;
    auto context = LocalServerTesting::CallContext(TokenOf(ProbeUser));
    ASSERT_TRUE(fanclubs->Leave(context.get(), leave, &left).ok());
    EXPECT_EQ(Follow("p05", false), pb::FollowResponse::SUCCESS);
    const auto after = MidsOf(List(Request("me")).following());
    EXPECT_EQ(std::count(after.begin(), after.end(), "p05"), 0);
    EXPECT_EQ(List(Request("p05", pb::FOLLOWER_LIST)).follower().list_size(), 0);
}

TEST_F(SocialFollowListTest, AFollowIsTheNewestAndAnUnfollowLeavesBothLists) {
    StartWithProbeSeed();
    EXPECT_EQ(MidsOf(List(Request("me")).following()),
              (std::vector<std::string>{"q03", "q02", "q01", "p14", "p09", "p05", "p02"}));
    // Following back a follower: it leads the following list and becomes a friend in the followers.
    EXPECT_EQ(Follow("p07"), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(Follow("p07"), pb::FollowResponse::SUCCESS) << "following again keeps the first follow";
    EXPECT_EQ(Follow("q02", false), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(Follow("p02", false), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(Follow("p02"), pb::FollowResponse::SUCCESS);
    const auto lists = List(Request("me"));
    EXPECT_EQ(MidsOf(lists.following()), (std::vector<std::string>{"p02", "p07", "q03", "q01", "p14", "p09", "p05"}));
    const auto asc = List(Request("me", pb::FOLLOWING_LIST, {}, pb::GetFollowListRequest::ASC));
    EXPECT_EQ(MidsOf(asc.following()), (std::vector<std::string>{"p05", "p09", "p14", "q01", "q03", "p07", "p02"}));

    std::vector<int> sizes;
    const auto followers = PageThrough("me", pb::FOLLOWER_LIST, pb::GetFollowListRequest::DESC, &sizes);
    EXPECT_EQ(followers, Range("p", 23, 1)) << "the followers' own follows did not move";
    const auto p07 = List(Request("me", pb::FOLLOWER_LIST, "p08"));
    ASSERT_GT(p07.follower().list_size(), 0);
    EXPECT_EQ(p07.follower().list(0).profile().mid(), "p07");
    EXPECT_EQ(p07.follower().list(0).profile().follow_relation(), pb::FollowRelation::FRIEND);
    EXPECT_EQ(MidsOf(List(Request("p07", pb::FOLLOWER_LIST)).follower()), std::vector<std::string>{"me"});
    EXPECT_EQ(MidsOf(List(Request("q02", pb::FOLLOWER_LIST)).follower()), std::vector<std::string>{});
}

// The call script drives the follow calls like any other: a scripted failure leaves the state.
TEST_F(SocialFollowListTest, TheCallScriptFailsAndHoldsTheFollowCalls) {
    StartWithProbeSeed();
    auto& script = server->rpcScript();
    for (const char* method : {"/pb.SocialService/Follow", "/pb.SocialService/Unfollow", GetFollowListPath}) {
        SCOPED_TRACE(method);
        script.Enqueue(method, RpcOutcome{grpc::StatusCode::UNAVAILABLE, "scripted"});
    }
    pb::FollowRequest request;
    pb::FollowResponse response;
    request.set_mid("p07");
    auto followContext = LocalServerTesting::CallContext(TokenOf(ProbeUser));
    EXPECT_EQ(social->Follow(followContext.get(), request, &response).error_code(), grpc::StatusCode::UNAVAILABLE);
    request.set_mid("q01");
    auto unfollowContext = LocalServerTesting::CallContext(TokenOf(ProbeUser));
    EXPECT_EQ(social->Unfollow(unfollowContext.get(), request, &response).error_code(), grpc::StatusCode::UNAVAILABLE);
    pb::GetFollowListResponse failed;
    EXPECT_EQ(Call(Request("me"), failed).error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(MidsOf(List(Request("me")).following()),
              (std::vector<std::string>{"q03", "q02", "q01", "p14", "p09", "p05", "p02"}));
    const auto recorded = script.CallsOf("/pb.SocialService/Unfollow");
    ASSERT_EQ(recorded.size(), 1u);
    ASSERT_TRUE(recorded[0].request);
    EXPECT_EQ(static_cast<const pb::FollowRequest&>(*recorded[0].request).mid(), "q01");

    script.Enqueue(GetFollowListPath, RpcOutcome{.hold = true});
    auto held = std::async(std::launch::async, [&] { return List(Request("me", pb::FOLLOWER_LIST, "p14")); });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (script.HeldCount(GetFollowListPath) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(script.HeldCount(GetFollowListPath), 1u);
    EXPECT_EQ(held.wait_for(50ms), std::future_status::timeout);
    ASSERT_TRUE(script.Release(GetFollowListPath));
    EXPECT_EQ(MidsOf(held.get().follower()), Range("p", 13, 4));
}

struct BadFollowSeedCase {
    const char* name;
    const char* seed;
    const char* mentions;
};

class BadFollowSeedTest : public ::testing::TestWithParam<BadFollowSeedCase> {};

TEST_P(BadFollowSeedTest, IsRefusedNamingTheMember) {
    auto server = LocalServerTesting::StartServer(std::make_shared<ManualServerClock>());
    try {
        ApplySeedText(*server, GetParam().seed);
        ADD_FAILURE() << "the seed was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
    server->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, BadFollowSeedTest,
    ::testing::Values(
        BadFollowSeedCase{"FollowOfNoUser", R"({"people": [{"mid": "a", "follows": ["ghost"]}]})",
                          "people[0].follows[0]: names no user: ghost"},
        BadFollowSeedCase{"FollowOfOneself", R"({"people": [{"mid": "a"}, {"mid": "b", "follows": ["a", "b"]}]})",
                          "people[1].follows[1]: names its own mid b"},
        BadFollowSeedCase{"FollowTwice", R"({"people": [{"mid": "a"}, {"mid": "b", "follows": ["a", "a"]}]})",
                          "people[1].follows[1]: names a twice"},
        BadFollowSeedCase{"FollowNotStrings", R"({"people": [{"mid": "a", "follows": [1]}]})", "people[0].follows[0]"},
        BadFollowSeedCase{"AccountFollowOfNoUser", R"({"accounts": [{"uid": "u", "following": ["ghost"]}]})",
                          "accounts[0].following[0]: names no user: ghost"},
        BadFollowSeedCase{"AccountFollowOfItself",
                          R"({"accounts": [{"uid": "u", "signin": {"profile": {"mid": "me"}}, "following": ["me"]}]})",
                          "accounts[0].following[0]: names its own mid me"},
        BadFollowSeedCase{"AccountFollowTwice", R"({"users": ["x"], "accounts": [{"uid": "u", "following": ["x", "x"]}]})",
                          "accounts[0].following[1]: names x twice"},
        BadFollowSeedCase{"MemberOfNoUser", R"({"people": [{"mid": "a", "fanclub": {"members": ["ghost"]}}]})",
                          "people[0].fanclub.members[0]: names no user: ghost"},
        BadFollowSeedCase{"MemberOfOwnClub", R"({"people": [{"mid": "a", "fanclub": {"members": ["a"]}}]})",
                          "people[0].fanclub.members[0]: names its own mid a"},
        BadFollowSeedCase{"MemberTwice", R"({"people": [{"mid": "a"}, {"mid": "b", "fanclub": {"members": ["a", "a"]}}]})",
                          "people[1].fanclub.members[1]: names a twice"},
        BadFollowSeedCase{"UnknownFanclubMember", R"({"people": [{"mid": "a", "fanclub": {"fans": []}}]})",
                          "people[0].fanclub: unknown member fans"},
        BadFollowSeedCase{"FanclubNotAnObject", R"({"accounts": [{"uid": "u", "fanclub": ["a"]}]})",
                          "accounts[0].fanclub: is not an object"},
        BadFollowSeedCase{"FollowPageZero", R"({"limits": {"follow_page": 0}})", "limits.follow_page"},
        BadFollowSeedCase{"FollowPageNegative", R"({"limits": {"follow_page": -2}})", "limits.follow_page"},
        BadFollowSeedCase{"FollowPageText", R"({"limits": {"follow_page": "10"}})", "limits.follow_page"}),
    [](const auto& info) { return std::string(info.param.name); });

// A person's fan club and follows, and an account's own fan club, as the other calls see them.
TEST_F(SocialFollowListTest, SeededTiesReachTheOtherCalls) {
    StartWithProbeSeed();
    EXPECT_EQ(server->social().FanclubStatus(ProbeUser, "p05"), pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(server->social().FanclubStatus("p03", "p05"), pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(server->social().FanclubStatus("p07", "me"), pb::FanclubJoinStatus::JOINED);
    EXPECT_EQ(MidsOf(List(Request("q01", pb::FOLLOWING_LIST)).following()), std::vector<std::string>{"p02"});
    EXPECT_EQ(MidsOf(List(Request("p02", pb::FOLLOWING_LIST)).following()), (std::vector<std::string>{"q01", "me"}));
    EXPECT_EQ(Follow("q02"), pb::FollowResponse::SUCCESS) << "a person can be followed";
}

}  // namespace
