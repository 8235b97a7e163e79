#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proto/chat.pb.h"
#include "proto/profile.pb.h"

namespace grpc {
class Status;
template <class Request, class Response>
class ServerBidiReactor;
}  // namespace grpc

namespace LocalServer {

class ServerClock;

// The chat rooms, their messages and the open ChatStream calls. A room has two members, a
// messaging permission per member, a voice flag and password, each member's last read time and
// its messages. Thread-safe: handlers call it from their threads, tests and tools from theirs.
class ChatStore {
public:
    struct Person {
        std::string mid;
        std::string name;
        std::string thumb;
        pb::LoginStatus_Enum online = pb::LoginStatus_Enum_OTHER;
        // The rest of the profile GetProfile answers.
        std::string code;
        std::string intro;
        std::vector<pb::ProfileLink> links;
        std::int64_t codeChangedMs = 0;  // Unix ms of the last player code change; 0: never
    };
    struct Message {
        std::string id;
        std::string from;
        std::int64_t time = 0;  // Unix ms
        pb::ChatMessageType_Enum type = pb::ChatMessageType_Enum_MSG_TEXT;
        std::string content;
    };
    struct Room {
        std::string id;
        std::vector<std::string> members;  // two mids
        std::map<std::string, pb::ChatMessagePermissionType_Enum> permission;
        bool voice = false;
        std::string voiceEncrypt;  // a secret: never logged
        std::map<std::string, std::int64_t> lastRead;  // Unix ms per mid
        std::vector<Message> messages;                 // oldest first
        // Per mid: the partner's unread messages beyond those listed, as if older than all of them;
        // the member's next read mark clears it.
        std::map<std::string, std::int32_t> unread;
    };
    // What a stream call did, for tools and tests. Called on the server's threads.
    struct StreamEvent {
        enum class Kind { Open, Close, Got };
        Kind kind = Kind::Open;
        int stream = 0;  // counts stream calls from 1, refused ones too
        std::string mid;  // the caller; empty when its token was refused
        pb::ChatStreamRequest request;  // Got only
    };

    // A larger request ends its call RESOURCE_EXHAUSTED, as gRPC's own size limit does.
    static constexpr std::size_t MaxRequestBytes = 1u << 20;
    static constexpr int PreviousPageSize = 20;
    static constexpr std::int64_t KeepAliveIntervalMs = 30'000;  // of server time
    // The year 1 of the common era, and 0: GetPreviousMessageList's "from the newest".
    static constexpr std::int64_t NewestOffsetTime = -62135596800000LL;
    static constexpr int DefaultRequestPageSize = 10;

    // The accounts' side: the card of the user with this mid as `viewerMid` sees it (with
    // `fan_of_self`), or nothing when no account has the mid. Called without the store's lock.
    using Directory = std::function<std::optional<pb::UserProfileSummary>(const std::string& mid,
                                                                          const std::string& viewerMid)>;

    explicit ChatStore(ServerClock& clock);
    ~ChatStore();
    ChatStore(const ChatStore&) = delete;
    ChatStore& operator=(const ChatStore&) = delete;

    void SetDirectory(Directory directory);

    // Seeding; a room id or person mid given twice replaces the first. A room's messages are kept
    // in time order; a member without a permission is APPROVED, one without a voice password gets
    // a random one.
    void AddPerson(Person person);
    void AddRoom(Room room);
    // Rooms per message-request page, from 1.
    void SetRequestPageSize(int size);
    // Words no text message may contain (compared ignoring letter case), added to the list.
    void AddNgWords(const std::vector<std::string>& words);
    std::optional<Person> FindPerson(const std::string& mid) const;
    // Every seeded person, by mid.
    std::vector<Person> People() const;
    // Whether a person holds the player code.
    bool HoldsPlayerCode(const std::string& code) const;
    std::optional<Room> FindRoom(const std::string& id) const;
    // The room the two share, if any.
    std::optional<Room> RoomOf(const std::string& mid, const std::string& otherMid) const;
    // Whether a message has this id in any room.
    bool HasMessage(const std::string& id) const;
    // `viewerMid` no longer sees the messages of `fromMid` (a block): their room leaves its talk and
    // request lists, their messages its pages, and their new messages are not forwarded to it.
    void Withhold(const std::string& viewerMid, const std::string& fromMid, bool withheld);

    // Driving the streams.
    void RefuseNextStreams(int count);  // the next `count` calls fail UNAVAILABLE
    void DropStreams();                 // the open calls end at once, UNAVAILABLE
    // The next message a stream sends (from any caller) is refused with `type` and not stored, as a
    // refusal of the server's own would be; a later call replaces one not yet used.
    void RefuseNextMessage(pb::ChatStreamResponse_SendError_ErrorType type);
    // A server keep-alive every 30 s of server time on each open stream, counted from its open or
    // its last keep-alive, and from the switch when switched on again; on at start.
    void SetKeepAlive(bool on);
    // The partner `from` acts towards `to` as on its own stream: a new message (stored, echoed and
    // forwarded as if it came up a stream), a typing notice, a read mark.
    void PeerMessage(const std::string& from, const std::string& to, pb::MessageContent content);
    void PeerTyping(const std::string& from, const std::string& to);
    void PeerRead(const std::string& from, const std::string& to, const std::string& messageId);
    // Events of one call arrive in order, events of all calls one at a time; the listener must not
    // set another listener. Calls still open may tell it more until the server has shut down, so
    // clear it first when what it holds goes sooner.
    void SetStreamListener(std::function<void(const StreamEvent&)> listener);
    // Requests read from a stream and not yet handled, plus responses queued (or keep-alives due)
    // and not yet written, plus calls told to end that have not yet closed. A request still on
    // its way from the client is not seen until the server reads it.
    std::size_t InFlight() const;
    // Responses written so far on each call not yet closed, by call number: a response written and
    // not yet read by the client is on its way over the wire.
    std::map<int, std::int64_t> WrittenPerStream() const;
    std::size_t OpenStreamCount() const;
    // Ends every open stream and refuses new ones: the server is stopping.
    void Stop();
    // Streams may open again: the server starts.
    void Allow();

    // The handlers' side, for a caller already authenticated as `mid`.
    // The caller's talks: every room of `mid` not awaiting its approval, newest message first,
    // rooms without messages last, ties in room id order; with the count of the requests.
    pb::GetTalkListResponse TalkList(const std::string& mid);
    // A page of the rooms awaiting the caller's approval in the same order, from the rooms whose
    // newest message is strictly older than `offset_time` (0: from the first).
    pb::GetMessageRequestListResponse RequestList(const std::string& mid,
                                                  const pb::GetMessageRequestListRequest& request);
    pb::JoinRoomResponse JoinRoom(const std::string& mid, const pb::JoinRoomRequest& request);
    pb::GetChatMessageListResponse LatestMessages(const std::string& mid, const pb::GetChatMessageListRequest& request);
    pb::GetChatMessageListResponse PreviousMessages(const std::string& mid, const pb::GetChatMessageListRequest& request);
    pb::UpdateMessagePermissionResponse Approve(const std::string& mid, const std::string& targetMid);
    pb::UpdateMessagePermissionResponse Reject(const std::string& mid, const std::string& targetMid);
    pb::LoginStatus_Enum LoginStatus(const std::string& mid) const;
    // Serves one ChatStream call of `mid`; a call with a `refusal` other than OK only counts, is
    // told to the listener and ends with it.
    grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse>* Serve(const std::string& mid,
                                                                                  const grpc::Status& refusal);

private:
    struct State;
    class Call;
    struct CallStep;

    // The card of `mid` as `viewerMid` sees it: the account's, else the person's.
    std::optional<pb::UserProfileSummary> Card(const std::string& mid, const std::string& viewerMid) const;
    pb::GetChatMessageListResponse Page(const std::string& mid, const pb::GetChatMessageListRequest& request,
                                        bool previous);
    struct TalkOfRoom;
    // The rooms of `mid`, awaiting its approval or not, in talk list order.
    std::vector<TalkOfRoom> TalksOf(const std::string& mid, bool requests) const;
    pb::TalkListInfo InfoOfTalk(const std::string& mid, const TalkOfRoom& talk) const;

    std::shared_ptr<State> state_;
};

}  // namespace LocalServer
