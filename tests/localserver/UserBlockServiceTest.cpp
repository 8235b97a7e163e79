// Blocks: the results of blocking and unblocking, the blocked-user pages, the seed's blocks and
// what a block ends and withholds between the two users.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/ChatStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/UserServiceHandler.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/social.grpc.pb.h"
#include "proto/user.grpc.pb.h"

namespace UserBlockServiceTests {
namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Two accounts (uid ua / mid ma, uid ub / mid mb), a third (uc / mc) and people p1..p3.
Json AccountOfBlocks(const std::string& uid, const std::string& mid, Json extra = Json::object()) {
    Json account = {{"uid", uid}, {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

Json PeopleOfBlocks() {
    return Json::array({{{"mid", "p1"}, {"name", "Person one"}},
                        {{"mid", "p2"}, {"name", "Person two"}},
                        {{"mid", "p3"}, {"name", "Person three"}}});
}

std::vector<std::string> MidsOf(const pb::GetBlockedUserListResponse& page) {
    std::vector<std::string> mids;
    for (const auto& info : page.user_list()) mids.push_back(info.profile().mid());
    return mids;
}

std::vector<std::string> IdsOf(const pb::GetBlockedUserListResponse& page) {
    std::vector<std::string> ids;
    for (const auto& info : page.user_list()) ids.push_back(info.id());
    return ids;
}

std::vector<std::string> MidsOf(const pb::FollowList& list) {
    std::vector<std::string> mids;
    for (const auto& info : list.list()) mids.push_back(info.profile().mid());
    return mids;
}

class UserBlockServiceTest : public ::testing::Test {
protected:
    void StartWith(const Json& seed) {
        clock = std::make_shared<ManualServerClock>();
        server = LocalServerTesting::StartServer(clock);
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        users = pb::UserService::NewStub(channel);
        social = pb::SocialService::NewStub(channel);
        fanclubs = pb::FanclubService::NewStub(channel);
        ApplySeedText(*server, seed.dump());
    }
    void StartWithTwo(Json extraOfA = Json::object(), Json extraOfB = Json::object(), Json rest = Json::object()) {
        Json seed = {{"accounts", Json::array({AccountOfBlocks("ua", "ma", std::move(extraOfA)),
                                               AccountOfBlocks("ub", "mb", std::move(extraOfB)),
                                               AccountOfBlocks("uc", "mc")})},
                     {"people", PeopleOfBlocks()},
                     // So that the accounts can be followed and asked to join.
                     {"users", Json::array({"ma", "mb", "mc"})}};
        for (auto& [key, value] : rest.items()) seed[key] = value;
        StartWith(seed);
    }
    void TearDown() override {
        if (server) server->Shutdown();
    }
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid, 24h).token; }

    pb::BlockUserResponse::ResultType Block(const std::string& mid, const std::string& uid = "ua") {
        pb::BlockUserRequest request;
        request.set_target_user_mid(mid);
        pb::BlockUserResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = users->BlockUser(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    pb::UnblockUserResponse::ResultType Unblock(const std::string& mid, const std::string& uid = "ua") {
        pb::UnblockUserRequest request;
        request.set_target_user_mid(mid);
        pb::UnblockUserResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = users->UnblockUser(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    pb::GetBlockedUserListResponse Page(const std::string& offset = {}, const std::string& uid = "ua") {
        pb::GetBlockedUserListRequest request;
        request.set_offset_id(offset);
        pb::GetBlockedUserListResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = users->GetBlockedUserList(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Every blocked mid, page after page with the server's cursor; the page sizes in `sizes`.
    std::vector<std::string> PageThrough(std::vector<int>* sizes, const std::string& uid = "ua") {
        std::vector<std::string> mids;
        auto page = Page({}, uid);
        for (int pages = 0;; ++pages) {
            const auto got = MidsOf(page);
            mids.insert(mids.end(), got.begin(), got.end());
            sizes->push_back(page.user_list_size());
            if (!page.has_next() || page.user_list_size() == 0 || pages > 20) break;
            page = Page(page.user_list().rbegin()->id(), uid);
        }
        return mids;
    }
    pb::FollowResponse::ResultType Follow(const std::string& mid, const std::string& uid) {
        pb::FollowRequest request;
        request.set_mid(mid);
        pb::FollowResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = social->Follow(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    pb::RequestJoinFanclubResponse::Result RequestJoin(const std::string& mid, const std::string& uid) {
        pb::RequestJoinFanclubRequest request;
        request.set_target_mid(mid);
        pb::RequestJoinFanclubResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = fanclubs->RequestJoin(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    pb::GetFollowListResponse FollowLists(const std::string& mid, const std::string& uid) {
        pb::GetFollowListRequest request;
        request.set_mid(mid);
        request.set_list_type(pb::BOTH_LIST);
        pb::GetFollowListResponse response;
        auto context = LocalServerTesting::CallContext(TokenOf(uid));
        const auto status = social->GetFollowList(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UserService::Stub> users;
    std::unique_ptr<pb::SocialService::Stub> social;
    std::unique_ptr<pb::FanclubService::Stub> fanclubs;
};

TEST_F(UserBlockServiceTest, BlockAndUnblockAnswerByTheStateOfTheTwo) {
    StartWithTwo({}, {}, {{"users", Json::array({"ma", "mb", "mc", "u1"})}});
    using Blocking = pb::BlockUserResponse;
    using Unblocking = pb::UnblockUserResponse;
    struct Step {
        const char* what;
        bool block;
        std::string mid;
        int result;
    };
    const Step steps[] = {
        {"an unknown mid", true, "nobody", Blocking::NOT_FOUND_USER},
        {"the caller's own mid", true, "ma", Blocking::NOT_FOUND_USER},
        {"no mid", true, "", Blocking::NOT_FOUND_USER},
        {"unblocking an unknown mid", false, "nobody", Unblocking::NOT_FOUND_USER},
        {"unblocking the caller", false, "ma", Unblocking::NOT_FOUND_USER},
        {"unblocking one never blocked", false, "mb", Unblocking::NOT_BLOCKED},
        {"an account", true, "mb", Blocking::SUCCESS},
        {"the same account again", true, "mb", Blocking::ALREADY_BLOCKED},
        {"a person", true, "p1", Blocking::SUCCESS},
        {"a seed user", true, "u1", Blocking::SUCCESS},
        {"unblocking the account", false, "mb", Unblocking::SUCCESS},
        {"unblocking it twice", false, "mb", Unblocking::NOT_BLOCKED},
        {"blocking it anew", true, "mb", Blocking::SUCCESS},
    };
    for (const auto& step : steps) {
        const int got = step.block ? static_cast<int>(Block(step.mid)) : static_cast<int>(Unblock(step.mid));
        EXPECT_EQ(got, step.result) << step.what;
    }
    EXPECT_EQ(MidsOf(Page()), (std::vector<std::string>{"mb", "u1", "p1"}));
    EXPECT_EQ(Block("ma", "ub"), Blocking::SUCCESS) << "a block goes one way: the blocked may block back";
}

TEST_F(UserBlockServiceTest, TheBlockLimitRefusesTheBlockPastItAndFreesWithAnUnblock) {
    StartWithTwo({}, {}, {{"limits", {{"block", 2}}}});
    EXPECT_EQ(Block("p1"), pb::BlockUserResponse::SUCCESS);
    EXPECT_EQ(Block("p2"), pb::BlockUserResponse::SUCCESS);
    EXPECT_EQ(Block("p3"), pb::BlockUserResponse::LIMIT_EXCEEDED);
    EXPECT_EQ(Block("p1"), pb::BlockUserResponse::ALREADY_BLOCKED) << "a repeat is named before the limit";
    EXPECT_EQ(MidsOf(Page()), (std::vector<std::string>{"p2", "p1"})) << "the refused block is not kept";
    EXPECT_EQ(Block("p3", "ub"), pb::BlockUserResponse::SUCCESS) << "the limit is each account's own";
    EXPECT_EQ(Unblock("p1"), pb::UnblockUserResponse::SUCCESS);
    EXPECT_EQ(Block("p3"), pb::BlockUserResponse::SUCCESS);
}

TEST_F(UserBlockServiceTest, WithoutALimitInTheSeedAnAccountHoldsAHundredBlocks) {
    Json people = Json::array();
    Json blocked = Json::array();
    for (int i = 0; i < 101; ++i) {
        const auto mid = "n" + std::to_string(i);
        people.push_back({{"mid", mid}, {"name", mid}});
        if (i < 99) blocked.push_back({{"mid", mid}, {"id", "r" + std::to_string(i)}, {"time", i}});
    }
    StartWith({{"accounts", Json::array({AccountOfBlocks("ua", "ma", {{"blocked", blocked}})})}, {"people", people}});
    EXPECT_EQ(Block("n99"), pb::BlockUserResponse::SUCCESS) << "the hundredth";
    EXPECT_EQ(Block("n100"), pb::BlockUserResponse::LIMIT_EXCEEDED);
}

TEST_F(UserBlockServiceTest, PagesRunNewestBlockFirstWithTheRecordIdsAsCursor) {
    Json people = Json::array();
    Json blocked = Json::array();
    // Seeded out of time order; n3 and n4 share a time, n4 listed later.
    const int times[] = {500, 100, 300, 200, 200, 400, 600};
    for (int i = 0; i < 7; ++i) {
        const auto mid = "n" + std::to_string(i);
        people.push_back({{"mid", mid}, {"name", "Person " + mid}});
        blocked.push_back({{"mid", mid}, {"id", "rec-" + mid}, {"time", times[i]}});
    }
    people.push_back({{"mid", "late"}, {"name", "Late"}});
    StartWith({{"accounts", Json::array({AccountOfBlocks("ua", "ma", {{"blocked", blocked}}), AccountOfBlocks("ub", "mb")})},
               {"people", people},
               {"limits", {{"block_page", 3}}}});
    EXPECT_EQ(Block("late"), pb::BlockUserResponse::SUCCESS) << "on the server clock, after every seeded time";

    std::vector<int> sizes;
    EXPECT_EQ(PageThrough(&sizes),
              (std::vector<std::string>{"late", "n6", "n0", "n5", "n2", "n4", "n3", "n1"}));
    EXPECT_EQ(sizes, (std::vector<int>{3, 3, 2}));

    const auto first = Page();
    ASSERT_EQ(first.user_list_size(), 3);
    const auto ids = IdsOf(first);
    EXPECT_EQ((std::vector<std::string>{ids[1], ids[2]}), (std::vector<std::string>{"rec-n6", "rec-n0"}));
    EXPECT_FALSE(ids[0].empty()) << "a block by call is named too";
    EXPECT_EQ(MidsOf(Page(ids[0])), (std::vector<std::string>{"n6", "n0", "n5"})) << "its name is a cursor";
    EXPECT_EQ(first.user_list(1).profile().name(), "Person n6");
    EXPECT_TRUE(first.has_next());

    const auto last = Page("rec-n3");
    EXPECT_EQ(MidsOf(last), std::vector<std::string>{"n1"});
    EXPECT_FALSE(last.has_next());

    EXPECT_EQ(Unblock("n0"), pb::UnblockUserResponse::SUCCESS);
    const auto gone = Page("rec-n0");
    EXPECT_EQ(gone.user_list_size(), 0) << "a cursor whose block ended gives an empty last page";
    EXPECT_FALSE(gone.has_next());
    EXPECT_EQ(Page({}, "ub").user_list_size(), 0) << "another account's blocks are its own";
}

TEST_F(UserBlockServiceTest, ABlockEndsTheFollowsAndFanClubTiesBothWays) {
    // ma and mb follow each other, mb joined ma's club, ma asked to join mb's; p1 follows ma too.
    StartWith({{"accounts", Json::array({AccountOfBlocks("ua", "ma", {{"following", {"mb", "p1", "mc"}}}),
                                         AccountOfBlocks("ub", "mb", {{"following", {"ma"}}, {"fanclubs", {{"ma", "JOINED"}}}}),
                                         AccountOfBlocks("uc", "mc", {{"following", {"ma"}}})})},
               {"people", Json::array({{{"mid", "p1"}, {"name", "Person one"}, {"follows", {"ma"}}}})},
               {"users", Json::array({"ma", "mb", "mc"})}});
    auto& store = server->social();
    store.SetFanclubStatus("ua", "mb", 1);
    ASSERT_EQ(store.FanclubStatus("ub", "ma"), 2);

    EXPECT_EQ(Block("mb"), pb::BlockUserResponse::SUCCESS);
    EXPECT_EQ(Block("p1"), pb::BlockUserResponse::SUCCESS);

    EXPECT_EQ(store.Following("ua"), (std::set<std::string>{"mc"}));
    EXPECT_FALSE(store.Following("ub").contains("ma"));
    EXPECT_FALSE(store.Following("p1").contains("ma")) << "a person's follow ends too";
    EXPECT_EQ(store.FanclubStatus("ub", "ma"), 0) << "the blocked left the blocker's club";
    EXPECT_EQ(store.FanclubStatus("ua", "mb"), 0) << "the blocker's request is withdrawn";
    EXPECT_TRUE(store.Following("uc").contains("ma")) << "others keep theirs";

    // Neither can tie up again while the block holds.
    EXPECT_EQ(Follow("ma", "ub"), pb::FollowResponse::NOT_FOUND);
    EXPECT_EQ(Follow("mb", "ua"), pb::FollowResponse::NOT_FOUND);
    EXPECT_EQ(RequestJoin("ma", "ub"), pb::RequestJoinFanclubResponse::NOT_FOUND);
    EXPECT_EQ(RequestJoin("mb", "ua"), pb::RequestJoinFanclubResponse::NOT_FOUND);
    EXPECT_TRUE(store.Following("ub").empty());

    EXPECT_EQ(Unblock("mb"), pb::UnblockUserResponse::SUCCESS);
    EXPECT_FALSE(store.Following("ub").contains("ma")) << "nothing comes back with an unblock";
    EXPECT_EQ(Follow("ma", "ub"), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(RequestJoin("mb", "ua"), pb::RequestJoinFanclubResponse::NOT_FOLLOWED) << "the ended follow stays ended";
    EXPECT_EQ(Follow("mb", "ua"), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(RequestJoin("mb", "ua"), pb::RequestJoinFanclubResponse::SUCCESS);
}

TEST_F(UserBlockServiceTest, TheBlockerNoLongerSeesTheBlockedInAnyFollowList) {
    // mc is followed by ma and mb and follows mb.
    StartWithTwo({{"following", {"mc"}}}, {{"following", {"mc"}}}, {});
    ASSERT_EQ(Follow("mb", "uc"), pb::FollowResponse::SUCCESS);
    EXPECT_EQ(Block("mb"), pb::BlockUserResponse::SUCCESS);

    const auto seenByBlocker = FollowLists("mc", "ua");
    EXPECT_EQ(MidsOf(seenByBlocker.follower()), std::vector<std::string>{"ma"});
    EXPECT_TRUE(MidsOf(seenByBlocker.following()).empty());
    const auto seenByBlocked = FollowLists("mc", "ub");
    EXPECT_EQ(MidsOf(seenByBlocked.follower()), (std::vector<std::string>{"mb", "ma"})) << "withheld from the blocker only";
    EXPECT_EQ(MidsOf(FollowLists("mc", "uc").following()), std::vector<std::string>{"mb"});

    EXPECT_EQ(Unblock("mb"), pb::UnblockUserResponse::SUCCESS);
    EXPECT_EQ(MidsOf(FollowLists("mc", "ua").follower()), (std::vector<std::string>{"mb", "ma"}));
}

TEST_F(UserBlockServiceTest, TheBlockedUsersMessagesAndRequestsAreWithheldFromTheBlocker) {
    StartWithTwo();
    auto& chats = server->chats();
    ChatStore::Room talk;
    talk.id = "room-ab";
    talk.members = {"ma", "mb"};
    talk.messages = {{"m1", "ma", 1000, pb::ChatMessageType_Enum_MSG_TEXT, "hello"},
                     {"m2", "mb", 2000, pb::ChatMessageType_Enum_MSG_TEXT, "hi back"},
                     {"m3", "ma", 3000, pb::ChatMessageType_Enum_MSG_TEXT, "how are you"}};
    chats.AddRoom(talk);
    ChatStore::Room request;
    request.id = "room-pa";
    request.members = {"p1", "ma"};
    request.permission = {{"p1", pb::ChatMessagePermissionType_Enum_REQUEST_PENDING},
                          {"ma", pb::ChatMessagePermissionType_Enum_APPROVE_PENDING}};
    request.messages = {{"m4", "p1", 1500, pb::ChatMessageType_Enum_MSG_TEXT, "may I?"}};
    chats.AddRoom(request);
    ASSERT_EQ(chats.TalkList("ma").talk_list_size(), 1);
    ASSERT_TRUE(chats.TalkList("ma").has_message_request());

    EXPECT_EQ(Block("mb"), pb::BlockUserResponse::SUCCESS);
    EXPECT_EQ(Block("p1"), pb::BlockUserResponse::SUCCESS);
    chats.PeerMessage("mb", "ma", [] {
        pb::MessageContent content;
        content.set_type(pb::ChatMessageType_Enum_MSG_TEXT);
        content.set_content("after the block");
        return content;
    }());

    const auto talks = chats.TalkList("ma");
    EXPECT_EQ(talks.talk_list_size(), 0);
    EXPECT_FALSE(talks.has_message_request());
    EXPECT_EQ(talks.message_request_unread_count(), 0);
    EXPECT_EQ(chats.RequestList("ma", {}).request_list_size(), 0);

    pb::GetChatMessageListRequest page;
    page.set_target_mid("mb");
    const auto seenByBlocker = chats.PreviousMessages("ma", page);
    std::vector<std::string> texts;
    for (const auto& info : seenByBlocker.message_info_list()) texts.push_back(info.content().content());
    EXPECT_EQ(texts, (std::vector<std::string>{"hello", "how are you"})) << "the blocker's own messages stay";
    EXPECT_FALSE(seenByBlocker.has_next());

    page.set_target_mid("ma");
    EXPECT_EQ(chats.PreviousMessages("mb", page).message_info_list_size(), 4) << "the blocked user still sees all";
    EXPECT_EQ(chats.TalkList("mb").talk_list_size(), 1);

    EXPECT_EQ(Unblock("mb"), pb::UnblockUserResponse::SUCCESS);
    EXPECT_EQ(chats.TalkList("ma").talk_list_size(), 1);
    page.set_target_mid("mb");
    EXPECT_EQ(chats.PreviousMessages("ma", page).message_info_list_size(), 4);
}

TEST_F(UserBlockServiceTest, SeededBlocksEndTiesAndListLikeCalls) {
    StartWithTwo({{"following", {"mb"}}, {"blocked", {{{"mid", "mb"}, {"id", "s1"}, {"time", 5}}}}},
                 {{"following", {"ma"}}}, {});
    EXPECT_TRUE(server->social().Following("ua").empty());
    EXPECT_TRUE(server->social().Following("ub").empty());
    const auto page = Page();
    EXPECT_EQ(IdsOf(page), std::vector<std::string>{"s1"});
    EXPECT_EQ(page.user_list(0).profile().name(), "Name of mb");
    EXPECT_EQ(Block("mb"), pb::BlockUserResponse::ALREADY_BLOCKED);
}

TEST_F(UserBlockServiceTest, TheSeedRefusesBlocksItCannotHold) {
    const struct {
        const char* what;
        Json blocked;
        Json limits;
        const char* named;
    } cases[] = {
        {"an unknown mid", {{{"mid", "nobody"}, {"id", "a"}, {"time", 1}}}, nullptr, "accounts[0].blocked[0].mid"},
        {"the own mid", {{{"mid", "ma"}, {"id", "a"}, {"time", 1}}}, nullptr, "accounts[0].blocked[0].mid"},
        {"a mid twice", {{{"mid", "p1"}, {"id", "a"}, {"time", 1}}, {{"mid", "p1"}, {"id", "b"}, {"time", 2}}}, nullptr,
         "accounts[0].blocked[1]"},
        {"an id twice", {{{"mid", "p1"}, {"id", "a"}, {"time", 1}}, {{"mid", "p2"}, {"id", "a"}, {"time", 2}}}, nullptr,
         "accounts[0].blocked[1]"},
        {"no time", {{{"mid", "p1"}, {"id", "a"}}}, nullptr, "accounts[0].blocked[0]"},
        {"a negative time", {{{"mid", "p1"}, {"id", "a"}, {"time", -1}}}, nullptr, "accounts[0].blocked[0].time"},
        {"a time past int64", {{{"mid", "p1"}, {"id", "a"}, {"time", 18446744073709551615ULL}}}, nullptr,
         "accounts[0].blocked[0].time"},
        {"an unknown member", {{{"mid", "p1"}, {"id", "a"}, {"time", 1}, {"reason", "x"}}}, nullptr,
         "accounts[0].blocked[0]"},
        {"not a list", Json::object(), nullptr, "accounts[0].blocked"},
        {"an empty page", Json::array(), {{"block_page", 0}}, "limits.block_page"},
        {"a negative limit", Json::array(), {{"block", -1}}, "limits.block"},
    };
    for (const auto& c : cases) {
        Json seed = {{"accounts", Json::array({AccountOfBlocks("ua", "ma", {{"blocked", c.blocked}})})},
                     {"people", PeopleOfBlocks()}};
        if (!c.limits.is_null()) seed["limits"] = c.limits;
        auto local = LocalServerTesting::StartServer(std::make_shared<ManualServerClock>());
        try {
            ApplySeedText(*local, seed.dump());
            ADD_FAILURE() << c.what << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << c.what << ": " << error.what();
        }
        local->Shutdown();
    }
}

TEST_F(UserBlockServiceTest, CallsNeedATokenAndBoundedIds) {
    StartWithTwo();
    const std::string longMid(UserServiceHandler::MaxIdBytes + 1, 'x');
    pb::BlockUserRequest block;
    block.set_target_user_mid("mb");
    pb::BlockUserResponse blockResponse;
    auto anonymous = LocalServerTesting::CallContext();
    EXPECT_EQ(users->BlockUser(anonymous.get(), block, &blockResponse).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    block.set_target_user_mid(longMid);
    auto context = LocalServerTesting::CallContext(TokenOf("ua"));
    EXPECT_EQ(users->BlockUser(context.get(), block, &blockResponse).error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    pb::UnblockUserRequest unblock;
    unblock.set_target_user_mid(longMid);
    pb::UnblockUserResponse unblockResponse;
    context = LocalServerTesting::CallContext(TokenOf("ua"));
    EXPECT_EQ(users->UnblockUser(context.get(), unblock, &unblockResponse).error_code(),
              grpc::StatusCode::RESOURCE_EXHAUSTED);
    pb::GetBlockedUserListRequest list;
    list.set_offset_id(longMid);
    pb::GetBlockedUserListResponse listResponse;
    context = LocalServerTesting::CallContext(TokenOf("ua"));
    EXPECT_EQ(users->GetBlockedUserList(context.get(), list, &listResponse).error_code(),
              grpc::StatusCode::RESOURCE_EXHAUSTED);
    EXPECT_EQ(Page().user_list_size(), 0) << "nothing was blocked";
}

}  // namespace
}  // namespace UserBlockServiceTests
