// The local server's talk list and message-request pages over a seeded world: which rooms are
// talks and which are requests, their order, the unread counts (listed and seeded), and the
// request pages by the time cursor.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/ChatStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/chat.grpc.pb.h"

namespace ChatTalkListTesting {

using namespace LocalServer;
using Json = nlohmann::json;

// Both the unread count seeded into r5 and the count expected back for it. The one message listed
// in r5 comes on top of the seeded number, so the plain sum would be one past what an int32 can
// hold.
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// One room message in the seed's form. The default content stands for tests that look only at
// order and counts; messages whose text is checked, such as m13, pass their own.
Json Message(const std::string& id, const std::string& from, std::int64_t time, const std::string& content = "text") {
    return {{"id", id}, {"from", from}, {"time", time}, {"content", content}};
}

// Ann's world. Talks: "r1" with Ben (her last read at 1000, Ben's newest at 3000), "r2" with Cat
// (4 unread seeded on top of one listed), "r3" with Pia (no message yet), "r4" with Dan (Ann's
// request, as new as r1's newest), "r5" with Fay (a seeded count at the int32 end).
// Requests to Ann: "q-01".."q-23" from "p01".."p23", one message each at 100 × i, "q-05" with 77
// more seeded, and "q-zz" from "pzz" without a message.
Json TalkSeed() {
    // The uid and the mid of an account differ: "ann" signs in, while rooms, reads and profiles
    // name "mid-ann". Calls in the tests take the uid, expectations and store calls the mid.
    auto account = [](const std::string& uid, const std::string& name) {
        return Json{{"uid", uid},
                    {"signin", {{"profile", {{"mid", "mid-" + uid}, {"name", name}, {"online", "HOUR_24"}}}}}};
    };
    // People have a card but no account in this seed, so nobody can ask for a list as one of them.
    // They appear only as the other side of Ann's rooms.
    Json people = Json::array();
    for (const auto* mid : {"mid-pia", "mid-dan", "mid-fay", "pzz"})
        people.push_back({{"mid", mid}, {"name", std::string("name of ") + mid}, {"online", "WEEK_1"}});
    // The order of the entries matters for r1 and r4, whose newest messages are both at 3000: r1
    // stands first here and must come first in the list.
    Json rooms = Json::array({
        {{"id", "r1"},
         {"members", {"mid-ann", "mid-ben"}},
         {"last_read", {{"mid-ann", 1000}}},
         {"messages", {Message("m11", "mid-ben", 1000), Message("m12", "mid-ann", 2000), Message("m13", "mid-ben", 3000, "newest")}}},
        {{"id", "r2"},
         {"members", {"mid-cat", "mid-ann"}},
         {"unread", {{"mid-ann", 4}}},
         {"messages", {Message("m21", "mid-cat", 5000)}}},
        {{"id", "r3"}, {"members", {"mid-ann", "mid-pia"}}, {"permission", {{"mid-ann", "REQUIRE_REQUEST"}, {"mid-pia", "REQUIRE_REQUEST"}}}},
        {{"id", "r4"},
         {"members", {"mid-ann", "mid-dan"}},
         {"permission", {{"mid-ann", "REQUEST_PENDING"}, {"mid-dan", "APPROVE_PENDING"}}},
         {"messages", {Message("m41", "mid-ann", 3000)}}},
        {{"id", "r5"},
         {"members", {"mid-ann", "mid-fay"}},
         {"unread", {{"mid-ann", int32Max}}},
         {"messages", {Message("m51", "mid-fay", 10)}}},
        {{"id", "q-zz"},
         {"members", {"mid-ann", "pzz"}},
         {"permission", {{"mid-ann", "APPROVE_PENDING"}, {"pzz", "REQUEST_PENDING"}}}},
    });
    // Every request has its own time, from 100 for q-01 to 2300 for q-23, so a cursor splits the
    // list at one known place. The zero in front keeps the ids two digits wide: i = 5 gives "q-05"
    // and "p05".
    for (int i = 1; i <= 23; ++i) {
        const auto n = (i < 10 ? "0" : "") + std::to_string(i);
        people.push_back({{"mid", "p" + n}, {"name", "Requester " + n}});
        Json room{{"id", "q-" + n},
                  {"members", {"mid-ann", "p" + n}},
                  {"permission", {{"mid-ann", "APPROVE_PENDING"}, {"p" + n, "REQUEST_PENDING"}}},
                  {"messages", {Message("mq" + n, "p" + n, 100 * i, "please " + n)}}};
        // Added to the one message listed in q-05 this makes 78, and with the other 22 requests
        // 100 in all.
        if (i == 5) room["unread"] = {{"mid-ann", 77}};
        rooms.push_back(room);
    }
    // Eve has an account but is a member of no room, which gives the tests an account with both
    // lists empty.
    return {{"accounts", {account("ann", "Ann"), account("ben", "Ben"), account("cat", "Cat"), account("eve", "Eve")}},
            {"people", people},
            {"chats", {{"rooms", rooms}}}};
}

// Each test gets a new fixture, and with it its own server holding Ann's world. The tests read the
// lists through real gRPC calls on a loopback channel, but may change the world behind them
// directly through the server's stores or a further seed.
class ChatTalkListTest : public ::testing::Test {
protected:
    // The server has to run before the channel is made, because its gRPC target is asked from the
    // running server.
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, TalkSeed().dump());
        chat = pb::ChatService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    // Runs also when an ASSERT has ended the test body early, so the server is shut down either
    // way.
    void TearDown() override { server->Shutdown(); }

    // Takes the uid, not the mid, and issues a token on each call.
    std::string Token(const std::string& uid) { return server->tokens().IssueToken(uid).token; }

    // Checks with EXPECT because the fatal ASSERT macros work only in functions returning void.
    // After a failed call the test goes on with whatever the response holds.
    pb::GetTalkListResponse TalkList(const std::string& uid) {
        auto context = LocalServerTesting::CallContext(Token(uid));
        pb::GetTalkListResponse response;
        const auto status = chat->GetTalkList(context.get(), {}, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // The offset is the time cursor: 0 asks for the newest page, another value for requests older
    // than that time.
    pb::GetMessageRequestListResponse Requests(const std::string& uid, std::int64_t offset) {
        pb::GetMessageRequestListRequest request;
        request.set_offset_time(offset);
        auto context = LocalServerTesting::CallContext(Token(uid));
        pb::GetMessageRequestListResponse response;
        const auto status = chat->GetMessageRequestList(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // A template so that it serves the rows of talk_list and of request_list; it needs nothing of
    // them but room_id().
    template <class Entries>
    static std::vector<std::string> RoomsOf(const Entries& entries) {
        std::vector<std::string> rooms;
        for (const auto& entry : entries) rooms.push_back(entry.room_id());
        return rooms;
    }

    // Shared with the server, so that a test can move the time the running server sees.
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ChatService::Stub> chat;
};

// Each call gets a new context, since a gRPC client context serves one call only.
TEST_F(ChatTalkListTest, BothCallsNeedAValidToken) {
    auto anonymous = LocalServerTesting::CallContext();
    pb::GetTalkListResponse talks;
    EXPECT_EQ(chat->GetTalkList(anonymous.get(), {}, &talks).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    auto again = LocalServerTesting::CallContext();
    pb::GetMessageRequestListResponse requests;
    EXPECT_EQ(chat->GetMessageRequestList(again.get(), {}, &requests).error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

// By newest message: r2 at 5000, r1 and r4 at 3000, r5 at 10, and r3 without any.
TEST_F(ChatTalkListTest, TalksAreNewestFirstWithTiesInRoomOrderAndSilentRoomsLast) {
    const auto response = TalkList("ann");
    EXPECT_EQ(RoomsOf(response.talk_list()), (std::vector<std::string>{"r2", "r1", "r4", "r5", "r3"}))
        << "the rooms awaiting Ann's approval are requests, not talks";

    const auto& ben = response.talk_list(1);
    EXPECT_EQ(ben.profile().mid(), "mid-ben");
    EXPECT_EQ(ben.profile().name(), "Ben");
    EXPECT_EQ(ben.top_message().message_id(), "m13");
    EXPECT_EQ(ben.top_message().content().content(), "newest");
    EXPECT_EQ(ben.top_message().time(), 3000);
    // Of m11 at 1000, m12 at 2000 and m13 at 3000, only m13 is both Ben's and later than Ann's
    // read time of 1000.
    EXPECT_EQ(ben.unread_count(), 1) << "Ben's message at the read time is read; Ann's own never count";

    EXPECT_EQ(response.talk_list(0).unread_count(), 5) << "one listed and four seeded";
    // The only message in r4 is Ann's own request, so nothing there is unread for her.
    EXPECT_EQ(response.talk_list(2).unread_count(), 0);
    EXPECT_EQ(response.talk_list(2).profile().name(), "name of mid-dan") << "a person's card";
    EXPECT_EQ(response.talk_list(3).unread_count(), int32Max) << "the count stops at the int32 end";

    // A room where both sides still have to ask first is listed as a talk, with a profile but no
    // top message.
    const auto& silent = response.talk_list(4);
    EXPECT_FALSE(silent.has_top_message());
    EXPECT_EQ(silent.unread_count(), 0);
    EXPECT_EQ(silent.profile().mid(), "mid-pia");

    // The requests are counted apart from the talk rows; q-zz has no message and adds nothing to
    // the sum.
    EXPECT_TRUE(response.has_message_request());
    EXPECT_EQ(response.message_request_unread_count(), 100) << "23 listed and 77 seeded";
}

// Ben shares only r1 with Ann. The seed gives him no read time, so m12, the one message from Ann,
// counts as unread.
TEST_F(ChatTalkListTest, TheOtherSideSeesTheRoomsFromItsSide) {
    const auto ben = TalkList("ben");
    ASSERT_EQ(ben.talk_list_size(), 1);
    EXPECT_EQ(ben.talk_list(0).profile().mid(), "mid-ann");
    EXPECT_EQ(ben.talk_list(0).unread_count(), 1) << "Ben never read Ann's message";
    EXPECT_FALSE(ben.has_message_request());
    EXPECT_EQ(ben.message_request_unread_count(), 0);

    const auto eve = TalkList("eve");
    EXPECT_TRUE(eve.talk_list().empty());
    EXPECT_FALSE(eve.has_message_request());
}

TEST_F(ChatTalkListTest, RequestsComeInPagesByTheTimeOfTheirNewestMessage) {
    struct Page {
        std::int64_t offset;
        std::vector<std::string> rooms;
        bool hasNext;
    };
    // A page holds ten, and the cursor leaves out its own time: the first page ends with q-14 at
    // 1400, so offset 1400 goes on with q-13. Offset 400 leaves four rooms, fewer than a page,
    // hence no next one.
    const std::vector<Page> pages{
        {0, {"q-23", "q-22", "q-21", "q-20", "q-19", "q-18", "q-17", "q-16", "q-15", "q-14"}, true},
        {1400, {"q-13", "q-12", "q-11", "q-10", "q-09", "q-08", "q-07", "q-06", "q-05", "q-04"}, true},
        {400, {"q-03", "q-02", "q-01", "q-zz"}, false},
        // Between two rooms' times, and past the oldest: a room without a message is older than any.
        {1450, {"q-14", "q-13", "q-12", "q-11", "q-10", "q-09", "q-08", "q-07", "q-06", "q-05"}, true},
        {50, {"q-zz"}, false},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE("offset " + std::to_string(page.offset));
        const auto response = Requests("ann", page.offset);
        EXPECT_EQ(RoomsOf(response.request_list()), page.rooms);
        EXPECT_EQ(response.has_next(), page.hasNext);
    }

    // Kept in a variable because the reference below points into it and would dangle on a
    // temporary response.
    const auto first = Requests("ann", 0);
    const auto& newest = first.request_list(0);
    EXPECT_EQ(newest.profile().mid(), "p23");
    EXPECT_EQ(newest.top_message().content().content(), "please 23");
    EXPECT_EQ(newest.unread_count(), 1);
    // 600 is the time of q-06, which the cursor leaves out, so q-05 comes first.
    EXPECT_EQ(Requests("ann", 600).request_list(0).unread_count(), 78) << "q-05: one listed and 77 seeded";
    EXPECT_FALSE(Requests("ann", 50).request_list(0).has_top_message());

    EXPECT_TRUE(Requests("ben", 0).request_list().empty());
    EXPECT_FALSE(Requests("ben", 0).has_next());
}

// A second seed changes only what it names: the rooms stay, and the page shrinks from ten to three
// of the 24 requests.
TEST_F(ChatTalkListTest, TheSeedSetsTheRequestPage) {
    ApplySeedText(*server, R"({"limits": {"request_page": 3}})");
    const auto page = Requests("ann", 0);
    EXPECT_EQ(RoomsOf(page.request_list()), (std::vector<std::string>{"q-23", "q-22", "q-21"}));
    EXPECT_TRUE(page.has_next());
}

// The steps build on one another, so the expected orders and counts hold only in this sequence.
TEST_F(ChatTalkListTest, MessagesReadsAndApprovalsMoveTheRows) {
    auto& chats = server->chats();
    pb::MessageContent content;
    content.set_content("again");
    // The new message has to be later than Cat's at 5000 for r1 to move ahead of r2.
    clock->Advance(std::chrono::hours(1));
    chats.PeerMessage("mid-ben", "mid-ann", content);
    auto talks = TalkList("ann");
    EXPECT_EQ(RoomsOf(talks.talk_list()), (std::vector<std::string>{"r1", "r2", "r4", "r5", "r3"}));
    EXPECT_EQ(talks.talk_list(0).top_message().content().content(), "again");
    // Ann's read time is still 1000, so "again" adds to m13.
    EXPECT_EQ(talks.talk_list(0).unread_count(), 2);

    // Reading Cat's message reads the seeded ones too.
    chats.PeerRead("mid-ann", "mid-cat", "m21");
    EXPECT_EQ(TalkList("ann").talk_list(1).unread_count(), 0);

    // Answering a request turns it into a talk and takes its count off the requests.
    pb::ApproveMessagePermissionRequest approve;
    // The only message in this room is at 500, so as a talk it belongs between r4 at 3000 and r5
    // at 10.
    approve.set_target_mid("p05");
    auto context = LocalServerTesting::CallContext(Token("ann"));
    pb::UpdateMessagePermissionResponse answered;
    ASSERT_TRUE(chat->ApproveMessagePermission(context.get(), approve, &answered).ok());
    talks = TalkList("ann");
    EXPECT_EQ(RoomsOf(talks.talk_list()), (std::vector<std::string>{"r1", "r2", "r4", "q-05", "r5", "r3"}));
    // 100 less the 78 of q-05.
    EXPECT_EQ(talks.message_request_unread_count(), 22);
    EXPECT_EQ(Requests("ann", 600).request_list(0).room_id(), "q-04");
}

}  // namespace ChatTalkListTesting
