/*
 * Keeps the chat data (people, rooms, messages, read marks) and serves the chat streams, each as a
 * gRPC reactor. A request read from a stream goes to Take, which changes a room and queues
 * responses in the outbox of each stream concerned; StepsOf then turns the touched calls into
 * steps, and RunSteps runs them after the lock is released. Steps are decided locked and run
 * unlocked, because gRPC may run a reaction inline and the reaction takes the same mutex. A ticker
 * thread queues keep-alives the same way, and the handlers' methods work on the same rooms.
 */
#include "localserver/ChatStore.h"

#include <grpcpp/grpcpp.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <optional>
#include <utility>

#include "localserver/ServerClock.h"
#include "localserver/TokenIssuer.h"

namespace LocalServer {
namespace {

using Request = pb::ChatStreamRequest;
using Response = pb::ChatStreamResponse;
using SendErrorType = pb::ChatStreamResponse_SendError_ErrorType;

// Keep-alives fall due on a clock nobody announces moves of, so open streams look this often.
constexpr std::chrono::milliseconds keepAliveLook{10};

// Banned words and message texts both pass through here, so that they compare without regard to
// case; folding one side alone would miss matches.
icu::UnicodeString FoldedOfChat(const std::string& text) {
    auto folded = icu::UnicodeString::fromUTF8(text);
    folded.foldCase();
    return folded;
}

bool IsMemberOfRoom(const ChatStore::Room& room, const std::string& mid) {
    return std::find(room.members.begin(), room.members.end(), mid) != room.members.end();
}

// Needs a room of two members. The mid is compared with the first one alone, so a mid outside the
// room gets members[0].
const std::string& PartnerInRoom(const ChatStore::Room& room, const std::string& mid) {
    return room.members[0] == mid ? room.members[1] : room.members[0];
}

}  // namespace

// What a decided step of a call is; run without the store's lock, as gRPC may run reactions inline.
struct ChatStore::CallStep {
    enum class Kind { None, Read, Write, Finish };
    ChatStore::Call* call = nullptr;
    Kind kind = Kind::None;
};

// Held by shared_ptr from the store and from each call, so a call whose OnDone comes after the
// store is gone still finds its mutex and call list. The clock is only referenced and has to
// outlive them.
struct ChatStore::State {
    explicit State(ServerClock& serverClock) : clock(serverClock) {}

    ServerClock& clock;
    mutable std::mutex mutex;
    std::condition_variable changed;  // wakes the keep-alive ticker
    Directory directory;
    std::map<std::string, Person> people;
    std::map<std::string, Room> rooms;
    std::set<std::string> messageIds;
    // viewer mid -> the mids whose messages it does not see
    std::map<std::string, std::set<std::string>> withheld;
    bool Withholds(const std::string& viewer, const std::string& from) const {
        const auto it = withheld.find(viewer);
        return it != withheld.end() && it->second.contains(from);
    }
    std::vector<icu::UnicodeString> ngWords;  // case-folded
    std::uint64_t madeMessages = 0;
    std::uint64_t madeRooms = 0;
    int requestPageSize = DefaultRequestPageSize;
    std::vector<Call*> calls;  // every call not yet done, refused ones included
    int callCount = 0;
    int refuseCount = 0;
    // Used up by the next message that comes from a stream; a peer's message leaves it in place.
    std::optional<SendErrorType> refuseNextMessage;
    bool stopping = false;
    bool keepAlive = true;
    bool quit = false;
    std::thread ticker;
    std::mutex listenerMutex;  // taken without `mutex`, never inside it
    std::function<void(const StreamEvent&)> listener;

    // The listener runs under listenerMutex, which hands it one event at a time but means it may
    // not call SetStreamListener. The other mutex must be free here, so that the listener can ask
    // the store about its streams.
    void Emit(const StreamEvent& event) {
        std::lock_guard lock(listenerMutex);
        if (listener) listener(event);
    }

    // The rest with `mutex` held.
    Room* SharedRoom(const std::string& mid, const std::string& otherMid) {
        // Nobody shares a room with themselves. If two rooms hold the same pair, the one whose id
        // sorts first is found.
        if (mid == otherMid) return nullptr;
        for (auto& [id, room] : rooms)
            if (IsMemberOfRoom(room, mid) && IsMemberOfRoom(room, otherMid)) return &room;
        return nullptr;
    }
    bool HoldsNgWord(const std::string& text) const {
        if (ngWords.empty()) return false;
        const auto folded = FoldedOfChat(text);
        // Matches anywhere in the text, inside longer words too: the word "bad" is found in
        // "BADLY".
        return std::any_of(ngWords.begin(), ngWords.end(), [&](const auto& word) { return folded.indexOf(word) >= 0; });
    }
    std::string NewMessageId() {
        std::string id;
        // Counts from 1 and steps over ids already in use: with msg-1 seeded, the first id made is
        // msg-2.
        do id = "msg-" + std::to_string(++madeMessages);
        while (messageIds.contains(id));
        return id;
    }
    std::string NewRoomId() {
        std::string id;
        do id = "room-" + std::to_string(++madeRooms);
        while (rooms.contains(id));
        return id;
    }
    static pb::MessageInfo InfoOf(const Room& room, const Message& message) {
        pb::MessageInfo info;
        info.set_message_id(message.id);
        info.mutable_content()->set_type(message.type);
        info.mutable_content()->set_content(message.content);
        info.set_from_mid(message.from);
        info.set_time(message.time);
        // A message is read when its receiver's mark has reached its time: with a mark of 500, a
        // message of 500 is read and one of 501 is not. No mark at all means unread.
        const auto read = room.lastRead.find(PartnerInRoom(room, message.from));
        info.set_read(read != room.lastRead.end() && read->second >= message.time);
        return info;
    }

    // Queues the response on every open stream of `mid`; the streams that got it join `touched`.
    void QueueTo(const std::string& mid, const Response& response, std::set<Call*>& touched);
    void QueueToCall(Call& call, const Response& response, std::set<Call*>& touched);
    // Acting as `from` towards `to`; `caller` is the stream it came up, if any.
    void TakeMessage(const std::string& from, const std::string& to, const pb::MessageContent& content, Call* caller,
                     std::set<Call*>& touched);
    void TakeTyping(const std::string& from, const std::string& to, const pb::TypingInfo& typing,
                    std::set<Call*>& touched);
    void TakeRead(const std::string& from, const std::string& to, const std::string& messageId,
                  std::set<Call*>& touched);
    void Take(const std::string& from, const Request& request, Call* caller, std::set<Call*>& touched);
    std::vector<CallStep> StepsOf(const std::set<Call*>& touched);
    // Without the lock.
    static void RunSteps(const std::vector<CallStep>& steps);
    void Tick();
};

// One stream. The flags, the outbox and the status are guarded by the store's mutex; NextStep and
// ReadStep decide under it and return a CallStep in place of calling gRPC. The object belongs to
// itself: Serve creates it and OnDone deletes it.
class ChatStore::Call final : public grpc::ServerBidiReactor<Request, Response> {
public:
    Call(std::shared_ptr<State> state, int number, std::string mid)
        : state_(std::move(state)), number_(number), mid_(std::move(mid)) {}

    int number() const { return number_; }
    std::int64_t written() const { return written_; }
    const std::string& mid() const { return mid_; }

    // With the store's lock held.
    bool Open() const { return !ending_; }
    void Queue(const Response& response) { outbox_.push_back(response); }
    void End(grpc::Status status, bool flush) {
        // The first status stays. A later End can turn flushing off but not on again: a call that
        // ends with flush after the client's last request loses its outbox when it is then
        // cancelled.
        if (ending_) {
            flush_ = flush_ && flush;
        } else {
            ending_ = true;
            flush_ = flush;
            status_ = std::move(status);
        }
        if (!flush_) outbox_.clear();
    }
    void StartKeepAliveClock(std::int64_t nowMs) { nextKeepAliveMs_ = nowMs + KeepAliveIntervalMs; }
    // Due when the interval has passed, or when the clock was set back past the last one, which
    // would otherwise leave the stream silent until the clock caught up.
    bool KeepAliveDue(std::int64_t nowMs) const {
        return !ending_ && (nowMs >= nextKeepAliveMs_ || nowMs < nextKeepAliveMs_ - KeepAliveIntervalMs);
    }
    // Queues a keep-alive when one is due.
    void TickKeepAlive(std::int64_t nowMs, std::set<Call*>& touched) {
        if (!KeepAliveDue(nowMs)) return;
        Response keepAlive;
        keepAlive.set_server_keep_alive(true);
        Queue(keepAlive);
        // Counted from now and not from the missed time, so a clock that jumps ahead by several
        // intervals brings one keep-alive, not several.
        StartKeepAliveClock(nowMs);
        touched.insert(this);
    }
    // Zero when the call has nothing left to do. An ending call counts until OnDone takes it off
    // the list, and a keep-alive counts as soon as it is due, before the ticker has queued it.
    std::size_t InFlight(std::int64_t nowMs, bool keepAlive) const {
        return outbox_.size() + (writing_ ? 1 : 0) + (handling_ ? 1 : 0) + (ending_ ? 1 : 0) +
               (keepAlive && KeepAliveDue(nowMs) ? 1 : 0);
    }
    CallStep NextStep() {
        // gRPC takes one write at a time, so a call that is writing gives no step; OnWriteDone
        // asks again.
        if (finished_ || writing_) return {};
        // When a call ends with flush, its queued responses still go first, and Finish comes once
        // the outbox is empty.
        if (!outbox_.empty() && (!ending_ || flush_)) {
            writing_ = true;
            // StartWrite is given a pointer, so the response moves to a member that stays in place
            // until OnWriteDone.
            current_ = std::move(outbox_.front());
            outbox_.pop_front();
            return {this, CallStep::Kind::Write};
        }
        // A read being started must return before the call may finish.
        if (ending_ && readsStarting_ == 0) {
            finished_ = true;
            return {this, CallStep::Kind::Finish};
        }
        return {};
    }
    CallStep ReadStep() {
        if (ending_ || finished_) return NextStep();
        // Counted here under the lock and taken back in Run once StartRead has returned; NextStep
        // withholds Finish in between.
        ++readsStarting_;
        return {this, CallStep::Kind::Read};
    }

    // Without the lock.
    void Run(CallStep step);
    void Begin(const grpc::Status& refusal);

    void OnReadDone(bool ok) override;
    void OnWriteDone(bool ok) override;
    void OnCancel() override;
    void OnDone() override;

private:
    std::shared_ptr<State> state_;
    const int number_;
    std::int64_t written_ = 0;
    const std::string mid_;
    Request request_;
    Response current_;
    std::deque<Response> outbox_;
    std::int64_t nextKeepAliveMs_ = 0;
    grpc::Status status_;
    bool ending_ = false;
    bool flush_ = false;
    bool writing_ = false;
    bool handling_ = false;
    int readsStarting_ = 0;  // a read may be started while the last one's start returns
    bool finished_ = false;
};

void ChatStore::State::QueueToCall(Call& call, const Response& response, std::set<Call*>& touched) {
    if (!call.Open()) return;
    call.Queue(response);
    touched.insert(&call);
}

void ChatStore::State::QueueTo(const std::string& mid, const Response& response, std::set<Call*>& touched) {
    for (auto* call : calls)
        if (call->mid() == mid) QueueToCall(*call, response, touched);
}

// Handles a message from a stream or, with a null caller, from a peer, whose refusals go
// unreported. The checks run in a fixed order, room and content, then permission, then banned
// words. The permissions move on and the message is stored after the last of them, so a refused
// message leaves the talk where it was.
void ChatStore::State::TakeMessage(const std::string& from, const std::string& to, const pb::MessageContent& content,
                                   Call* caller, std::set<Call*>& touched) {
    const auto refuse = [&](SendErrorType type) {
        if (!caller) return;
        Response error;
        error.mutable_send_error()->set_error_type(type);
        QueueToCall(*caller, error, touched);
    };
    if (caller && refuseNextMessage) return refuse(*std::exchange(refuseNextMessage, std::nullopt));
    auto* room = SharedRoom(from, to);
    const auto type = content.type();
    if (!room || !pb::ChatMessageType_Enum_IsValid(type) || content.content().empty() ||
        (type == pb::ChatMessageType_Enum_MSG_VOICE && !room->voice))
        return refuse(pb::ChatStreamResponse_SendError_ErrorType_FAILED);
    auto& own = room->permission[from];
    auto& partner = room->permission[to];
    // A sender in REQUEST_PENDING is refused: after the first message of a request no second one
    // goes out until the partner approves or writes back.
    if (own != pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST &&
        own != pb::ChatMessagePermissionType_Enum_APPROVE_PENDING && own != pb::ChatMessagePermissionType_Enum_APPROVED)
        return refuse(pb::ChatStreamResponse_SendError_ErrorType_FAILED);
    if (type == pb::ChatMessageType_Enum_MSG_TEXT && HoldsNgWord(content.content()))
        return refuse(pb::ChatStreamResponse_SendError_ErrorType_NGWORD);
    // The first message is the request, and writing back is an approval: A writes, making A
    // REQUEST_PENDING and B APPROVE_PENDING; B answers, and both become APPROVED.
    if (own == pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST) {
        own = pb::ChatMessagePermissionType_Enum_REQUEST_PENDING;
        partner = pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
    } else if (own == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING) {
        own = partner = pb::ChatMessagePermissionType_Enum_APPROVED;
    }
    Message message{NewMessageId(), from, clock.NowUnixMilliseconds(), type, content.content()};
    messageIds.insert(message.id);
    // After every message of the same time, so a clock set back keeps the list in time order.
    const auto at = std::upper_bound(room->messages.begin(), room->messages.end(), message.time,
                                     [](std::int64_t time, const Message& other) { return time < other.time; });
    const auto& stored = *room->messages.insert(at, std::move(message));
    Response echo;
    *echo.mutable_new_message() = InfoOf(*room, stored);
    // All open streams of the sender get the echo, not just the one that sent the message, and it
    // looks the same when the partner withholds the sender. The message is stored in that case as
    // well; Page leaves it out for the partner.
    QueueTo(from, echo, touched);
    if (!Withholds(to, from)) QueueTo(to, echo, touched);
}

void ChatStore::State::TakeTyping(const std::string& from, const std::string& to, const pb::TypingInfo& typing,
                                  std::set<Call*>& touched) {
    // Typing is passed on and not stored, so a notice that can't be delivered is dropped without
    // an answer.
    if (!SharedRoom(from, to) || Withholds(to, from)) return;
    Response notice;
    auto& info = *notice.mutable_typing();
    info.set_typing(typing.typing());
    info.set_from_mid(from);
    info.set_time(clock.NowUnixMilliseconds());
    QueueTo(to, notice, touched);
}

void ChatStore::State::TakeRead(const std::string& from, const std::string& to, const std::string& messageId,
                                std::set<Call*>& touched) {
    auto* room = SharedRoom(from, to);
    if (!room) return;
    const auto message = std::find_if(room->messages.begin(), room->messages.end(),
                                      [&](const Message& m) { return m.id == messageId; });
    // Only the partner's messages are read marks; others name nothing the reader was sent.
    if (message == room->messages.end() || message->from != to) return;
    // The mark does not go back: with a mark of 900, reading a message of 700 leaves it at 900. A
    // first mark starts from 0.
    auto& lastRead = room->lastRead[from];
    lastRead = std::max(lastRead, message->time);
    // The room's extra unread count is dropped whole, whichever of the partner's messages was
    // read; from then on TalksOf counts by the mark.
    room->unread.erase(from);
    Response mark;
    auto& info = *mark.mutable_read_message();
    info.set_message_id(messageId);
    info.set_from_mid(from);
    info.set_time(clock.NowUnixMilliseconds());
    QueueTo(to, mark, touched);
}

void ChatStore::State::Take(const std::string& from, const Request& request, Call* caller, std::set<Call*>& touched) {
    switch (request.action_case()) {
        case Request::kNewMessage: TakeMessage(from, request.send_mid(), request.new_message(), caller, touched); break;
        case Request::kTyping: TakeTyping(from, request.send_mid(), request.typing(), touched); break;
        case Request::kReadMessageId: TakeRead(from, request.send_mid(), request.read_message_id(), touched); break;
        case Request::kClientKeepAlive:
        case Request::ACTION_NOT_SET: break;
    }
}

// To be called with the lock held, since NextStep sets flags as it decides, and the steps returned
// have to be run. One step a call is enough: OnWriteDone brings on the rest of its outbox.
std::vector<ChatStore::CallStep> ChatStore::State::StepsOf(const std::set<Call*>& touched) {
    std::vector<CallStep> steps;
    for (auto* call : touched)
        if (auto step = call->NextStep(); step.kind != CallStep::Kind::None) steps.push_back(step);
    return steps;
}

void ChatStore::State::Tick() {
    std::unique_lock lock(mutex);
    while (!quit) {
        std::set<Call*> touched;
        if (keepAlive) {
            const auto now = clock.NowUnixMilliseconds();
            for (auto* call : calls) call->TickKeepAlive(now, touched);
        }
        const auto steps = StepsOf(touched);
        if (!steps.empty()) {
            // A reaction may run inline and take the lock. Afterwards the loop starts over, as
            // quit and the call list may have changed meanwhile.
            lock.unlock();
            State::RunSteps(steps);
            lock.lock();
            continue;
        }
        // With nothing to time, the thread sleeps until notified, which is why Begin, OnDone,
        // SetKeepAlive and the destructor signal changed.
        if (calls.empty() || !keepAlive)
            changed.wait(lock);
        else
            changed.wait_for(lock, keepAliveLook);
    }
}

void ChatStore::State::RunSteps(const std::vector<CallStep>& steps) {
    for (const auto& step : steps)
        if (step.call) step.call->Run(step);
}

void ChatStore::Call::Run(CallStep step) {
    switch (step.kind) {
        case CallStep::Kind::None: return;
        case CallStep::Kind::Write: StartWrite(&current_); return;
        case CallStep::Kind::Finish: Finish(status_); return;
        case CallStep::Kind::Read: {
            StartRead(&request_);
            CallStep next;
            {
                std::lock_guard lock(state_->mutex);
                // NextStep gave no Finish while the read was starting, so it has to be asked again
                // here; otherwise a call ended in between would stay open. It gives no Read, so
                // Run calls itself just once more.
                --readsStarting_;
                next = NextStep();
            }
            Run(next);
            return;
        }
    }
}

void ChatStore::Call::Begin(const grpc::Status& refusal) {
    // Emitted for refused streams too, and before the first read, so Open comes ahead of any Got.
    state_->Emit(StreamEvent{StreamEvent::Kind::Open, number_, mid_, {}});
    CallStep step;
    {
        std::lock_guard lock(state_->mutex);
        // The first reason that applies is used, so a stream refused by its handler or during a
        // stop does not use up refuseCount.
        if (!refusal.ok())
            End(refusal, false);
        else if (state_->stopping)
            End({grpc::StatusCode::UNAVAILABLE, "the local server is stopping"}, false);
        else if (state_->refuseCount > 0) {
            --state_->refuseCount;
            End({grpc::StatusCode::UNAVAILABLE, "the local server refuses this stream"}, false);
        }
        step = ReadStep();
    }
    state_->changed.notify_all();
    Run(step);
}

void ChatStore::Call::OnReadDone(bool ok) {
    const bool tooLarge = ok && request_.ByteSizeLong() > MaxRequestBytes;
    if (ok && !tooLarge) {
        {
            std::lock_guard lock(state_->mutex);
            // Keeps InFlight above zero while the listener runs without the lock; otherwise the
            // request would go uncounted between its reading and its handling.
            handling_ = true;
        }
        state_->Emit(StreamEvent{StreamEvent::Kind::Got, number_, mid_, request_});
    }
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        std::set<Call*> touched{this};
        if (!ok) {
            // The caller is done writing: what is queued for it still goes, then the call ends.
            End(grpc::Status::OK, true);
        } else if (tooLarge) {
            End({grpc::StatusCode::RESOURCE_EXHAUSTED, "a chat request may hold at most 1 MiB"}, false);
        } else {
            handling_ = false;
            // The stream may have been ended while the listener ran; its request is then dropped.
            if (!ending_) state_->Take(mid_, request_, this, touched);
        }
        // Its own echo is written while the next request is read.
        steps = state_->StepsOf(touched);
        // Asked after StepsOf, whose step for an ending call may already be Finish; ReadStep then
        // gives an empty step, which RunSteps skips. Take has used request_ by now, so the next
        // read may overwrite it.
        steps.push_back(ReadStep());
    }
    State::RunSteps(steps);
}

void ChatStore::Call::OnWriteDone(bool ok) {
    CallStep step;
    {
        std::lock_guard lock(state_->mutex);
        writing_ = false;
        if (ok) ++written_;
        // After a failed write no later one can succeed, so the rest of the outbox is dropped.
        if (!ok) End(grpc::Status::CANCELLED, false);
        step = NextStep();
    }
    Run(step);
}

void ChatStore::Call::OnCancel() {
    CallStep step;
    {
        std::lock_guard lock(state_->mutex);
        // If a write is still out, NextStep gives nothing and OnWriteDone does the finishing. A
        // call that had already ended keeps its earlier status.
        End(grpc::Status::CANCELLED, false);
        step = NextStep();
    }
    Run(step);
}

void ChatStore::Call::OnDone() {
    // Close is emitted while the call is still listed and counted by InFlight, so once InFlight no
    // longer counts it the listener has seen the event.
    state_->Emit(StreamEvent{StreamEvent::Kind::Close, number_, mid_, {}});
    {
        std::lock_guard lock(state_->mutex);
        auto& calls = state_->calls;
        // Taken off the list under the lock before the delete, as the ticker and the store's
        // methods follow these pointers.
        calls.erase(std::remove(calls.begin(), calls.end(), this), calls.end());
    }
    state_->changed.notify_all();
    delete this;
}

ChatStore::ChatStore(ServerClock& clock) : state_(std::make_shared<State>(clock)) {
    state_->ticker = std::thread([state = state_.get()] { state->Tick(); });
}

// Stops the ticker and nothing else: streams still open are not ended here, that is Stop's work.
ChatStore::~ChatStore() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
    }
    state_->changed.notify_all();
    state_->ticker.join();
}

void ChatStore::SetDirectory(Directory directory) {
    std::lock_guard lock(state_->mutex);
    state_->directory = std::move(directory);
}

void ChatStore::AddPerson(Person person) {
    std::lock_guard lock(state_->mutex);
    auto mid = person.mid;
    state_->people[mid] = std::move(person);
}

void ChatStore::AddRoom(Room room) {
    std::lock_guard lock(state_->mutex);
    // The replaced room's ids are freed before the new ones go in; the other way round would lose
    // ids that both rooms hold.
    if (const auto old = state_->rooms.find(room.id); old != state_->rooms.end())
        for (const auto& message : old->second.messages) state_->messageIds.erase(message.id);
    // A permission given with the room is kept; a member without one counts as APPROVED. Page
    // relies on an entry for the asking member.
    for (const auto& mid : room.members)
        room.permission.try_emplace(mid, pb::ChatMessagePermissionType_Enum_APPROVED);
    if (room.voiceEncrypt.empty()) room.voiceEncrypt = RandomTokenText();
    // Page searches by time, TakeMessage inserts by time and TalksOf takes the last message as the
    // newest, so the list has to be in time order from the start. The stable sort keeps messages
    // of the same time in their given order.
    std::stable_sort(room.messages.begin(), room.messages.end(),
                     [](const Message& a, const Message& b) { return a.time < b.time; });
    for (const auto& message : room.messages) state_->messageIds.insert(message.id);
    auto id = room.id;
    state_->rooms[id] = std::move(room);
}

void ChatStore::SetRequestPageSize(int size) {
    std::lock_guard lock(state_->mutex);
    // A page of zero would come back empty with has_next set, and paging would not end.
    state_->requestPageSize = std::max(1, size);
}

void ChatStore::AddNgWords(const std::vector<std::string>& words) {
    std::lock_guard lock(state_->mutex);
    for (const auto& word : words)
        if (!word.empty()) state_->ngWords.push_back(FoldedOfChat(word));
}

std::optional<ChatStore::Person> ChatStore::FindPerson(const std::string& mid) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->people.find(mid);
    if (found == state_->people.end()) return std::nullopt;
    return found->second;
}

std::vector<ChatStore::Person> ChatStore::People() const {
    std::lock_guard lock(state_->mutex);
    std::vector<Person> people;
    people.reserve(state_->people.size());
    for (const auto& [mid, person] : state_->people) people.push_back(person);
    return people;
}

bool ChatStore::HoldsPlayerCode(const std::string& code) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->people.begin(), state_->people.end(),
                       [&](const auto& entry) { return !code.empty() && entry.second.code == code; });
}

std::optional<ChatStore::Room> ChatStore::FindRoom(const std::string& id) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->rooms.find(id);
    if (found == state_->rooms.end()) return std::nullopt;
    return found->second;
}

std::optional<ChatStore::Room> ChatStore::RoomOf(const std::string& mid, const std::string& otherMid) const {
    std::lock_guard lock(state_->mutex);
    const auto* room = state_->SharedRoom(mid, otherMid);
    if (!room) return std::nullopt;
    return *room;
}

// Works one way: the viewer stops seeing the other, not the reverse. Messages stay stored, so
// those held back show up in Page once this is lifted.
void ChatStore::Withhold(const std::string& viewerMid, const std::string& fromMid, bool withheld) {
    std::lock_guard lock(state_->mutex);
    if (withheld)
        state_->withheld[viewerMid].insert(fromMid);
    else if (const auto it = state_->withheld.find(viewerMid); it != state_->withheld.end())
        it->second.erase(fromMid);
}

bool ChatStore::HasMessage(const std::string& id) const {
    std::lock_guard lock(state_->mutex);
    return state_->messageIds.contains(id);
}

void ChatStore::RefuseNextStreams(int count) {
    std::lock_guard lock(state_->mutex);
    state_->refuseCount = std::max(0, count);
}

void ChatStore::RefuseNextMessage(pb::ChatStreamResponse_SendError_ErrorType type) {
    std::lock_guard lock(state_->mutex);
    state_->refuseNextMessage = type;
}

void ChatStore::DropStreams() {
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        std::set<Call*> touched;
        for (auto* call : state_->calls) {
            call->End({grpc::StatusCode::UNAVAILABLE, "the local server dropped the stream"}, false);
            touched.insert(call);
        }
        steps = state_->StepsOf(touched);
    }
    State::RunSteps(steps);
}

void ChatStore::SetKeepAlive(bool on) {
    {
        std::lock_guard lock(state_->mutex);
        // When switched on again, the intervals start from now; otherwise each stream whose time
        // passed meanwhile would get a keep-alive at once.
        if (on && !state_->keepAlive) {
            const auto now = state_->clock.NowUnixMilliseconds();
            for (auto* call : state_->calls) call->StartKeepAliveClock(now);
        }
        state_->keepAlive = on;
    }
    state_->changed.notify_all();
}

// Acts for a person without a stream. The message goes through the same room, permission and word
// checks, but with no caller a refusal is silent.
void ChatStore::PeerMessage(const std::string& from, const std::string& to, pb::MessageContent content) {
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        std::set<Call*> touched;
        state_->TakeMessage(from, to, content, nullptr, touched);
        steps = state_->StepsOf(touched);
    }
    State::RunSteps(steps);
}

void ChatStore::PeerTyping(const std::string& from, const std::string& to) {
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        std::set<Call*> touched;
        pb::TypingInfo typing;
        typing.set_typing(true);
        state_->TakeTyping(from, to, typing, touched);
        steps = state_->StepsOf(touched);
    }
    State::RunSteps(steps);
}

void ChatStore::PeerRead(const std::string& from, const std::string& to, const std::string& messageId) {
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        std::set<Call*> touched;
        state_->TakeRead(from, to, messageId, touched);
        steps = state_->StepsOf(touched);
    }
    State::RunSteps(steps);
}

void ChatStore::SetStreamListener(std::function<void(const StreamEvent&)> listener) {
    std::lock_guard lock(state_->listenerMutex);
    state_->listener = std::move(listener);
}

std::size_t ChatStore::InFlight() const {
    std::lock_guard lock(state_->mutex);
    const auto now = state_->clock.NowUnixMilliseconds();
    std::size_t count = 0;
    for (const auto* call : state_->calls) count += call->InFlight(now, state_->keepAlive);
    return count;
}

std::map<int, std::int64_t> ChatStore::WrittenPerStream() const {
    std::lock_guard lock(state_->mutex);
    std::map<int, std::int64_t> written;
    for (const auto* call : state_->calls) written[call->number()] = call->written();
    return written;
}

std::size_t ChatStore::OpenStreamCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(
        std::count_if(state_->calls.begin(), state_->calls.end(), [](const Call* call) { return call->Open(); }));
}

void ChatStore::Stop() {
    std::vector<CallStep> steps;
    {
        std::lock_guard lock(state_->mutex);
        // Set under the same lock as the ends below, so a stream that arrives later is refused in
        // Begin. It stays set until Allow.
        state_->stopping = true;
        std::set<Call*> touched;
        for (auto* call : state_->calls) {
            call->End({grpc::StatusCode::UNAVAILABLE, "the local server is stopping"}, false);
            touched.insert(call);
        }
        steps = state_->StepsOf(touched);
    }
    State::RunSteps(steps);
}

void ChatStore::Allow() {
    std::lock_guard lock(state_->mutex);
    state_->stopping = false;
}

grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse>* ChatStore::Serve(
    const std::string& mid, const grpc::Status& refusal) {
    Call* call = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        call = new Call(state_, ++state_->callCount, mid);
        // Before the ticker can see the call.
        call->StartKeepAliveClock(state_->clock.NowUnixMilliseconds());
        state_->calls.push_back(call);
    }
    call->Begin(refusal);
    return call;
}

// The handlers' side.

namespace {

std::optional<pb::UserProfileSummary> CardOfPerson(const ChatStore::Person& person) {
    pb::UserProfileSummary card;
    card.set_mid(person.mid);
    card.set_name(person.name);
    card.set_thumb_url(person.thumb);
    card.set_online(person.online);
    return card;
}

}  // namespace

// Finds a room by its id or by the other member, and makes a new one for a known target that
// shares none with the caller. A room id the caller is no member of is answered like one that
// doesn't exist.
pb::JoinRoomResponse ChatStore::JoinRoom(const std::string& mid, const pb::JoinRoomRequest& request) {
    pb::JoinRoomResponse response;
    response.set_result(pb::JoinRoomResponse::NOT_FOUND_ROOM);
    // A room is made only with someone who exists.
    const bool byTarget = request.id_case() == pb::JoinRoomRequest::kTargetMid;
    // Card takes the store's lock itself, and one thread can't lock a std::mutex twice, so this
    // comes before the lock below.
    const bool targetKnown = byTarget && !request.target_mid().empty() && request.target_mid() != mid &&
                             Card(request.target_mid(), mid).has_value();
    std::lock_guard lock(state_->mutex);
    const Room* room = nullptr;
    if (request.id_case() == pb::JoinRoomRequest::kRoomId) {
        const auto found = state_->rooms.find(request.room_id());
        if (found != state_->rooms.end() && IsMemberOfRoom(found->second, mid)) room = &found->second;
    } else if (byTarget) {
        room = state_->SharedRoom(mid, request.target_mid());
        if (!room && targetKnown) {
            Room made;
            made.id = state_->NewRoomId();
            made.members = {mid, request.target_mid()};
            // Both sides start with REQUIRE_REQUEST, so whoever writes first makes the request.
            for (const auto& member : made.members)
                made.permission[member] = pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST;
            made.voiceEncrypt = RandomTokenText();
            auto id = made.id;
            room = &(state_->rooms[id] = std::move(made));
        }
    }
    if (!room) return response;
    response.set_result(pb::JoinRoomResponse::SUCCESS);
    for (const auto& member : room->members) {
        auto& entry = *response.add_member_list();
        entry.set_mid(member);
        const auto read = room->lastRead.find(member);
        entry.set_last_read_time(read == room->lastRead.end() ? 0 : read->second);
    }
    return response;
}

std::optional<pb::UserProfileSummary> ChatStore::Card(const std::string& mid,
                                                                 const std::string& viewerMid) const {
    // The directory is copied and called without the lock, so it can ask the store itself without
    // a deadlock. Its card wins; the people added here are the fallback.
    Directory directory;
    {
        std::lock_guard lock(state_->mutex);
        directory = state_->directory;
    }
    if (directory)
        if (auto card = directory(mid, viewerMid)) return card;
    std::lock_guard lock(state_->mutex);
    const auto person = state_->people.find(mid);
    if (person == state_->people.end()) return std::nullopt;
    return CardOfPerson(person->second);
}

// One page in time order for both directions. Forward gives everything from the offset on, with no
// limit and has_next unset; backward gives at most PreviousPageSize messages from before it.
pb::GetChatMessageListResponse ChatStore::Page(const std::string& mid, const pb::GetChatMessageListRequest& request,
                                               bool previous) {
    pb::GetChatMessageListResponse response;
    const auto& target = request.target_mid();
    if (request.require_profile())
        if (auto card = Card(target, mid)) *response.mutable_profile() = std::move(*card);
    std::lock_guard lock(state_->mutex);
    const auto* room = state_->SharedRoom(mid, target);
    if (request.require_permissions()) {
        auto& permissions = *response.mutable_permissions();
        // Without a room the answer is the permission a new room would start with. at() throws on
        // a missing entry and relies on AddRoom and JoinRoom having filled one in for each member.
        permissions.set_message_permission(room ? room->permission.at(mid)
                                                : pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST);
        permissions.set_is_enabled_voice(room && room->voice);
        if (room) response.set_voice_encrypt(room->voiceEncrypt);
    }
    if (!room) return response;
    std::vector<Message> shown;
    // Messages of a withheld partner are taken out before paging, so they fill no place on a page
    // and don't set has_next.
    if (state_->Withholds(mid, target))
        std::copy_if(room->messages.begin(), room->messages.end(), std::back_inserter(shown),
                     [&](const Message& message) { return message.from != target; });
    const auto& messages = state_->Withholds(mid, target) ? shown : room->messages;
    const auto offset = request.offset_time();
    // With times 10, 20, 20 and 30 and an offset of 20, this is the first 20: forward gives 20, 20
    // and 30, backward gives 10.
    const auto atOrAfter = std::lower_bound(messages.begin(), messages.end(), offset,
                                            [](const Message& message, std::int64_t time) { return message.time < time; });
    auto first = atOrAfter;
    auto last = messages.end();
    if (previous) {
        last = offset == 0 || offset == NewestOffsetTime ? messages.end() : atOrAfter;
        // The page is the newest part of what lies before last; has_next tells that older messages
        // remain.
        first = last - std::min<std::ptrdiff_t>(PreviousPageSize, last - messages.begin());
        response.set_has_next(first != messages.begin());
    }
    for (auto message = first; message != last; ++message)
        *response.add_message_info_list() = State::InfoOf(*room, *message);
    return response;
}

pb::GetChatMessageListResponse ChatStore::LatestMessages(const std::string& mid,
                                                         const pb::GetChatMessageListRequest& request) {
    return Page(mid, request, false);
}

pb::GetChatMessageListResponse ChatStore::PreviousMessages(const std::string& mid,
                                                           const pb::GetChatMessageListRequest& request) {
    return Page(mid, request, true);
}

pb::UpdateMessagePermissionResponse ChatStore::Approve(const std::string& mid, const std::string& targetMid) {
    pb::UpdateMessagePermissionResponse response;
    std::lock_guard lock(state_->mutex);
    auto* room = state_->SharedRoom(mid, targetMid);
    if (!room) return response;
    // Only a request the partner made can be approved; approving twice changes nothing.
    auto& own = room->permission[mid];
    if (own == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING) {
        own = room->permission[targetMid] = pb::ChatMessagePermissionType_Enum_APPROVED;
    } else if (own != pb::ChatMessagePermissionType_Enum_APPROVED) {
        return response;
    }
    response.set_result(pb::UpdateMessagePermissionResponse::SUCCESS);
    return response;
}

// Puts the caller's own side back to REQUIRE_REQUEST and leaves the partner's as it is: a partner
// in REQUEST_PENDING still can't send, while a message from the caller opens a new request the
// other way.
pb::UpdateMessagePermissionResponse ChatStore::Reject(const std::string& mid, const std::string& targetMid) {
    pb::UpdateMessagePermissionResponse response;
    std::lock_guard lock(state_->mutex);
    auto* room = state_->SharedRoom(mid, targetMid);
    if (!room) return response;
    auto& own = room->permission[mid];
    if (own != pb::ChatMessagePermissionType_Enum_APPROVE_PENDING) return response;
    own = pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST;
    response.set_result(pb::UpdateMessagePermissionResponse::SUCCESS);
    return response;
}

// A room as one member sees it, copied under the lock so that cards can be looked up after it is
// released.
struct ChatStore::TalkOfRoom {
    std::string roomId;
    std::string partner;
    std::optional<pb::MessageInfo> top;
    std::int32_t unread = 0;
};

// The rooms of one mid, split in two by its own permission: those in APPROVE_PENDING are requests,
// the others talks. A room with a withheld partner is in neither list.
std::vector<ChatStore::TalkOfRoom> ChatStore::TalksOf(const std::string& mid, bool requests) const {
    std::vector<TalkOfRoom> talks;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [id, room] : state_->rooms) {
            if (!IsMemberOfRoom(room, mid)) continue;
            const auto permission = room.permission.find(mid);
            const bool awaitsApproval = permission != room.permission.end() &&
                                        permission->second == pb::ChatMessagePermissionType_Enum_APPROVE_PENDING;
            if (awaitsApproval != requests) continue;
            if (state_->Withholds(mid, PartnerInRoom(room, mid))) continue;
            TalkOfRoom talk{id, PartnerInRoom(room, mid), std::nullopt, 0};
            if (!room.messages.empty()) talk.top = State::InfoOf(room, room.messages.back());
            const auto read = room.lastRead.find(mid);
            const auto extra = room.unread.find(mid);
            // The extra count plus the partner's messages after the mark: an extra of 2, a mark of
            // 100 and messages at 90, 100 and 110 give 3.
            std::int64_t unread = extra == room.unread.end() ? 0 : extra->second;
            for (const auto& message : room.messages)
                if (message.from == talk.partner && (read == room.lastRead.end() || message.time > read->second))
                    ++unread;
            talk.unread = static_cast<std::int32_t>(std::min<std::int64_t>(unread, std::numeric_limits<std::int32_t>::max()));
            talks.push_back(std::move(talk));
        }
    }
    // The rooms come in id order; that order stays among equal times.
    std::stable_sort(talks.begin(), talks.end(), [](const TalkOfRoom& a, const TalkOfRoom& b) {
        // Rooms with messages come before empty ones; two empty rooms compare equal, as the sort
        // needs.
        if (!a.top || !b.top) return a.top.has_value() && !b.top.has_value();
        return a.top->time() > b.top->time();
    });
    return talks;
}

// Must be called without the lock, as Card takes it. A partner without a card still gets a profile
// holding the mid, so the talk can be told apart.
pb::TalkListInfo ChatStore::InfoOfTalk(const std::string& mid, const TalkOfRoom& talk) const {
    pb::TalkListInfo info;
    if (auto card = Card(talk.partner, mid))
        *info.mutable_profile() = std::move(*card);
    else
        info.mutable_profile()->set_mid(talk.partner);
    if (talk.top) *info.mutable_top_message() = *talk.top;
    info.set_unread_count(talk.unread);
    info.set_room_id(talk.roomId);
    return info;
}

pb::GetTalkListResponse ChatStore::TalkList(const std::string& mid) {
    pb::GetTalkListResponse response;
    for (const auto& talk : TalksOf(mid, false)) *response.add_talk_list() = InfoOfTalk(mid, talk);
    std::int64_t requestUnread = 0;
    const auto requests = TalksOf(mid, true);
    for (const auto& request : requests) requestUnread += request.unread;
    response.set_has_message_request(!requests.empty());
    response.set_message_request_unread_count(
        static_cast<std::int32_t>(std::min<std::int64_t>(requestUnread, std::numeric_limits<std::int32_t>::max())));
    return response;
}

pb::GetMessageRequestListResponse ChatStore::RequestList(const std::string& mid,
                                                         const pb::GetMessageRequestListRequest& request) {
    pb::GetMessageRequestListResponse response;
    int pageSize = DefaultRequestPageSize;
    {
        std::lock_guard lock(state_->mutex);
        pageSize = state_->requestPageSize;
    }
    auto talks = TalksOf(mid, true);
    // Requests at or after the offset are left out: with top messages at 30, 20 and 10, an offset
    // of 20 leaves just the 10. Zero starts from the newest.
    const auto offset = request.offset_time();
    // A room without messages is older than any time.
    if (offset != 0)
        std::erase_if(talks, [&](const TalkOfRoom& talk) { return talk.top && talk.top->time() >= offset; });
    const auto count = std::min<std::size_t>(talks.size(), static_cast<std::size_t>(pageSize));
    for (std::size_t i = 0; i < count; ++i) *response.add_request_list() = InfoOfTalk(mid, talks[i]);
    response.set_has_next(talks.size() > count);
    return response;
}

// The person is looked up as its own viewer; without a card the status is OTHER.
pb::LoginStatus_Enum ChatStore::LoginStatus(const std::string& mid) const {
    const auto card = Card(mid, mid);
    return card ? card->online() : pb::LoginStatus_Enum_OTHER;
}

}  // namespace LocalServer
