/*
 * Tests the activity list that the server sends over gRPC: paging by the last id, filtering by
 * kind, access by token and loading from seed text. The fixture starts a server and applies one
 * generated seed, whose fixed rotation of kinds lets the tests work out the expected ids. List
 * makes the calls, with a fresh token for the given uid. The seed tests at the end use their own
 * servers and read the activity store directly.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/ActivityStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/activity_notify.grpc.pb.h"

namespace ActivityNotifyListTesting {

using namespace LocalServer;
using LocalServerTesting::CallContext;

// 25 activities, kinds in a fixed rotation over all ten, then a notice and a fan-club summary.
std::string ActivityListSeed() {
    // The order is part of the tests: the kind at slot n belongs to the ids an, a1n and a2n as far
    // as a24. Moving a kind changes the ids expected for each filter.
    const char* kinds[] = {"comment",  "commentReply", "likePost",          "likeComment", "mix",
                           "mashUp",   "remashUp",     "follow",            "acceptJoinFanclub", "friendFollow"};
    std::string list;
    for (int i = 0; i < 25; ++i) {
        if (i) list += ",";
        // The kind is the name of the key that holds the empty object. For i = 12 the id is a12
        // and 12 % 10 = 2 picks likePost.
        list += R"({"id": "a)" + std::to_string(i) + R"(", "totalCount": 1, ")" + kinds[i % 10] + R"(": {}})";
    }
    // The account guest-b gets no activity, which gives the tests a valid caller with an empty
    // list. Field names appear in both snake_case and camelCase, and the seed reader takes both.
    return R"({"accounts": [{"uid": "guest-a"}, {"uid": "guest-b"}],
      "activity": {"guest-a": {"static_notify_list": [{"gift": {"gift_count": 2}}, {"chat": {}}],
                               "activity_list": [)" + list + R"(],
                               "fanclub_summary": {"has_my_fanclub": true}}}})";
}

class ActivityNotifyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        stub = pb::ActivityNotifyService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        // The seed is applied to the running server, so its accounts exist before any test asks
        // for a token.
        ApplySeedText(*server, ActivityListSeed());
    }
    void TearDown() override { server->Shutdown(); }

    // An empty uid makes a call without a token. Passing a status leaves the judgement to the
    // caller; without one, a failed call fails the test.
    pb::GetNotifyListResponse List(const std::string& uid, const std::string& offset,
                                   pb::ActivityFilterType::Enum filter, grpc::Status* status = nullptr) {
        pb::GetNotifyListRequest request;
        request.set_offset_id(offset);
        request.set_filter_type(filter);
        pb::GetNotifyListResponse reply;
        const auto token = uid.empty() ? std::string() : server->tokens().IssueToken(uid).token;
        // The temporary context lives until the end of this statement, which is long enough
        // because the call blocks until it is done.
        auto result = stub->GetNotifyList(CallContext(token).get(), request, &reply);
        if (status) *status = result;
        else EXPECT_TRUE(result.ok()) << result.error_message();
        return reply;
    }
    static std::vector<std::string> IdsOfList(const pb::GetNotifyListResponse& reply) {
        std::vector<std::string> ids;
        for (const auto& activity : reply.activity_list()) ids.push_back(activity.id());
        return ids;
    }

    // Created with the fixture because SetUp already hands it to the server.
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ActivityNotifyService::Stub> stub;
};

TEST_F(ActivityNotifyListTest, PagesByTheLastIdAndSendsNoticesOnlyWithAFirstPage) {
    const auto first = List("guest-a", "", pb::ActivityFilterType::ALL);
    // The page size starts at 20, so the 25 activities split into a0 to a19 and a rest of five.
    ASSERT_EQ(first.activity_list_size(), 20);
    EXPECT_EQ(first.activity_list(0).id(), "a0");
    EXPECT_EQ(first.activity_list(19).id(), "a19");
    EXPECT_TRUE(first.has_next());
    ASSERT_EQ(first.static_notify_list_size(), 2);
    EXPECT_EQ(first.static_notify_list(0).gift().gift_count(), 2);
    EXPECT_TRUE(first.fanclub_summary().has_my_fanclub());

    // The offset is the last id already received, and the page starts after it. Having an offset
    // also makes this a later page, so the notices and the summary are left out.
    const auto second = List("guest-a", "a19", pb::ActivityFilterType::ALL);
    EXPECT_EQ(IdsOfList(second), (std::vector<std::string>{"a20", "a21", "a22", "a23", "a24"}));
    EXPECT_FALSE(second.has_next());
    EXPECT_EQ(second.static_notify_list_size(), 0);
    EXPECT_FALSE(second.has_fanclub_summary());

    // After a3 there are 21 entries left, a4 to a24, one more than a page holds, so has_next must
    // still be true.
    const auto middle = List("guest-a", "a3", pb::ActivityFilterType::ALL);
    ASSERT_EQ(middle.activity_list_size(), 20);
    EXPECT_EQ(middle.activity_list(0).id(), "a4");
    EXPECT_TRUE(middle.has_next());

    // An unknown offset gives an empty last page. It does not start again from the top, and it
    // does not count as a first page, so no notices come with it.
    const auto unknown = List("guest-a", "nope", pb::ActivityFilterType::ALL);
    EXPECT_EQ(unknown.activity_list_size(), 0);
    EXPECT_FALSE(unknown.has_next());
    EXPECT_EQ(unknown.static_notify_list_size(), 0);

    // With three to a page, the two entries after a22 fit and end the list, while a first page of
    // the same size leaves more to come.
    server->activities().SetPageSize(3);
    const auto small = List("guest-a", "a22", pb::ActivityFilterType::ALL);
    EXPECT_EQ(IdsOfList(small), (std::vector<std::string>{"a23", "a24"}));
    EXPECT_FALSE(small.has_next());
    EXPECT_TRUE(List("guest-a", "", pb::ActivityFilterType::ALL).has_next());
}

TEST_F(ActivityNotifyListTest, EachFilterKeepsItsKindsAndPagesWithinThem) {
    struct Case {
        pb::ActivityFilterType::Enum filter;
        std::vector<std::string> ids;
    };
    // Between them the five filters take each of the ten kinds once. FOLLOW takes slots 7, 8 and
    // 9, which gives a7 to a9 and a17 to a19 and nothing more, as the list ends at a24.
    const Case cases[] = {
        {pb::ActivityFilterType::COMMENT, {"a0", "a1", "a10", "a11", "a20", "a21"}},
        {pb::ActivityFilterType::LIKE, {"a2", "a3", "a12", "a13", "a22", "a23"}},
        {pb::ActivityFilterType::FOLLOW, {"a7", "a8", "a9", "a17", "a18", "a19"}},
        {pb::ActivityFilterType::MIX, {"a4", "a14", "a24"}},
        {pb::ActivityFilterType::MASH_UP, {"a5", "a6", "a15", "a16"}},
    };
    for (const auto& c : cases) {
        const auto page = List("guest-a", "", c.filter);
        EXPECT_EQ(IdsOfList(page), c.ids) << pb::ActivityFilterType::Enum_Name(c.filter);
        EXPECT_FALSE(page.has_next());
        EXPECT_EQ(page.static_notify_list_size(), 2) << "a filtered first page keeps the notices";
    }
    // Filtering comes before paging. After a8 the filtered list still has a9, a17, a18 and a19, so
    // a page of two ends at a17 and more remain.
    server->activities().SetPageSize(2);
    const auto follows = List("guest-a", "a8", pb::ActivityFilterType::FOLLOW);
    EXPECT_EQ(IdsOfList(follows), (std::vector<std::string>{"a9", "a17"}));
    EXPECT_TRUE(follows.has_next());
    // An id of a kind the filter leaves out names nothing in the filtered list.
    EXPECT_EQ(List("guest-a", "a0", pb::ActivityFilterType::FOLLOW).activity_list_size(), 0);
}

TEST_F(ActivityNotifyListTest, AnswersOnlyAValidTokenAndOnlyItsOwnList) {
    grpc::Status status;
    List("", "", pb::ActivityFilterType::ALL, &status);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
    // The cast sends a number that is no filter value, which must be refused and not treated as
    // ALL.
    List("guest-a", "", static_cast<pb::ActivityFilterType::Enum>(9), &status);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::INVALID_ARGUMENT);
    // A valid token for an account without activity gets an empty answer and nothing of guest-a's
    // list.
    const auto other = List("guest-b", "", pb::ActivityFilterType::ALL);
    EXPECT_EQ(other.activity_list_size(), 0);
    EXPECT_EQ(other.static_notify_list_size(), 0);
    EXPECT_FALSE(other.has_next());
}

// Each case pairs a bad seed with the path that the error text must contain, so that the faulty
// entry can be found. The path uses the camelCase field name: has_next in the seed is reported as
// hasNext.
TEST(ActivityNotifySeedTest, RefusesBadListsAndSetsNoneOfThem) {
    struct Case {
        const char* json;
        const char* names;
    };
    const Case cases[] = {
        {R"({"activity": []})", "activity"},
        {R"({"accounts": [{"uid": "u"}], "activity": {"nobody": {}}})", "activity.nobody"},
        {R"({"accounts": [{"uid": "u"}], "activity": {"u": {"has_next": true}}})", "activity.u.hasNext"},
        {R"({"accounts": [{"uid": "u"}], "activity": {"u": {"activity_list": [{"kind": 1}]}}})", "activity.u"},
    };
    for (const auto& c : cases) {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        // A new server for each case keeps one seed from affecting the next. It is not started,
        // because the seed and the store are used without any network call.
        Server server(options);
        try {
            ApplySeedText(server, c.json);
            // Reached only if the seed was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << c.json << ": " << error.what();
        }
        // Checked after the error to show that a refused seed leaves no activities behind. Page
        // also has to answer with an empty list when the seed names no account u, as in the first
        // case.
        EXPECT_EQ(server.activities().Page("u", "", pb::ActivityFilterType::ALL).activity_list_size(), 0) << c.json;
    }
}

}  // namespace ActivityNotifyListTesting
