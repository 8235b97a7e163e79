#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "proto/chat.pb.h"
#include "proto/profile.pb.h"

namespace grpc {
class ServerContext;
class Status;
template <class W, class R>
class ServerReaderWriter;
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
        std::string voiceEncrypt;
        std::map<std::string, std::int64_t> lastRead;  // Unix ms per mid
        std::vector<Message> messages;                 // oldest first
    };
    // What a stream call did, for tools and tests. Called on the server's threads.
    struct StreamEvent {
        enum class Kind { Open, Close, Got };
        Kind kind = Kind::Open;
        int stream = 0;  // counts stream calls from 1, refused ones too
        std::string mid;  // the caller
        pb::ChatStreamRequest request;  // Got only
    };

    explicit ChatStore(ServerClock& clock);
    ~ChatStore();

    // Seeding; a room id or person mid given twice replaces the first.
    void AddPerson(Person person);
    void AddRoom(Room room);
    // Words no message may contain (compared ignoring letter case), added to the list.
    void AddNgWords(const std::vector<std::string>& words);
    std::optional<Person> FindPerson(const std::string& mid) const;
    std::optional<Room> FindRoom(const std::string& id) const;

    // Driving the streams.
    void RefuseNextStreams(int count);  // the next `count` calls fail UNAVAILABLE
    void DropStreams();                 // the open calls end at once, UNAVAILABLE
    void SetKeepAlive(bool on);         // a server keep-alive every 30 s of server time; on at start
    // The partner `from` acts towards `to` as on its own stream: a new message (stored, echoed and
    // forwarded as if it came up a stream), a typing notice, a read mark.
    void PeerMessage(const std::string& from, const std::string& to, pb::MessageContent content);
    void PeerTyping(const std::string& from, const std::string& to);
    void PeerRead(const std::string& from, const std::string& to, const std::string& messageId);
    void SetStreamListener(std::function<void(const StreamEvent&)> listener);
    // Requests read from a stream and not yet handled, plus responses queued and not yet written.
    std::size_t InFlight() const;
    std::size_t OpenStreamCount() const;
    // Ends every open stream and refuses new ones: the server is stopping.
    void Stop();

    // The handlers' side, for a caller already authenticated as `mid`.
    pb::JoinRoomResponse JoinRoom(const std::string& mid, const pb::JoinRoomRequest& request, bool& notFound);
    pb::GetChatMessageListResponse LatestMessages(const std::string& mid, const pb::GetChatMessageListRequest& request);
    pb::GetChatMessageListResponse PreviousMessages(const std::string& mid, const pb::GetChatMessageListRequest& request);
    pb::UpdateMessagePermissionResponse Approve(const std::string& mid, const std::string& targetMid);
    pb::UpdateMessagePermissionResponse Reject(const std::string& mid, const std::string& targetMid);
    pb::LoginStatus_Enum LoginStatus(const std::string& mid) const;
    grpc::Status Serve(const std::string& mid, grpc::ServerContext& context,
                       grpc::ServerReaderWriter<pb::ChatStreamResponse, pb::ChatStreamRequest>& stream);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace LocalServer
