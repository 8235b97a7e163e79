#pragma once

// The chat room model between a stand-in chat stream (the test pushes what the server would
// send and reads what the model wrote) and a small chat and profile service on loopback that
// keeps one room's messages and answers pages by their offsets, as a server does.

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/asset/GifHosts.h"
#include "app/chat/IGrpcChatClient.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/nativechat/Model.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/rx/Subjects.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/ITime.h"
#include "proto/chat.grpc.pb.h"
#include "proto/profile.grpc.pb.h"
#include "tests/app/SocialFixture.h"

namespace NativeChatTesting {

using Message = Tamsine::SaveData::ChatMessageAccessor::Message;
using Row = Tamsine::NativeChat::Model::Row;

// The fixture's account carries this same mid, so a message whose sender is Me counts as the
// user's own, and one from Partner as received.
inline const std::string Me = "self";
inline const std::string Partner = "partner";
// 2026-01-01T00:00:00Z, where the test clock starts.
constexpr std::int64_t BaseMs = 1'767'225'600'000;
constexpr std::int64_t MinuteMs = 60'000;
constexpr std::int64_t HourMs = 60 * MinuteMs;
// The earliest date on the wire: "nothing cached yet".
constexpr std::int64_t EarliestMs = -62'135'596'800'000;

// Builds a message for the server's list, a page override or a push. The defaults give an unread
// text, so Info("a", Partner, BaseMs + MinuteMs) is "hello" from the partner at 00:01 UTC. The
// content string is set whatever the type is.
inline pb::MessageInfo Info(const std::string& id, const std::string& from, std::int64_t ms,
                            pb::ChatMessageType_Enum type = pb::ChatMessageType_Enum_MSG_TEXT,
                            const std::string& content = "hello", bool read = false) {
    pb::MessageInfo info;
    info.set_message_id(id);
    info.set_from_mid(from);
    info.set_time(ms);
    info.set_read(read);
    info.mutable_content()->set_type(type);
    info.mutable_content()->set_content(content);
    return info;
}

// Wraps a message as the stream delivers it. It does not add it to the server's list, so a message
// that later pages must also return needs Add as well.
inline pb::ChatStreamResponse NewMessage(const pb::MessageInfo& info) {
    pb::ChatStreamResponse response;
    *response.mutable_new_message() = info;
    return response;
}

// The user's chat stream as the model sees it; nothing is written anywhere.
class FakeChatClient final : public Tamsine::Chat::IGrpcChatClient {
public:
    Engine::Rx::Observable<pb::ChatStreamResponse> ReceiveObs() const override { return received; }
    Engine::Rx::Observable<Engine::Rx::Unit> StartObs() const override { return started; }
    // Every request is kept in sent, and also in queued while streamOpen is false. The copy into
    // sent comes first because the second push moves req away.
    void Send(pb::ChatStreamRequest req) override {
        sent.push_back(req);
        if (!streamOpen) queued.push_back(std::move(req));
    }
    // Takes back one queued request and tells whether it was still there. Requests are matched by
    // their serialized bytes, and when two equal ones are queued the earlier goes. The entry in
    // sent stays, so sent shows what was asked for even after a withdrawal.
    bool Withdraw(const pb::ChatStreamRequest& req) override {
        ++withdrawCalls;
        auto it = std::find_if(queued.begin(), queued.end(), [&](const pb::ChatStreamRequest& q) {
            return q.SerializeAsString() == req.SerializeAsString();
        });
        if (it == queued.end()) return false;
        queued.erase(it);
        return true;
    }
    void AddReferenceCount() override { ++references; }
    // Only counts. The subjects stay usable and nothing is freed, so a test can compare references
    // before and after the model's life.
    void Dispose() override { --references; }

    void Push(const pb::ChatStreamResponse& response) { received.OnNext(response); }
    void Start() { started.OnNext({}); }

    Engine::Rx::Subject<pb::ChatStreamResponse> received;
    Engine::Rx::Subject<Engine::Rx::Unit> started;
    std::vector<pb::ChatStreamRequest> sent;
    // What was sent while no stream was open, and is still unwritten.
    std::vector<pb::ChatStreamRequest> queued;
    // Affects later Sends alone: setting it back to true leaves queued as it is.
    bool streamOpen = true;
    int withdrawCalls = 0;
    // Starts at one for the creator's own reference.
    int references = 1;
};

// One room between Me and Partner. Pages follow the server's rules: previous pages are the 20
// newest messages older than offset_time (the earliest date or 0: the newest), latest pages every
// message at or after offset_time, oldest first. Handlers run on gRPC's threads.
class FakeChatServer final : public pb::ChatService::Service, public pb::ProfileService::Service {
public:
    // One received request, recorded before any failure or wait, so failed and held calls show up
    // too. offsetTime and requireProfile are filled by the page calls, roomId by JoinRoom;
    // elsewhere they keep zero, false or empty.
    struct Call {
        std::string method;
        std::int64_t offsetTime = 0;
        bool requireProfile = false;
        std::string targetMid;
        std::string roomId;
    };

    FakeChatServer() {
        grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free port, which BuildAndStart writes into port. Servers
        // of tests running side by side therefore do not collide.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        // The casts are needed because both bases derive from grpc::Service, so a plain this would
        // convert ambiguously.
        builder.RegisterService(static_cast<pb::ChatService::Service*>(this));
        builder.RegisterService(static_cast<pb::ProfileService::Service*>(this));
        server = builder.BuildAndStart();
        if (!server || port == 0) throw std::runtime_error("the chat server did not start");
    }
    ~FakeChatServer() override {
        // Shutdown waits for running handlers, and a page handler still held at the gate would
        // never return, so the gate opens first.
        Open();
        server->Shutdown();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Messages may be added in any order, as Page sorts by time. One added while a page call is
    // held is still part of that call's answer.
    void Add(const pb::MessageInfo& message) {
        std::lock_guard lock(mutex);
        messages.push_back(message);
    }
    std::vector<Call> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Takes no lock of its own: Calls locks and returns a copy, and locking the non-recursive
    // mutex here as well would deadlock.
    std::vector<Call> CallsOf(const std::string& method) {
        std::vector<Call> found;
        for (auto& call : Calls())
            if (call.method == method) found.push_back(call);
        return found;
    }
    // Page calls wait until Open.
    void Hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        // Wakes every held page call; each one checks held again under the mutex before it goes
        // on.
        gate.notify_all();
    }
    // The number of page calls parked at the gate. A test can poll it to know that a request has
    // reached the server before acting. When the gate is open a call passes without releasing the
    // mutex, so it is not seen here.
    int Waiting() {
        std::lock_guard lock(mutex);
        return waiting;
    }

    // Answers the next calls of that method with UNAVAILABLE.
    void Fail(const std::string& method, int times = 1) {
        std::lock_guard lock(mutex);
        // Counts add up: Fail with 2 and then 1 makes the next three calls of that method fail.
        // The name must match the string the handler records, such as "JoinRoom".
        failures[method] += times;
    }

    // Room state.
    std::int64_t partnerLastRead = 0;
    // The permission and the voice pass are sent just when the page request asks for permissions.
    // Handlers read the room state on gRPC's threads, so set it before starting the call that is
    // to see it.
    pb::ChatMessagePermissionType_Enum permission = pb::ChatMessagePermissionType_Enum_APPROVED;
    std::string voiceEncrypt = "voice-pass";
    bool partnerInRoom = true;
    int permissionAnswer = pb::UpdateMessagePermissionResponse_Result_SUCCESS;
    int loginStatus = pb::LoginStatus_Enum_HOUR_24;
    // Replaces the page's messages when set (a hostile or odd server).
    std::optional<std::vector<pb::MessageInfo>> pageOverride;
    // Independent of pageOverride: replacing the messages alone leaves the flag computed from the
    // real list, and the reverse holds too.
    std::optional<bool> hasNextOverride;

    grpc::Status JoinRoom(grpc::ServerContext*, const pb::JoinRoomRequest* request, pb::JoinRoomResponse* response) override {
        std::lock_guard lock(mutex);
        calls.push_back({"JoinRoom", 0, false, request->target_mid(), request->room_id()});
        if (Failing("JoinRoom")) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        auto* self = response->add_member_list();
        self->set_mid(Me);
        // With the partner absent the join still succeeds, but the member list holds just the user
        // and no last read time is reported.
        if (partnerInRoom) {
            auto* partner = response->add_member_list();
            partner->set_mid(Partner);
            partner->set_last_read_time(partnerLastRead);
        }
        response->set_result(pb::JoinRoomResponse_ResultType_SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status GetLatestMessageList(grpc::ServerContext*, const pb::GetChatMessageListRequest* request,
                                      pb::GetChatMessageListResponse* response) override {
        return Page("GetLatestMessageList", *request, response);
    }
    grpc::Status GetPreviousMessageList(grpc::ServerContext*, const pb::GetChatMessageListRequest* request,
                                        pb::GetChatMessageListResponse* response) override {
        return Page("GetPreviousMessageList", *request, response);
    }
    grpc::Status ApproveMessagePermission(grpc::ServerContext*, const pb::ApproveMessagePermissionRequest* request,
                                          pb::UpdateMessagePermissionResponse* response) override {
        return Answer("ApproveMessagePermission", request->target_mid(), response);
    }
    grpc::Status RejectMessagePermission(grpc::ServerContext*, const pb::RejectMessagePermissionRequest* request,
                                         pb::UpdateMessagePermissionResponse* response) override {
        return Answer("RejectMessagePermission", request->target_mid(), response);
    }
    grpc::Status GetLoginStatus(grpc::ServerContext*, const pb::GetLoginStatusRequest* request,
                                pb::GetLoginStatusResponse* response) override {
        std::lock_guard lock(mutex);
        calls.push_back({"GetLoginStatus", 0, false, request->mid(), ""});
        if (Failing("GetLoginStatus")) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        response->set_login_status(static_cast<pb::LoginStatus_Enum>(loginStatus));
        return grpc::Status::OK;
    }

private:
    // Uses up one planned failure and tells whether there was one. The caller must hold the mutex,
    // as the count is changed here.
    bool Failing(const std::string& method) {
        auto it = failures.find(method);
        if (it == failures.end() || it->second == 0) return false;
        --it->second;
        return true;
    }

    // Shared by approve and reject, which differ in the recorded method name. A refusal through
    // permissionAnswer still arrives with an OK status, unlike a planned failure.
    grpc::Status Answer(const std::string& method, const std::string& target, pb::UpdateMessagePermissionResponse* response) {
        std::lock_guard lock(mutex);
        calls.push_back({method, 0, false, target, ""});
        if (Failing(method)) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        response->set_result(static_cast<pb::UpdateMessagePermissionResponse_Result>(permissionAnswer));
        return grpc::Status::OK;
    }

    // Both page calls run through here: record, wait at the gate, then fail or build the answer.
    // The list, overrides and failures are read after the wait, so changes made while the call is
    // held count.
    grpc::Status Page(const std::string& method, const pb::GetChatMessageListRequest& request,
                      pb::GetChatMessageListResponse* response) {
        std::unique_lock lock(mutex);
        calls.push_back({method, request.offset_time(), request.require_profile(), request.target_mid(), ""});
        ++waiting;
        // Waiting releases the mutex, so Add, Calls, Waiting and Open can run meanwhile; with a
        // plain lock held here, Open could not get in.
        gate.wait(lock, [&] { return !held; });
        --waiting;
        if (Failing(method)) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        auto sorted = messages;
        // The sort is stable, so messages with equal times keep the order in which they were
        // added.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const pb::MessageInfo& a, const pb::MessageInfo& b) { return a.time() < b.time(); });
        std::vector<pb::MessageInfo> page;
        bool hasNext = false;
        const std::int64_t offset = request.offset_time();
        // A message exactly at the offset belongs to the latest page and not to the previous one,
        // so the two calls with one offset split the list without overlap. Latest pages have no
        // size limit and report no next page unless overridden.
        if (method == "GetLatestMessageList") {
            for (const auto& m : sorted)
                if (m.time() >= offset) page.push_back(m);
        } else {
            const bool newest = offset == EarliestMs || offset == 0;
            std::vector<pb::MessageInfo> older;
            for (const auto& m : sorted)
                if (newest || m.time() < offset) older.push_back(m);
            // Drops the oldest so that 20 remain. With 45 older messages skip is 25, the page
            // holds the last 20 in ascending order and hasNext is true; with exactly 20, skip is 0
            // and hasNext is false.
            const std::size_t skip = older.size() > 20 ? older.size() - 20 : 0;
            hasNext = skip > 0;
            page.assign(older.begin() + static_cast<std::ptrdiff_t>(skip), older.end());
        }
        // The override goes out as given, without sorting, filtering by offset or the limit of 20.
        if (pageOverride) page = *pageOverride;
        if (hasNextOverride) hasNext = *hasNextOverride;
        for (const auto& m : page) *response->add_message_info_list() = m;
        response->set_has_next(hasNext);
        // The profile is the partner's whatever target_mid the request names.
        if (request.require_profile()) {
            response->mutable_profile()->set_mid(Partner);
            response->mutable_profile()->set_name("Partner Name");
            response->mutable_profile()->set_thumb_url("https://thumb.test/p.png");
            response->mutable_profile()->set_fan_of_self(true);
        }
        if (request.require_permissions()) {
            response->mutable_permissions()->set_message_permission(permission);
            response->mutable_permissions()->set_is_enabled_voice(true);
            response->set_voice_encrypt(voiceEncrypt);
        }
        return grpc::Status::OK;
    }

    // Guards held, waiting, failures, messages and calls. Handlers hold it for their whole run,
    // except while waiting at the gate.
    std::mutex mutex;
    std::condition_variable gate;
    bool held = false;
    int waiting = 0;
    std::map<std::string, int> failures;
    std::vector<pb::MessageInfo> messages;
    std::vector<Call> calls;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

// Gives the gRPC client its time from the engine's wall clock. Dividing by the ticks in one
// millisecond turns ticks since the Unix epoch into whole milliseconds.
class WallTime final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// GIF addresses containing "banned" are on the ban list.
class BannedByName final : public Tamsine::Master::IBannedGiphyMaster {
public:
    // Case-sensitive and matched anywhere in the address: "a/banned1.gif" is listed,
    // "a/Banned1.gif" is not.
    bool Contains(std::string_view url) const override { return url.find("banned") != std::string_view::npos; }
};

// Fields in construction order: the clock and the data folder come before everything that uses
// them, the model last.
class NativeChatModelFixture : public testing::Test {
protected:
    // The fields are already built when this body runs, so whatever the model needs at
    // construction has to come from the field initialisers. What is set here is process-wide
    // state, which the destructor resets in part.
    NativeChatModelFixture() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // A fixed zone makes date rows independent of the machine. At nine hours ahead, BaseMs is
        // 09:00 local, and the local day changes at BaseMs + 15 * HourMs, not at UTC midnight.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", Engine::TimeSpan(9, 0, 0)));
        setenv("PLUMETTA_GIFBASEURL", "https://gif.test", 1);
        unsetenv("PLUMETTA_GIFHOSTS");
        // The settings are read again after the environment changes, here and in the destructor,
        // so that they follow the new values.
        Engine::Settings::Reload();
        Tamsine::GifHosts::ResetLearned();
        Tamsine::TimeUtility::ResetAllForTesting();
    }
    ~NativeChatModelFixture() override {
        // The model goes first, while the client, database and chat stream it was given still
        // exist.
        model.reset();
        if (core) {
            auto shutdown = core->ShutdownAsync();
            // The shutdown is a task, so the clock is pumped until it completes or the limit runs
            // out. This happens before the database goes and while the server still runs.
            clock.PumpUntil([&] { return shutdown.IsCompleted(); }, 30);
        }
        db.reset();
        Engine::TimeZoneInfo::ClearCachedData();
        unsetenv("PLUMETTA_GIFBASEURL");
        Engine::Settings::Reload();
        Engine::SystemInfo::Reset();
    }

    // Valid until the destructor resets db. A test can seed rows here before Open to start with a
    // filled cache.
    Tamsine::SaveData::ChatMessageAccessor& Cache() { return db->ChatMessageAccessor(); }

    template <class T>
    T Await(Engine::Task<T>& task, double seconds = 20) {
        // Pumps the clock while the task runs, rather than blocking on it. Running out of time
        // marks the test as failed. The task is taken by non-const reference, which is why the
        // helpers below hold it in a local first.
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, seconds));
        return task.Result();
    }
    bool Open(const std::string& roomId = "") {
        auto opening = model->Init(Partner, roomId, chat);
        return Await(opening);
    }
    bool LoadMore() {
        auto loading = model->LoadMore();
        return Await(loading);
    }
    bool Refresh() {
        auto refreshing = model->Refresh();
        return Await(refreshing);
    }

    // The rows as short words: "date 2026-01-01" (local day), "unread", "typing", or the
    // message id with "text", "gif", "deleted" or "voice".
    std::vector<std::string> Rows() {
        std::vector<std::string> words;
        for (const Row& row : model->ListDisplayData()) words.push_back(Word(row));
        return words;
    }
    static std::string Word(const Row& row) {
        using namespace Tamsine::UI::Chat;
        // The casts are tried in turn and the first match names the row. The date is turned into
        // local time, so a message at BaseMs + 15 * HourMs falls under "date 2026-01-02".
        if (auto date = std::dynamic_pointer_cast<NativeChatDateItem::Data>(row)) {
            const auto local = date->date.ToLocalTime();
            char text[32];
            std::snprintf(text, sizeof text, "date %04d-%02d-%02d", local.Year(), local.Month(), local.Day());
            return text;
        }
        if (std::dynamic_pointer_cast<NativeChatUnReadItem::Data>(row)) return "unread";
        if (std::dynamic_pointer_cast<NativeChatTypingItem::Data>(row)) return "typing";
        if (auto m = std::dynamic_pointer_cast<NativeChatMessageItem::Data>(row)) return m->messageId + " text";
        if (auto m = std::dynamic_pointer_cast<NativeChatGifItem::Data>(row)) return m->messageId + " gif";
        if (auto m = std::dynamic_pointer_cast<NativeChatDeletedStampItem::Data>(row)) return m->messageId + " deleted";
        if (auto m = std::dynamic_pointer_cast<NativeChatVoiceItem::Data>(row)) return m->messageId + " voice";
        // Reached for a null row or a type not handled above, so an unexpected row shows up in a
        // comparison instead of vanishing.
        return "?";
    }
    // Reads the model's own message list, not the display rows, so comparing it with MessageRowIds
    // shows which messages got a row.
    std::vector<std::string> ItemIds() const {
        std::vector<std::string> ids;
        for (const auto& item : model->Items()) ids.push_back(item.MessageId);
        return ids;
    }
    // The messages' rows only, by id.
    std::vector<std::string> MessageRowIds() {
        std::vector<std::string> ids;
        for (const Row& row : model->ListDisplayData())
            if (auto m = std::dynamic_pointer_cast<Tamsine::UI::Chat::NativeChatItemData>(row)) ids.push_back(m->messageId);
        return ids;
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
    // Declared before core, whose initialiser needs the port of a running server. Fields are
    // destroyed in reverse, so the server also outlives the client.
    FakeChatServer server;
    std::shared_ptr<Brivel::Net::GrpcClient> core =
        std::make_shared<Brivel::Net::GrpcClient>(server.Address(), Brivel::Net::GrpcChannelOptions{},
                                                  std::make_shared<WallTime>(), nullptr);
    AppTesting::TestAccount account{Me, "uid", "Self"};
    SocialTesting::StandInUser user{account};
    BannedByName banned;
    std::shared_ptr<FakeChatClient> chat = std::make_shared<FakeChatClient>();
    std::unique_ptr<Tamsine::NativeChat::Model> model = std::make_unique<Tamsine::NativeChat::Model>(
        [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, user, Cache(), banned);
};

}  // namespace NativeChatTesting
