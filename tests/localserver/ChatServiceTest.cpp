// The local server's chat over a seeded world: joining rooms, the two message pages, the
// messaging permission and its answers, and the chat streams with their echoes, refusals,
// keep-alives on the server clock, and their ends (refused, dropped, too large, shut down).

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/ChatStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/chat.grpc.pb.h"
#include "proto/profile.grpc.pb.h"
#include "proto/user.grpc.pb.h"

namespace ChatServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Permission = pb::ChatMessagePermissionType_Enum;
using Response = pb::ChatStreamResponse;

// The two ends of what an offset can hold. The page tests use them because adding or subtracting
// even one there would overflow.
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Accounts "ann", "ben" (a fan of Ann's club) and "cat"; the person "mid-pia" without an account.
// Ann and Ben share the approved room "r-ab" with voice; Ben and Cat share "r-bc".
Json ChatSeed() {
    // The mid is derived from the uid, so "ann" becomes "mid-ann". The tests depend on this rule:
    // tokens and streams are opened by uid, while rooms, messages and permissions are addressed by
    // mid.
    auto account = [](const std::string& uid, const std::string& name, const std::string& online) {
        return Json{{"uid", uid},
                    {"signin",
                     {{"profile",
                       {{"mid", "mid-" + uid}, {"name", name}, {"thumbUrl", "https://t/" + uid}, {"online", online}}}}}};
    };
    // Taken out of the list below because Ben alone gets a further key. The club is named by its
    // owner's mid, so this puts Ben into Ann's club and not Ann into his.
    auto ben = account("ben", "Ben", "DAY_3");
    ben["fanclubs"] = {{"mid-ann", "JOINED"}};
    // In these braces a list becomes a JSON object when each of its elements is a pair starting
    // with a string, and an array otherwise, so a brace pair too many or too few changes the
    // seed's shape. The values serve later checks: Ben's last read of 2000 falls exactly on m2,
    // and "ÄRGER" is in capitals so that a lower-case text tests case folding beyond ASCII.
    return {{"accounts", {account("ann", "Ann", "HOUR_24"), ben, account("cat", "Cat", "OLINE")}},
            {"people", {{{"mid", "mid-pia"}, {"name", "Pia"}, {"thumb", "https://t/pia"}, {"online", "WEEK_2"}}}},
            {"ngwords", {"badword", "ÄRGER"}},
            {"chats",
             {{"rooms",
               {{{"id", "r-ab"},
                 {"members", {"mid-ann", "mid-ben"}},
                 {"voice", true},
                 {"voice_encrypt", "room-secret"},
                 {"last_read", {{"mid-ben", 2000}}},
                 {"messages",
                  {{{"id", "m1"}, {"from", "mid-ann"}, {"time", 1000}, {"content", "hello"}},
                   {{"id", "m2"}, {"from", "mid-ann"}, {"time", 2000}, {"type", "MSG_GIPHY"}, {"content", "https://g/1.gif"}},
                   {{"id", "m3"}, {"from", "mid-ann"}, {"time", 3000}, {"content", "later"}},
                   {{"id", "m4"}, {"from", "mid-ben"}, {"time", 4000}, {"content", "reply"}}}}},
                {{"id", "r-bc"}, {"members", {"mid-ben", "mid-cat"}}}}}}}};
}

// One chat stream of a caller, read on the test's thread.
struct ChatCall {
    // Declared before the stream so that it is destroyed after it, since the stream uses the
    // context for as long as it lives. A context can be neither copied nor moved, so calls are
    // handled through unique_ptr.
    grpc::ClientContext context;
    std::unique_ptr<grpc::ClientReaderWriter<pb::ChatStreamRequest, Response>> stream;

    // Blocks until a response comes or the stream ends. On an ended stream the check fails and an
    // empty response is returned, whose action case matches none that the tests expect.
    Response Next() {
        Response response;
        EXPECT_TRUE(stream->Read(&response)) << "the stream ended";
        return response;
    }
    // The stream's end: every response until it, then its status.
    grpc::Status End() {
        // Finish is due only once Read has returned false. Reading on also takes what is still
        // queued, so a test need not know how many echoes came before the end. Nothing here ends
        // the call: the server must do so, or the caller must have called WritesDone, or else this
        // waits for the deadline.
        Response ignored;
        while (stream->Read(&ignored)) {
        }
        return stream->Finish();
    }
    // A successful Write only means that the request was handed to the stream, not that the server
    // has handled it. Tests that need it handled wait for a response that follows from it.
    void Send(const pb::ChatStreamRequest& request) { EXPECT_TRUE(stream->Write(request)); }
    void Say(const std::string& to, const std::string& text,
             pb::ChatMessageType_Enum type = pb::ChatMessageType_Enum_MSG_TEXT) {
        // Nothing is read here. The echo or the refusal stays queued until Next takes it, so a
        // test must take the responses in the order they are sent.
        pb::ChatStreamRequest request;
        request.set_send_mid(to);
        request.mutable_new_message()->set_type(type);
        request.mutable_new_message()->set_content(text);
        Send(request);
    }
};

class ChatServiceTest : public ::testing::Test {
protected:
    // The seed goes in before the stubs exist, so no call can meet a half-filled world. The server
    // runs on the fixture's manual clock: its time moves only when a test moves it, which makes
    // message times and keep-alives exact.
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, ChatSeed().dump());
        const auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        chat = pb::ChatService::NewStub(channel);
        profile = pb::ProfileService::NewStub(channel);
    }
    // Runs after a test's own Shutdown as well, as in the shutdown test, so Shutdown has to bear a
    // second call.
    void TearDown() override { server->Shutdown(); }

    std::string Token(const std::string& uid) { return server->tokens().IssueToken(uid).token; }

    // Deadline and metadata must be set before ChatStream starts the call, as later changes have
    // no effect on it. The deadline is in real time and turns a stream that never ends into a
    // failed test instead of a hanging one. An empty uid sends no authorization header at all.
    std::unique_ptr<ChatCall> Open(const std::string& uid) {
        auto call = std::make_unique<ChatCall>();
        call->context.set_deadline(std::chrono::system_clock::now() + 20s);
        if (!uid.empty()) call->context.AddMetadata("authorization", "Bearer " + Token(uid));
        call->stream = chat->ChatStream(&call->context);
        return call;
    }
    // Polls in real time, because the server's threads do not follow the manual clock: 1000 rounds
    // of 5 ms give about 5 seconds. The condition is asked once more at the end, even after it
    // held, so it must have no side effects.
    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(5ms);
        return done();
    }
    // The count must match exactly and covers the streams of all callers. A stream left from an
    // earlier step would make the wait run out.
    bool WaitForOpen(std::size_t count) {
        return WaitFor([&] { return server->chats().OpenStreamCount() == count; });
    }
    // Waits until the store has nothing under way. Tests call it before they expect InFlight to be
    // 0 after a clock step, since a leftover delivery would look like a new one.
    bool WaitForQuiet() {
        return WaitFor([&] { return server->chats().InFlight() == 0; });
    }
    // Opens a stream per uid and waits until the server holds them all.
    std::vector<std::unique_ptr<ChatCall>> OpenAll(const std::vector<std::string>& uids) {
        // The calls come back in the order of the uids, so a uid given twice yields two separate
        // streams of one account. Without the wait, a notice sent right after opening could find
        // no stream to go to. The count is right only if no stream was open before.
        std::vector<std::unique_ptr<ChatCall>> calls;
        for (const auto& uid : uids) calls.push_back(Open(uid));
        EXPECT_TRUE(WaitForOpen(uids.size()));
        return calls;
    }

    // A room that is not found is told in the result of an OK answer, not by an error status, so
    // callers check both.
    pb::JoinRoomResponse Join(const std::string& uid, const pb::JoinRoomRequest& request,
                              grpc::StatusCode expected = grpc::StatusCode::OK) {
        auto context = LocalServerTesting::CallContext(Token(uid));
        pb::JoinRoomResponse response;
        EXPECT_EQ(chat->JoinRoom(context.get(), request, &response).error_code(), expected);
        return response;
    }
    pb::JoinRoomResponse JoinTarget(const std::string& uid, const std::string& target) {
        pb::JoinRoomRequest request;
        request.set_target_mid(target);
        return Join(uid, request);
    }
    // Both page calls share request and response types, and the flag picks which one is made. The
    // profile and the permissions can be asked for separately, but the tests always ask for both
    // or neither.
    pb::GetChatMessageListResponse Page(const std::string& uid, const std::string& target, std::int64_t offset,
                                        bool previous, bool withSettings = false) {
        pb::GetChatMessageListRequest request;
        request.set_target_mid(target);
        request.set_offset_time(offset);
        request.set_require_profile(withSettings);
        request.set_require_permissions(withSettings);
        auto context = LocalServerTesting::CallContext(Token(uid));
        pb::GetChatMessageListResponse response;
        const auto status = previous ? chat->GetPreviousMessageList(context.get(), request, &response)
                                     : chat->GetLatestMessageList(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Approving and rejecting take different request types but give the same response, so only the
    // request is built per branch. An answer that finds nothing to do is still an OK call with the
    // result NONE.
    pb::UpdateMessagePermissionResponse::Result Answer(const std::string& uid, const std::string& target, bool approve) {
        auto context = LocalServerTesting::CallContext(Token(uid));
        pb::UpdateMessagePermissionResponse response;
        grpc::Status status;
        if (approve) {
            pb::ApproveMessagePermissionRequest request;
            request.set_target_mid(target);
            status = chat->ApproveMessagePermission(context.get(), request, &response);
        } else {
            pb::RejectMessagePermissionRequest request;
            request.set_target_mid(target);
            status = chat->RejectMessagePermission(context.get(), request, &response);
        }
        EXPECT_TRUE(status.ok());
        return response.result();
    }
    // Gives the permission that the first mid holds; the second only serves to find the room. Each
    // member has a permission of its own, so swapping the arguments can give another value.
    // Without a room the answer is NONE.
    Permission PermissionOf(const std::string& mid, const std::string& other) {
        const auto room = server->chats().RoomOf(mid, other);
        return room ? room->permission.at(mid) : pb::ChatMessagePermissionType_Enum_NONE;
    }
    std::vector<std::string> IdsOf(const pb::GetChatMessageListResponse& page) {
        std::vector<std::string> ids;
        for (const auto& message : page.message_info_list()) ids.push_back(message.message_id());
        return ids;
    }

    // From now on the listener's events are kept in `events`.
    void RecordEvents() {
        // Set this before opening the streams that matter, or their Open events are missed. Events
        // can arrive while the test's own thread is reading the list, so both sides take the lock.
        server->chats().SetStreamListener([this](const ChatStore::StreamEvent& event) {
            std::lock_guard lock(eventsMutex);
            events.push_back(event);
        });
    }
    std::vector<ChatStore::StreamEvent> Events(std::size_t atLeast) {
        // The lock is taken inside the condition and released between polls, or the listener could
        // never add an event. When the wait runs out, whatever has come is returned, so tests
        // check the size again. The result is a copy that later events cannot change.
        WaitFor([&] {
            std::lock_guard lock(eventsMutex);
            return events.size() >= atLeast;
        });
        std::lock_guard lock(eventsMutex);
        return events;
    }

    // The mutex and the list stand before the server because members are destroyed in reverse
    // order: a stream that closes while the server goes down can still report to the listener,
    // which uses both.
    std::mutex eventsMutex;
    std::vector<ChatStore::StreamEvent> events;
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ChatService::Stub> chat;
    std::unique_ptr<pb::ProfileService::Stub> profile;
};

TEST_F(ChatServiceTest, EveryCallNeedsAValidToken) {
    // A client context serves one call only, so each call gets a fresh one. The temporary lives
    // until the end of the full expression, which is long enough for a blocking call.
    auto anonymous = [] { return LocalServerTesting::CallContext(); };
    pb::JoinRoomResponse joined;
    EXPECT_EQ(chat->JoinRoom(anonymous().get(), {}, &joined).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    pb::GetChatMessageListResponse page;
    EXPECT_EQ(chat->GetLatestMessageList(anonymous().get(), {}, &page).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(chat->GetPreviousMessageList(anonymous().get(), {}, &page).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    pb::UpdateMessagePermissionResponse answered;
    EXPECT_EQ(chat->ApproveMessagePermission(anonymous().get(), {}, &answered).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(chat->RejectMessagePermission(anonymous().get(), {}, &answered).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    pb::GetLoginStatusResponse status;
    EXPECT_EQ(profile->GetLoginStatus(anonymous().get(), {}, &status).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    // The token lives for one second of server time. Moving the manual clock by two makes it
    // expire without any real waiting.
    auto expired = LocalServerTesting::CallContext(server->tokens().IssueToken("ann", 1s).token);
    clock->Advance(2s);
    EXPECT_EQ(chat->JoinRoom(expired.get(), {}, &joined).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    RecordEvents();
    // Opening a stream gives no status by itself. The refusal shows only when the stream is read
    // to its end.
    auto stream = Open("");
    EXPECT_EQ(stream->End().error_code(), grpc::StatusCode::UNAUTHENTICATED);
    // The caller can learn its status before the Close event is recorded, so the events are waited
    // for and not read at once.
    const auto events = Events(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ChatStore::StreamEvent::Kind::Open);
    EXPECT_EQ(events[0].mid, "") << "a refused caller is nobody";
    EXPECT_EQ(events[1].kind, ChatStore::StreamEvent::Kind::Close);
    EXPECT_EQ(server->chats().OpenStreamCount(), 0u);
}

struct JoinCase {
    const char* name;
    const char* uid;
    const char* roomId;  // null: by target
    const char* target;
    bool found;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in Test as a second base class.
class ChatJoinTest : public ChatServiceTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ChatJoinTest, FindsTheCallersRoomOnly) {
    const auto& c = GetParam();
    pb::JoinRoomRequest request;
    // A null pointer leaves the field untouched, while the EmptyTarget case sets it to an empty
    // text. Both must end in NOT_FOUND_ROOM.
    if (c.roomId) request.set_room_id(c.roomId);
    if (c.target) request.set_target_mid(c.target);
    const auto response = Join(c.uid, request);
    if (!c.found) {
        EXPECT_EQ(response.result(), pb::JoinRoomResponse::NOT_FOUND_ROOM);
        EXPECT_EQ(response.member_list_size(), 0);
        return;
    }
    EXPECT_EQ(response.result(), pb::JoinRoomResponse::SUCCESS);
    // The members come in the same order whoever asks: Ann is first for Ben too. She has no last
    // read in the seed and so gets 0.
    ASSERT_EQ(response.member_list_size(), 2);
    EXPECT_EQ(response.member_list(0).mid(), "mid-ann");
    EXPECT_EQ(response.member_list(0).last_read_time(), 0);
    EXPECT_EQ(response.member_list(1).mid(), "mid-ben");
    EXPECT_EQ(response.member_list(1).last_read_time(), 2000);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ChatJoinTest,
    ::testing::Values(JoinCase{"ById", "ann", "r-ab", nullptr, true},
                      JoinCase{"ByIdOfThePartner", "ben", "r-ab", nullptr, true},
                      JoinCase{"ByTargetOfTheExistingRoom", "ben", nullptr, "mid-ann", true},
                      JoinCase{"UnknownId", "ann", "r-none", nullptr, false},
                      JoinCase{"IdOfAnotherPairsRoom", "ann", "r-bc", nullptr, false},
                      JoinCase{"OwnMid", "ann", nullptr, "mid-ann", false},
                      JoinCase{"MidNobodyHas", "ann", nullptr, "mid-nobody", false},
                      JoinCase{"EmptyTarget", "ann", nullptr, "", false},
                      JoinCase{"NoId", "ann", nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatServiceTest, JoiningSomeoneWithoutARoomMakesOneWhereBothMustAskFirst) {
    // Cat has an account and Pia is only a listed person. Both can be joined, which sets them
    // apart from "mid-nobody" in the join cases.
    for (const auto& target : {"mid-cat", "mid-pia"}) {
        const auto response = JoinTarget("ann", target);
        EXPECT_EQ(response.result(), pb::JoinRoomResponse::SUCCESS) << target;
        ASSERT_EQ(response.member_list_size(), 2) << target;
        const auto room = server->chats().RoomOf("mid-ann", target);
        ASSERT_TRUE(room) << target;
        EXPECT_EQ(room->permission.at("mid-ann"), pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST);
        EXPECT_EQ(room->permission.at(target), pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST);
        EXPECT_FALSE(room->voice);
        EXPECT_FALSE(room->voiceEncrypt.empty()) << "every room has a voice password";
        // Joining again, from either side, finds the same room.
        pb::JoinRoomRequest byId;
        byId.set_room_id(room->id);
        EXPECT_EQ(Join("ann", byId).result(), pb::JoinRoomResponse::SUCCESS);
        EXPECT_EQ(JoinTarget("ann", target).result(), pb::JoinRoomResponse::SUCCESS);
        EXPECT_EQ(server->chats().RoomOf("mid-ann", target)->id, room->id);
    }
    // Guards against one room being handed out for both partners, which the checks inside the loop
    // would not notice.
    EXPECT_NE(server->chats().RoomOf("mid-ann", "mid-cat")->id, server->chats().RoomOf("mid-ann", "mid-pia")->id);
}

// Seventy messages one second apart from t = 1 s: pages at and around their times and at the
// int64 ends.
class ChatPageTest : public ChatServiceTest {
protected:
    // The base set-up comes first because it makes the server the room is added to. Message i has
    // the time i * 1000, so l51 is at 51'000 and an offset can be read as a message number. Cat
    // and Pia share no seeded room, which leaves this as their only one.
    void SetUp() override {
        ChatServiceTest::SetUp();
        ChatStore::Room room;
        room.id = "r-long";
        room.members = {"mid-cat", "mid-pia"};
        for (int i = 1; i <= 70; ++i)
            room.messages.push_back({"l" + std::to_string(i), i % 2 ? "mid-cat" : "mid-pia", i * 1000LL,
                                     pb::ChatMessageType_Enum_MSG_TEXT, "text " + std::to_string(i)});
        server->chats().AddRoom(room);
    }
    // The ids l<first>..l<last>.
    static std::vector<std::string> Run(int first, int last) {
        std::vector<std::string> ids;
        for (int i = first; i <= last; ++i) ids.push_back("l" + std::to_string(i));
        return ids;
    }
};

TEST_F(ChatPageTest, PreviousPagesHoldTheTwentyNewestOlderThanTheOffset) {
    struct Case {
        std::int64_t offset;
        std::vector<std::string> ids;
        bool hasNext;
    };
    // Both 0 and NewestOffsetTime ask for the newest page, but -1 is a plain time before all
    // messages. At 51'001 the messages l1 to l51 are older, so the newest twenty are l32 to l51
    // and more remain. At 21'000 exactly l1 to l20 are older: the page is full, yet has_next must
    // be false.
    const Case cases[] = {
        {0, Run(51, 70), true},
        {ChatStore::NewestOffsetTime, Run(51, 70), true},
        {int64Max, Run(51, 70), true},
        {51'000, Run(31, 50), true},  // a message at the offset is not older than it
        {51'001, Run(32, 51), true},
        {21'000, Run(1, 20), false},  // exactly the last twenty
        {21'001, Run(2, 21), true},
        {5'000, Run(1, 4), false},
        {1'000, {}, false},
        {-1, {}, false},
        {int64Min, {}, false},
    };
    for (const auto& c : cases) {
        const auto page = Page("cat", "mid-pia", c.offset, true);
        EXPECT_EQ(IdsOf(page), c.ids) << "offset " << c.offset;
        EXPECT_EQ(page.has_next(), c.hasNext) << "offset " << c.offset;
    }
    // Walking back by the oldest time of each page reaches every message once.
    std::vector<std::string> walked;
    // The pages are l51 to l70, l31 to l50, l11 to l30 and l1 to l10, after which has_next is
    // false. Since a page excludes its offset, passing on its oldest time repeats nothing. The
    // limit of ten rounds only keeps a has_next that never turns false from looping forever.
    std::int64_t offset = ChatStore::NewestOffsetTime;
    for (int pages = 0; pages < 10; ++pages) {
        const auto page = Page("cat", "mid-pia", offset, true);
        auto ids = IdsOf(page);
        // Each page runs from old to new but is older than what was already read, so it goes to
        // the front.
        walked.insert(walked.begin(), ids.begin(), ids.end());
        if (!page.has_next()) break;
        offset = page.message_info_list(0).time();
    }
    EXPECT_EQ(walked, Run(1, 70));
}

TEST_F(ChatPageTest, LatestPagesHoldEveryMessageAtOrAfterTheOffset) {
    struct Case {
        std::int64_t offset;
        std::vector<std::string> ids;
    };
    // Here the offset itself is included: 70'000 still gives l70, while 70'001 gives nothing.
    // There is no limit of twenty either, as 30'000 gives the 41 messages l30 to l70.
    // NewestOffsetTime leaves nothing out in this call, unlike in the previous pages, where it
    // selects the newest.
    const Case cases[] = {
        {70'000, Run(70, 70)},  // the newest cached one comes again
        {69'999, Run(70, 70)},
        {70'001, {}},
        {30'000, Run(30, 70)},
        {0, Run(1, 70)},
        {ChatStore::NewestOffsetTime, Run(1, 70)},
        {int64Min, Run(1, 70)},
        {int64Max, {}},
    };
    for (const auto& c : cases) {
        const auto mine = Page("cat", "mid-pia", c.offset, false);
        EXPECT_EQ(IdsOf(mine), c.ids) << "offset " << c.offset;
        // Since the whole rest comes in one answer, there is never a next page to announce.
        EXPECT_FALSE(mine.has_next());
    }
}

TEST_F(ChatServiceTest, PagesTellReadBySeedLastReadAndCarryTheCardAndSettingsWhenAsked) {
    const auto page = Page("ann", "mid-ben", 0, true, true);
    ASSERT_EQ(page.message_info_list_size(), 4);
    // Ben read up to 2000; Ann has read nothing of Ben's.
    const bool read[] = {true, true, false, false};
    // A message counts as read when its time is not after the last read of the member who did not
    // write it. So m2, at exactly 2000, is read, m3 at 3000 is not, and Ben's m4 is measured
    // against Ann's last read of 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page.message_info_list(i).read(), read[i]) << i;
    EXPECT_EQ(page.message_info_list(1).content().type(), pb::ChatMessageType_Enum_MSG_GIPHY);
    EXPECT_EQ(page.message_info_list(1).content().content(), "https://g/1.gif");
    EXPECT_EQ(page.message_info_list(3).from_mid(), "mid-ben");
    EXPECT_EQ(page.profile().mid(), "mid-ben");
    EXPECT_EQ(page.profile().name(), "Ben");
    EXPECT_EQ(page.profile().thumb_url(), "https://t/ben");
    EXPECT_TRUE(page.profile().fan_of_self()) << "Ben is in Ann's fan club";
    EXPECT_EQ(page.permissions().message_permission(), pb::ChatMessagePermissionType_Enum_APPROVED);
    EXPECT_TRUE(page.permissions().is_enabled_voice());
    EXPECT_EQ(page.voice_encrypt(), "room-secret");

    // The card shows the partner and not the caller, and fan_of_self is seen from the caller's
    // side. The same seeded membership is therefore true for Ann and false for Ben.
    const auto seenByBen = Page("ben", "mid-ann", 0, true, true);
    EXPECT_EQ(seenByBen.profile().name(), "Ann");
    EXPECT_FALSE(seenByBen.profile().fan_of_self()) << "Ann is in no club of Ben's";

    const auto bare = Page("ann", "mid-ben", 0, true, false);
    EXPECT_FALSE(bare.has_profile());
    EXPECT_FALSE(bare.has_permissions());
    EXPECT_EQ(bare.voice_encrypt(), "") << "the password goes only with the room's settings";

    // Joining first makes the room, so the settings checked below are those of a new room:
    // permission still to be asked for, and no voice. Pia's picture is seeded under another key
    // than an account's, but arrives in the same field.
    JoinTarget("ann", "mid-pia");
    const auto person = Page("ann", "mid-pia", 0, true, true);
    EXPECT_EQ(person.profile().name(), "Pia");
    EXPECT_EQ(person.profile().thumb_url(), "https://t/pia");
    EXPECT_EQ(person.permissions().message_permission(), pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST);
    EXPECT_FALSE(person.permissions().is_enabled_voice());
}

TEST_F(ChatServiceTest, LoginStatusIsTheAccountsElseThePersonsElseOther) {
    // One case per source: two accounts, then a person without an account, then a mid that is in
    // neither list and falls back to OTHER.
    const std::pair<const char*, pb::LoginStatus_Enum> cases[] = {
        {"mid-ann", pb::LoginStatus_Enum_HOUR_24},
        {"mid-cat", pb::LoginStatus_Enum_OLINE},
        {"mid-pia", pb::LoginStatus_Enum_WEEK_2},
        {"mid-nobody", pb::LoginStatus_Enum_OTHER},
    };
    for (const auto& [mid, expected] : cases) {
        pb::GetLoginStatusRequest request;
        request.set_mid(mid);
        pb::GetLoginStatusResponse response;
        auto context = LocalServerTesting::CallContext(Token("ben"));
        ASSERT_TRUE(profile->GetLoginStatus(context.get(), request, &response).ok());
        EXPECT_EQ(response.login_status(), expected) << mid;
    }
}

TEST_F(ChatServiceTest, AMessageIsStoredEchoedToEveryStreamOfTheSenderAndForwardedToThePartners) {
    // Far later than the seeded times, so the new message sorts behind m4 and its time can only
    // have come from the server clock.
    clock->SetUnixMilliseconds(5'000'000);
    auto calls = OpenAll({"ann", "ann", "ben", "cat"});
    auto &annFirst = *calls[0], &annSecond = *calls[1], &ben = *calls[2], &cat = *calls[3];
    annFirst.Say("mid-ben", "hi Ben");
    pb::MessageInfo sent;
    // The sending stream must stay first in this list: its copy fills the message that the ids of
    // the other two are compared with.
    for (auto* call : {&annFirst, &annSecond, &ben}) {
        const auto response = call->Next();
        ASSERT_EQ(response.action_case(), Response::kNewMessage);
        EXPECT_EQ(response.new_message().from_mid(), "mid-ann");
        EXPECT_EQ(response.new_message().content().content(), "hi Ben");
        EXPECT_EQ(response.new_message().time(), 5'000'000);
        EXPECT_FALSE(response.new_message().read());
        if (call == &annFirst) sent = response.new_message();
        EXPECT_EQ(response.new_message().message_id(), sent.message_id());
    }
    EXPECT_FALSE(sent.message_id().empty());
    // A new id must not repeat a seeded one, and m4 is the last in this room.
    EXPECT_NE(sent.message_id(), "m4");

    clock->Advance(1s);
    ben.Say("mid-ann", "hi Ann", pb::ChatMessageType_Enum_MSG_VOICE);
    for (auto* call : {&ben, &annFirst, &annSecond}) {
        const auto response = call->Next();
        ASSERT_EQ(response.action_case(), Response::kNewMessage);
        EXPECT_EQ(response.new_message().from_mid(), "mid-ben");
        EXPECT_EQ(response.new_message().content().type(), pb::ChatMessageType_Enum_MSG_VOICE);
    }
    // Latest pages include their offset, so starting at the first message's time gives exactly the
    // two new ones and none of the four seeded. The second was written one second later, at
    // 5'001'000.
    const auto page = Page("ann", "mid-ben", sent.time(), false);
    ASSERT_EQ(page.message_info_list_size(), 2);
    EXPECT_EQ(page.message_info_list(0).message_id(), sent.message_id());
    EXPECT_EQ(page.message_info_list(1).time(), 5'001'000);

    // Cat, who shares no room with Ann, got nothing of it: her first response is Ben's typing.
    server->chats().PeerTyping("mid-ben", "mid-cat");
    // A stream delivers in order, so anything that had wrongly reached Cat would come before this
    // typing notice. The tests below use the same trick in place of waiting for a silence.
    EXPECT_EQ(cat.Next().action_case(), Response::kTyping);
}

TEST_F(ChatServiceTest, RefusedMessagesGetASendErrorOnTheSendingStreamOnlyAndAreNotStored) {
    auto calls = OpenAll({"ann", "ann", "ben", "cat"});
    auto &ann = *calls[0], &annOther = *calls[1], &ben = *calls[2];
    // The seeded room of Ann and Ben has voice, so refusing a voice message needs a room without
    // it. It is added straight to the store after the streams are open.
    server->chats().AddRoom({"r-cat-voice", {"mid-cat", "mid-pia"}, {}, false, "", {}, {}, {}});
    struct Case {
        const char* name;
        ChatCall* from;
        const char* to;
        const char* text;
        pb::ChatMessageType_Enum type;
        pb::ChatStreamResponse_SendError_ErrorType error;
    };
    const auto ng = pb::ChatStreamResponse_SendError_ErrorType_NGWORD;
    const auto failed = pb::ChatStreamResponse_SendError_ErrorType_FAILED;
    const auto text = pb::ChatMessageType_Enum_MSG_TEXT;
    // Each case breaks one rule. Banned words answer NGWORD, the other reasons FAILED. The seed
    // has "badword" and "ÄRGER", so "BadWord" and "so ärger" match only if case is ignored, for
    // the umlaut too.
    const Case cases[] = {
        {"banned word", &ann, "mid-ben", "a badword here", text, ng},
        {"banned word in other case", &ann, "mid-ben", "BadWord", text, ng},
        {"banned word in other case beyond ASCII", &ann, "mid-ben", "so ärger", text, ng},
        {"no shared room", &ann, "mid-cat", "hi", text, failed},
        {"to oneself", &ann, "mid-ann", "hi", text, failed},
        {"empty text", &ann, "mid-ben", "", text, failed},
        {"unknown type", &ann, "mid-ben", "hi", static_cast<pb::ChatMessageType_Enum>(7), failed},
        {"voice where the room has none", calls[3].get(), "mid-pia", "https://v/1.zip", pb::ChatMessageType_Enum_MSG_VOICE,
         failed},
    };
    for (const auto& c : cases) {
        // Each response is taken before the next case is sent, so a message that is wrongly
        // accepted shows up under its own case name.
        c.from->Say(c.to, c.text, c.type);
        const auto response = c.from->Next();
        ASSERT_EQ(response.action_case(), Response::kSendError) << c.name;
        EXPECT_EQ(response.send_error().error_type(), c.error) << c.name;
    }
    // A banned word in an address is no text.
    ann.Say("mid-ben", "https://g/badword.gif", pb::ChatMessageType_Enum_MSG_GIPHY);
    // The word check applies to the text type. For a GIF the content is an address, and the same
    // letters pass.
    EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
    // Nothing of the refused reached Ann's other stream or Ben: their first message is the GIF.
    for (auto* call : {&annOther, &ben}) {
        const auto response = call->Next();
        ASSERT_EQ(response.action_case(), Response::kNewMessage);
        EXPECT_EQ(response.new_message().content().content(), "https://g/badword.gif");
    }
    // Four seeded messages and the GIF make five, so none of the refused ones was stored.
    EXPECT_EQ(Page("ann", "mid-ben", 0, false).message_info_list_size(), 5);
}

TEST_F(ChatServiceTest, TheNextMessageCanBeRefusedWithAGivenError) {
    auto calls = OpenAll({"ann", "ben"});
    auto &ann = *calls[0], &ben = *calls[1];
    // Of all that follows, three messages are stored: "again" once in each round and "from ben".
    // The final count is therefore this one plus three.
    const int stored = Page("ann", "mid-ben", 0, false).message_info_list_size();
    const auto failed = pb::ChatStreamResponse_SendError_ErrorType_FAILED;
    const auto ng = pb::ChatStreamResponse_SendError_ErrorType_NGWORD;
    for (const auto error : {failed, ng}) {
        // A second refusal replaces the first and is not queued behind it. In the first round
        // FAILED wins over NGWORD, and "again" then passes, which it would not if the first
        // refusal were still waiting.
        server->chats().RefuseNextMessage(ng);
        server->chats().RefuseNextMessage(error);  // the later one holds
        ann.Say("mid-ben", "fine words");
        const auto refused = ann.Next();
        ASSERT_EQ(refused.action_case(), Response::kSendError);
        EXPECT_EQ(refused.send_error().error_type(), error);
        // Only the next one: the one after it goes through.
        ann.Say("mid-ben", "again");
        EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
        // Ben's next response is "again", so he was told nothing of the refused "fine words".
        EXPECT_EQ(ben.Next().new_message().content().content(), "again");
    }
    // A partner's message sent by the hub is no stream's, and leaves the refusal for the next.
    server->chats().RefuseNextMessage(failed);
    pb::MessageContent content;
    content.set_type(pb::ChatMessageType_Enum_MSG_TEXT);
    content.set_content("from ben");
    // Sent from the store and not over a stream. It must neither use up the refusal set just
    // before nor be stopped by it, so Ann's own next message is the one refused.
    server->chats().PeerMessage("mid-ben", "mid-ann", content);
    EXPECT_EQ(ann.Next().new_message().content().content(), "from ben");
    ann.Say("mid-ben", "refused");
    EXPECT_EQ(ann.Next().action_case(), Response::kSendError);
    // The refused were not stored.
    EXPECT_EQ(Page("ann", "mid-ben", 0, false).message_info_list_size(), stored + 3);
}

TEST_F(ChatServiceTest, AskingApprovingAndRejectingMoveThePermissionsOfBothMembers) {
    // A room made by joining starts with both members at REQUIRE_REQUEST, whereas the seeded rooms
    // are approved from the start and would show none of these steps.
    JoinTarget("ann", "mid-cat");
    auto calls = OpenAll({"ann", "cat"});
    auto &ann = *calls[0], &cat = *calls[1];
    // The pair (Ann, Cat) goes through these states: both REQUIRE_REQUEST; Ann writes, giving
    // REQUEST_PENDING and APPROVE_PENDING; Cat rejects and is back at REQUIRE_REQUEST while Ann
    // stays pending; Cat writes, giving APPROVE_PENDING and REQUEST_PENDING; Ann writes and both
    // are APPROVED.
    const auto requireRequest = pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST;
    const auto requestPending = pb::ChatMessagePermissionType_Enum_REQUEST_PENDING;
    const auto approvePending = pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
    const auto approved = pb::ChatMessagePermissionType_Enum_APPROVED;
    const auto none = pb::UpdateMessagePermissionResponse::NONE;
    const auto success = pb::UpdateMessagePermissionResponse::SUCCESS;

    // Nobody has asked yet: there is nothing to answer.
    EXPECT_EQ(Answer("cat", "mid-ann", true), none);
    EXPECT_EQ(Answer("cat", "mid-ann", false), none);
    // A banned first message asks nothing.
    ann.Say("mid-cat", "badword");
    EXPECT_EQ(ann.Next().action_case(), Response::kSendError);
    // The word check has to come before the permission step. Otherwise Ann would now be waiting
    // for an answer to a message that Cat never got.
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), requireRequest);

    ann.Say("mid-cat", "may I?");
    EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
    EXPECT_EQ(cat.Next().new_message().content().content(), "may I?");
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), requestPending);
    EXPECT_EQ(PermissionOf("mid-cat", "mid-ann"), approvePending);
    // The page reports the caller's own permission, not the partner's. That is how Cat's side
    // learns that there is a request to answer.
    EXPECT_EQ(Page("cat", "mid-ann", 0, true, true).permissions().message_permission(), approvePending);

    // One request until it is answered; the asker cannot answer it.
    ann.Say("mid-cat", "hello?");
    const auto second = ann.Next();
    ASSERT_EQ(second.action_case(), Response::kSendError);
    EXPECT_EQ(second.send_error().error_type(), pb::ChatStreamResponse_SendError_ErrorType_FAILED);
    // Only the member at APPROVE_PENDING has something to answer. Ann is at REQUEST_PENDING, so
    // her approval changes nothing and she cannot let herself in.
    EXPECT_EQ(Answer("ann", "mid-cat", true), none);
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), requestPending);

    // Rejected: Cat must ask in turn, Ann still waits.
    EXPECT_EQ(Answer("cat", "mid-ann", false), success);
    EXPECT_EQ(PermissionOf("mid-cat", "mid-ann"), requireRequest);
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), requestPending);
    // The first rejection took Cat out of APPROVE_PENDING, so a second one finds no request.
    EXPECT_EQ(Answer("cat", "mid-ann", false), none);
    cat.Say("mid-ann", "I ask instead");
    // Cat may write although Ann's own request is still pending: what counts is the writer's
    // permission. Her message turns the roles around.
    EXPECT_EQ(cat.Next().action_case(), Response::kNewMessage);
    EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
    EXPECT_EQ(PermissionOf("mid-cat", "mid-ann"), requestPending);
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), approvePending);

    // Ann answers by writing: both may write freely.
    ann.Say("mid-cat", "gladly");
    EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
    EXPECT_EQ(cat.Next().action_case(), Response::kNewMessage);
    // A message from the member who is asked counts as an approval and moves both sides at once,
    // without any call to Approve.
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), approved);
    EXPECT_EQ(PermissionOf("mid-cat", "mid-ann"), approved);
    EXPECT_EQ(Answer("ann", "mid-cat", true), success) << "approving what is approved changes nothing";
    EXPECT_EQ(Answer("ann", "mid-cat", false), none) << "an approved room has no request to reject";
    EXPECT_EQ(PermissionOf("mid-ann", "mid-cat"), approved);

    // Approving by the call.
    JoinTarget("ben", "mid-pia");
    // Pia has no account to open a stream with, so her message is put in through the store. It
    // moves the permissions just as a message sent over a stream does.
    server->chats().PeerMessage("mid-pia", "mid-ben", [] {
        pb::MessageContent content;
        content.set_content("hi Ben");
        return content;
    }());
    EXPECT_EQ(PermissionOf("mid-ben", "mid-pia"), approvePending);
    EXPECT_EQ(Answer("ben", "mid-pia", true), success);
    EXPECT_EQ(PermissionOf("mid-ben", "mid-pia"), approved);
    // Approving changes the asker's side too. If only Ben's moved, Pia would stay pending and
    // could not write.
    EXPECT_EQ(PermissionOf("mid-pia", "mid-ben"), approved);
    EXPECT_EQ(Answer("ben", "mid-nobody", true), none) << "no room, no request";
}

TEST_F(ChatServiceTest, TypingNoticesAndReadMarksGoToThePartnerAndAReadMarkMovesTheReadersLastRead) {
    clock->SetUnixMilliseconds(9'000'000);
    auto calls = OpenAll({"ann", "ben"});
    auto &ann = *calls[0], &ben = *calls[1];
    pb::ChatStreamRequest typing;
    typing.set_send_mid("mid-ben");
    typing.mutable_typing()->set_typing(true);
    // A false sender on purpose. The server must fill in the caller's mid from the token, or
    // anyone could type in another's name.
    typing.mutable_typing()->set_from_mid("mid-someone-else");
    ann.Send(typing);
    const auto notice = ben.Next();
    ASSERT_EQ(notice.action_case(), Response::kTyping);
    EXPECT_TRUE(notice.typing().typing());
    EXPECT_EQ(notice.typing().from_mid(), "mid-ann") << "the sender is the caller, whatever it claims";
    EXPECT_EQ(notice.typing().time(), 9'000'000);

    // Ben reads Ann's m3: Ann learns of it, and m3 reads as read in every page from now on.
    pb::ChatStreamRequest read;
    read.set_send_mid("mid-ann");
    read.set_read_message_id("m3");
    ben.Send(read);
    const auto mark = ann.Next();
    ASSERT_EQ(mark.action_case(), Response::kReadMessage);
    EXPECT_EQ(mark.read_message().message_id(), "m3");
    EXPECT_EQ(mark.read_message().from_mid(), "mid-ben");
    // What is kept is the time of the message read, not its id: m3 is at 3000. The page below
    // starts at 3000, so its first message is m3.
    EXPECT_EQ(server->chats().RoomOf("mid-ann", "mid-ben")->lastRead.at("mid-ben"), 3000);
    EXPECT_TRUE(Page("ann", "mid-ben", 3000, false).message_info_list(0).read());

    // An older mark does not move it back; a mark of one's own message or an unknown one is none.
    for (const auto* id : {"m1", "m4", "m-none"}) {
        read.set_read_message_id(id);
        ben.Send(read);
    }
    typing.set_send_mid("mid-ann");
    ben.Send(typing);
    const auto next = ann.Next();
    ASSERT_EQ(next.action_case(), Response::kReadMessage);
    // The older mark is still passed on to Ann, although it does not change what is stored.
    EXPECT_EQ(next.read_message().message_id(), "m1");
    EXPECT_EQ(ann.Next().action_case(), Response::kTyping) << "m4 and m-none were not told";
    // The last read only moves forward: after a mark for m1 at 1000 it stays at 3000. Otherwise m3
    // would turn unread again.
    EXPECT_EQ(server->chats().RoomOf("mid-ann", "mid-ben")->lastRead.at("mid-ben"), 3000);

    // Ben sees none of his own notices.
    server->chats().PeerRead("mid-ann", "mid-ben", "m4");
    // The first response on Ben's stream since the typing notice. His own marks and his own notice
    // would have come before it had they been echoed to him.
    const auto toBen = ben.Next();
    ASSERT_EQ(toBen.action_case(), Response::kReadMessage);
    EXPECT_EQ(toBen.read_message().message_id(), "m4");
    // m4 is Ben's message, so Ann's mark is valid and moves her last read from nothing to 4000,
    // leaving Ben's alone.
    EXPECT_EQ(server->chats().RoomOf("mid-ann", "mid-ben")->lastRead.at("mid-ann"), 4000);
}

TEST_F(ChatServiceTest, EachOpenStreamGetsAKeepAliveEveryThirtySecondsOfServerTime) {
    auto calls = OpenAll({"ann"});
    auto& ann = *calls[0];
    auto& chats = server->chats();
    // InFlight is read right after each step of the clock, with no wait. The store must therefore
    // count a due keep-alive before Advance returns, or a 0 here would prove nothing. One
    // millisecond short of thirty seconds, none may be due.
    clock->Advance(29'999ms);
    EXPECT_EQ(chats.InFlight(), 0u) << "none is due yet";
    clock->Advance(1ms);
    EXPECT_GE(chats.InFlight(), 1u) << "one is due";
    EXPECT_TRUE(ann.Next().server_keep_alive());
    // The keep-alive just read may still be counted as under way for a moment. Without this wait
    // the next check for 0 could fail by chance.
    EXPECT_TRUE(WaitForQuiet());
    clock->Advance(29'999ms);
    EXPECT_EQ(chats.InFlight(), 0u) << "counted from the last one";
    clock->Advance(1ms);
    EXPECT_TRUE(ann.Next().server_keep_alive());

    // Switched off, none goes however long the silence; on again, the count starts anew.
    EXPECT_TRUE(WaitForQuiet());
    chats.SetKeepAlive(false);
    // Ten times the interval. The typing notice that follows must be the first response, which
    // shows that no keep-alive was sent or held back in the meantime.
    clock->Advance(5min);
    EXPECT_EQ(chats.InFlight(), 0u);
    chats.PeerTyping("mid-ben", "mid-ann");
    EXPECT_EQ(ann.Next().action_case(), Response::kTyping);
    EXPECT_TRUE(WaitForQuiet());
    // The five silent minutes must not count. If they did, a keep-alive would be due at once and
    // the check for 0 after 29'999 ms would fail.
    chats.SetKeepAlive(true);
    clock->Advance(29'999ms);
    EXPECT_EQ(chats.InFlight(), 0u);
    clock->Advance(1ms);
    EXPECT_TRUE(ann.Next().server_keep_alive());

    // A clock set back past the last one sends one at once and counts from there.
    EXPECT_TRUE(WaitForQuiet());
    // With the clock an hour back, the last keep-alive lies in the future. Simply waiting for
    // thirty seconds to pass since then would leave the stream silent for an hour and thirty
    // seconds of server time. So one goes at once, and the new time becomes the start of the
    // count.
    clock->Advance(-1h);
    EXPECT_TRUE(ann.Next().server_keep_alive());
    EXPECT_TRUE(WaitForQuiet());
    clock->Advance(29'999ms);
    EXPECT_EQ(chats.InFlight(), 0u);
    clock->Advance(1ms);
    EXPECT_TRUE(ann.Next().server_keep_alive());
}

TEST_F(ChatServiceTest, TheListenerSeesEachCallsOpenEveryRequestReadAndClose) {
    // Must come before the streams are opened, since the Open event is the first one checked.
    RecordEvents();
    auto calls = OpenAll({"ann"});
    auto& ann = *calls[0];
    pb::ChatStreamRequest keepAlive;
    keepAlive.set_client_keep_alive(true);
    // A client's keep-alive is reported to the listener but gets no answer: the first response Ann
    // reads is the echo of her message.
    ann.Send(keepAlive);
    ann.Say("mid-ben", "hi");
    EXPECT_EQ(ann.Next().action_case(), Response::kNewMessage);
    // Tells the server that no more requests will come, and the server then ends the call with OK.
    // Without it both sides would wait and End would return only at the deadline.
    ann.stream->WritesDone();
    EXPECT_TRUE(ann.End().ok()) << "a caller done writing ends well";
    const auto events = Events(4);
    ASSERT_EQ(events.size(), 4u);
    using Kind = ChatStore::StreamEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::Open);
    EXPECT_EQ(events[1].kind, Kind::Got);
    EXPECT_TRUE(events[1].request.client_keep_alive());
    EXPECT_EQ(events[2].kind, Kind::Got);
    EXPECT_EQ(events[2].request.new_message().content(), "hi");
    EXPECT_EQ(events[3].kind, Kind::Close);
    for (const auto& event : events) {
        // Streams are numbered from 1 on each server, and this test opens a single one. The mid
        // comes from the token and stands on the Close event too.
        EXPECT_EQ(event.stream, 1);
        EXPECT_EQ(event.mid, "mid-ann");
    }
}

TEST_F(ChatServiceTest, RefusedCallsFailUnavailableAndCountAndDroppedStreamsEndAtOnce) {
    RecordEvents();
    // The refusals are used up by the next two calls, whose tokens are valid, so the status comes
    // from this setting and not from the sign-in check. The third call is accepted again.
    server->chats().RefuseNextStreams(2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Open("ann")->End().error_code(), grpc::StatusCode::UNAVAILABLE);
    auto calls = OpenAll({"ann", "ben"});
    using Kind = ChatStore::StreamEvent::Kind;
    // Each call's events come in order; a call's close may follow the next call's open.
    std::map<int, std::vector<Kind>> seen;
    // Two refused calls give two events each and the two accepted ones an Open each, six in all.
    // Calls may overlap, so the events are grouped by stream number and only the order within each
    // stream is checked.
    for (const auto& event : Events(6)) seen[event.stream].push_back(event.kind);
    const std::vector<Kind> refused = {Kind::Open, Kind::Close};
    EXPECT_EQ(seen[1], refused);
    EXPECT_EQ(seen[2], refused);
    EXPECT_EQ(seen[3], std::vector<Kind>{Kind::Open}) << "the accepted calls count on";
    EXPECT_EQ(seen[4], std::vector<Kind>{Kind::Open});
    // The drop may come before or after this message is handled. End skips any echo, so only the
    // status counts.
    calls[0]->Say("mid-ben", "queued");
    server->chats().DropStreams();
    for (auto& call : calls) EXPECT_EQ(call->End().error_code(), grpc::StatusCode::UNAVAILABLE);
    // The old streams must be gone before the last step, because OpenAll waits for exactly one
    // open stream and a leftover would be counted with it.
    EXPECT_TRUE(WaitForOpen(0));
    EXPECT_TRUE(WaitForQuiet());
    // Later calls open again.
    OpenAll({"ann"});
}

TEST_F(ChatServiceTest, ARequestOverOneMebibyteEndsItsCallResourceExhausted) {
    auto calls = OpenAll({"ann", "ben"});
    // The text alone is as large as the limit. The receiver's mid and the field headers come on
    // top and push the whole request over it.
    calls[0]->Say("mid-ben", std::string(ChatStore::MaxRequestBytes, 'x'));
    EXPECT_EQ(calls[0]->End().error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    server->chats().PeerTyping("mid-ann", "mid-ben");
    // Ben's stream goes on: the oversized request ends only the call it was sent on. As the typing
    // notice is his first response, no part of the message reached him.
    EXPECT_EQ(calls[1]->Next().action_case(), Response::kTyping) << "nothing was forwarded";
    EXPECT_EQ(Page("ann", "mid-ben", 0, false).message_info_list_size(), 4);

    // The limit holds for calls with a single request as well. Here the oversized field is the
    // target, and the size is what is reported, not an unknown partner.
    pb::GetChatMessageListRequest large;
    large.set_target_mid(std::string(ChatStore::MaxRequestBytes, 'm'));
    auto context = LocalServerTesting::CallContext(Token("ann"));
    pb::GetChatMessageListResponse response;
    EXPECT_EQ(chat->GetLatestMessageList(context.get(), large, &response).error_code(),
              grpc::StatusCode::RESOURCE_EXHAUSTED);
}

TEST_F(ChatServiceTest, ShuttingDownEndsOpenStreamsPromptlyAndRefusesNewOnes) {
    auto calls = OpenAll({"ann", "ben", "ben"});
    // One caller reads nothing of what is queued for it.
    for (int i = 0; i < 50; ++i) server->chats().PeerTyping("mid-ann", "mid-ben");
    const auto before = std::chrono::steady_clock::now();
    server->Shutdown();
    // Measured in real time, as the server's clock stands still in this test. Five seconds is far
    // below the 20-second deadline of the streams, so a shutdown that merely waited for them to
    // run out would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // Queued notices may still be delivered after the shutdown. End reads past them to the status,
    // which must be an error and not a normal end.
    for (auto& call : calls) EXPECT_FALSE(call->End().ok());
    EXPECT_EQ(server->chats().OpenStreamCount(), 0u);
    EXPECT_EQ(server->chats().InFlight(), 0u);
}

TEST_F(ChatServiceTest, ABlockedPartnersMessagesAndTypingNoLongerReachTheBlockersStream) {
    auto calls = OpenAll({"ann", "ben"});
    auto &ann = *calls[0], &ben = *calls[1];
    pb::BlockUserRequest block;
    block.set_target_user_mid("mid-ben");
    pb::BlockUserResponse blocked;
    auto context = LocalServerTesting::CallContext(Token("ann"));
    // The block is made through the user service, as a client would do it. The call returns only
    // when it is done, so what Ben sends afterwards is surely handled after the block.
    ASSERT_TRUE(pb::UserService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()))
                    ->BlockUser(context.get(), block, &blocked)
                    .ok());
    ASSERT_EQ(blocked.result(), pb::BlockUserResponse::SUCCESS);

    pb::ChatStreamRequest typing;
    typing.set_send_mid("mid-ann");
    typing.mutable_typing()->set_typing(true);
    // The notice and the message go over one stream, so Ben's echo of the message shows that the
    // notice before it was handled too.
    ben.Send(typing);
    ben.Say("mid-ann", "after the block");
    const auto echo = ben.Next();
    ASSERT_EQ(echo.action_case(), Response::kNewMessage);
    EXPECT_EQ(echo.new_message().content().content(), "after the block") << "the sender is not told of the block";

    // Ben's requests were handled in order before Ann's: had they reached her, they would come first.
    ann.Say("mid-ben", "ping");
    // Ben's echo was read before Ann wrote, so both of his requests were finished by then. Her own
    // "ping" being first therefore shows that neither reached her stream.
    const auto first = ann.Next();
    ASSERT_EQ(first.action_case(), Response::kNewMessage);
    EXPECT_EQ(first.new_message().content().content(), "ping");
    EXPECT_EQ(ben.Next().new_message().content().content(), "ping") << "the blocker's messages still go out";
    // The room now holds six messages: four seeded, "after the block" and "ping". Ben sees them
    // all. Ann sees her own m1, m2, m3 and "ping", so the block also hides what Ben wrote before
    // it.
    EXPECT_EQ(Page("ben", "mid-ann", 0, true).message_info_list_size(), 6) << "kept for the sender";
    EXPECT_EQ(Page("ann", "mid-ben", 0, true).message_info_list_size(), 4) << "the blocked user's m4 and new one are withheld";
}

}  // namespace ChatServiceTesting
