// Finding users: the account search by name or player code and the recommended users, both
// keeping the caller and users blocked either way out.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/UserServiceHandler.h"
#include "proto/user.grpc.pb.h"

namespace UserSearchServiceTests {
namespace {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Mids = std::vector<std::string>;

// Builds one entry of the seed's account list. The keys of extra land at the top level beside uid
// and signin, and a key that is already there is replaced whole, not merged.
Json AccountOfSearch(const std::string& uid, const std::string& mid, const std::string& name, const std::string& code,
                     Json extra = Json::object()) {
    Json account = {{"uid", uid},
                    {"signin", {{"profile", {{"mid", mid}, {"name", name}, {"playerCode", code}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

// The caller ua ("Bobcaller") follows mb and blocks md; me blocks the caller.
Json SeedOfSearch() {
    // Each account besides the caller's stands for one rule: mb is followed, mc has a kana name,
    // md is blocked by the caller, me blocks the caller and mf has a full-width name. "nobody"
    // occurs only among the recommendations, so it names no user. Changing a name or code here
    // changes the expected lists and their order in the tests below.
    return {
        {"accounts",
         Json::array({
             AccountOfSearch("ua", "ma", "Bobcaller", "CALLER1",
                             {{"following", {"mb"}},
                              {"blocked", {{{"mid", "md"}, {"id", "b1"}, {"time", 1}}}},
                              {"recommend",
                               {{"indirect", {"mb", "nobody", "md", "mb", "p1"}},
                                {"direct", {"me", "ma", "mc", "plain"}}}}}),
             AccountOfSearch("ub", "mb", "Bob Smith", "smith7"),
             AccountOfSearch("uc", "mc", "ボブ", "JP9"),
             AccountOfSearch("ud", "md", "bobcat", "CAT1"),
             AccountOfSearch("ue", "me", "Bobby", "BY1", {{"blocked", {{{"mid", "ma"}, {"id", "b2"}, {"time", 2}}}}}),
             AccountOfSearch("uf", "mf", "\xEF\xBC\xA2\xEF\xBD\x8F\xEF\xBD\x82", "FW1"),  // "Ｂｏｂ"
         })},
        {"people",
         Json::array({{{"mid", "p1"}, {"name", "Bobo"}, {"code", "px1"}},
                      {{"mid", "p2"}, {"name", "Carol"}, {"code", "XBOB2"}},
                      // An account's card wins over a person of the same mid: found once.
                      {{"mid", "mb"}, {"name", "Shadowed Bob"}}})},
        {"users", Json::array({"ma", "mb", "mc", "md", "me", "plain"})},
    };
}

// There is no SetUp: a test calls StartWith with its own seed first. The other helpers use the
// server and the stub without checking them, so they work only after that.
class UserSearchServiceTest : public ::testing::Test {
protected:
    void StartWith(const Json& seed) {
        server = LocalServerTesting::StartServer(std::make_shared<ManualServerClock>());
        users = pb::UserService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        // The seed goes into a server that is already running, and StartWith returns after it has
        // been applied, so the test's first call finds the whole seed.
        ApplySeedText(*server, seed.dump());
    }
    void TearDown() override {
        // The server is null when a test ended before it called StartWith.
        if (server) server->Shutdown();
    }
    // Issues a new token on each call, which lets one test act as several users without keeping
    // their tokens.
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid, 24h).token; }

    pb::UserSearchResponse Search(const std::string& keyword, const std::string& uid = "ua") {
        pb::UserSearchRequest request;
        request.set_keyword(keyword);
        pb::UserSearchResponse response;
        // The call context is a temporary. It lives until the end of this full expression, and the
        // blocking call is over by then.
        const auto status = users->SearchUser(LocalServerTesting::CallContext(TokenOf(uid)).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    pb::GetRecommendUserListResponse Recommended(const std::string& uid = "ua") {
        pb::GetRecommendUserListResponse response;
        const auto status = users->GetRecommendUserList(LocalServerTesting::CallContext(TokenOf(uid)).get(),
                                                        pb::GetRecommendUserListRequest{}, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Keeps the order of the response, so comparing the result checks the sorting as well as who
    // was found.
    static Mids MidsOf(const google::protobuf::RepeatedPtrField<pb::UserProfileSummary>& list) {
        Mids mids;
        for (const auto& user : list) mids.push_back(user.mid());
        return mids;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UserService::Stub> users;
};

TEST_F(UserSearchServiceTest, SearchFindsNamesAndCodesIgnoringCaseWithoutTheCallerOrBlockedUsers) {
    StartWith(SeedOfSearch());
    // For "bob" the names Bob Smith and Bobo match and Carol matches by her code XBOB2. A space
    // sorts before "o", hence mb before p1. The full-width name of mf is not found by it: case is
    // ignored, but full-width letters stay different from ASCII ones.
    const struct {
        const char* name;
        std::string keyword;
        Mids found;
    } cases[] = {
        // "Bobcaller" is the caller, bobcat blocked by the caller, Bobby blocks the caller; Carol by code.
        {"names and codes, by name then mid", "bob", {"mb", "p1", "p2"}},
        {"upper case finds lower", "BOBO", {"p1"}},
        {"inside a code, lower case finds upper", "jp", {"mc"}},
        {"a person's code", "PX", {"p1"}},
        {"kana", "ボ", {"mc"}},
        {"full-width letters in another case", "\xEF\xBD\x82\xEF\xBC\xAF\xEF\xBC\xA2", {"mf"}},  // "ｂＯＢ"
        {"a space counts in the keyword", "b s", {"mb"}},
        {"the caller's own name finds no one", "bobcaller", {}},
        {"a blocked user's code", "cat1", {}},
        {"no match", "zzz", {}},
        {"empty", "", {}},
        {"a mid is neither name nor code", "plain", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MidsOf(Search(row.keyword).user_list()), row.found);
    }

    // Entries are the users as the caller sees them.
    const auto found = Search("bob");
    // Stops the test here if the count is off, as the lines below index up to entry 2.
    ASSERT_EQ(found.user_list_size(), 3);
    EXPECT_EQ(found.user_list(0).name(), "Bob Smith");
    EXPECT_EQ(found.user_list(0).player_code(), "smith7");
    EXPECT_EQ(found.user_list(0).follow_relation(), pb::FollowRelation::FOLLOWING);
    EXPECT_EQ(found.user_list(2).player_code(), "XBOB2") << "a person's card carries its code";

    // The searcher's own blocks and those against it: names sort by UTF-8 bytes, capitals first.
    EXPECT_EQ(MidsOf(Search("bob", "ue").user_list()), (Mids{"mb", "p1", "p2", "md"})) << "Bobby blocked the caller ua";
    // The same block seen from the blocked side: ua is missing although bobcat blocked no one.
    // Bobby comes before Bobo because they first differ at the fourth letter, "b" against "o".
    EXPECT_EQ(MidsOf(Search("bob", "ud").user_list()), (Mids{"mb", "me", "p1", "p2"})) << "ua blocked bobcat";
}

TEST_F(UserSearchServiceTest, SearchAnswersAtMostOneHundredAndRefusesAHugeKeyword) {
    Json people = Json::array();
    // Five people more than the cap, all matching the keyword, so the answer has to be cut.
    for (int i = 0; i < UserServiceHandler::MaxSearchUsers + 5; ++i) {
        char name[16];
        // Three digits with leading zeros make the byte order of the names equal the counting
        // order. Unpadded, fan10 would sort before fan2 and the last entry would not be fan099.
        std::snprintf(name, sizeof name, "fan%03d", i);
        people.push_back({{"mid", std::string("m") + name}, {"name", name}});
    }
    // Neither the caller's name nor its code contains "fan", so only the people built above can
    // match.
    StartWith({{"accounts", Json::array({AccountOfSearch("ua", "ma", "Me", "ME1")})}, {"people", people}});
    const auto found = Search("FAN");
    ASSERT_EQ(found.user_list_size(), UserServiceHandler::MaxSearchUsers);
    EXPECT_EQ(found.user_list(0).name(), "fan000");
    EXPECT_EQ(found.user_list(UserServiceHandler::MaxSearchUsers - 1).name(), "fan099") << "the first by name";

    pb::UserSearchRequest request;
    // One byte over the limit, which counts bytes and not characters. The refusal is a status and
    // not an empty list, so the call is made without the Search helper, which expects OK.
    request.set_keyword(std::string(UserServiceHandler::MaxKeywordBytes + 1, 'f'));
    pb::UserSearchResponse response;
    EXPECT_EQ(users->SearchUser(LocalServerTesting::CallContext(TokenOf("ua")).get(), request, &response).error_code(),
              grpc::StatusCode::RESOURCE_EXHAUSTED);
}

TEST_F(UserSearchServiceTest, RecommendationsAreTheSeedsListsWithoutUnknownBlockedOrOwnMids) {
    StartWith(SeedOfSearch());
    // indirect: "nobody" is no user, md blocked by the caller, mb repeated; direct: me blocks the
    // caller, ma is the caller; "plain" is a seed user without an account.
    auto lists = Recommended();
    // Of the five seeded mids the second mb is dropped as well, and the first keeps its place
    // before p1.
    EXPECT_EQ(MidsOf(lists.indirect_list()), (Mids{"mb", "p1"}));
    EXPECT_EQ(MidsOf(lists.direct_list()), (Mids{"mc", "plain"}));
    ASSERT_EQ(lists.indirect_list_size(), 2);
    EXPECT_EQ(lists.indirect_list(0).follow_relation(), pb::FollowRelation::FOLLOWING);
    EXPECT_EQ(lists.indirect_list(1).name(), "Bobo");

    // A block made later leaves the user out from then on.
    pb::BlockUserRequest block;
    // The block goes through the RPC and not the seed, while mc was still in the list above. It
    // shows that blocks are looked up when the list is asked for, not once when the seed is read.
    block.set_target_user_mid("mc");
    pb::BlockUserResponse blocked;
    ASSERT_TRUE(users->BlockUser(LocalServerTesting::CallContext(TokenOf("ua")).get(), block, &blocked).ok());
    ASSERT_EQ(blocked.result(), pb::BlockUserResponse::SUCCESS);
    EXPECT_EQ(MidsOf(Recommended().direct_list()), (Mids{"plain"}));

    // An account without recommendations gets two empty lists.
    lists = Recommended("ub");
    EXPECT_TRUE(lists.indirect_list().empty());
    EXPECT_TRUE(lists.direct_list().empty());
}

TEST_F(UserSearchServiceTest, CallsWithoutAValidTokenAreRefused) {
    StartWith(SeedOfSearch());
    pb::UserSearchRequest request;
    request.set_keyword("bob");
    pb::UserSearchResponse found;
    // Called directly, since the helpers always send a valid token. One call here carries a token
    // the server never issued and the other carries none.
    EXPECT_EQ(users->SearchUser(LocalServerTesting::CallContext("forged").get(), request, &found).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    pb::GetRecommendUserListResponse lists;
    EXPECT_EQ(users->GetRecommendUserList(LocalServerTesting::CallContext().get(), pb::GetRecommendUserListRequest{}, &lists)
                  .error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
}

}  // namespace
}  // namespace UserSearchServiceTests
