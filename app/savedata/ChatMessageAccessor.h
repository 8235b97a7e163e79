#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"
#include "proto/chat.pb.h"

namespace Tamsine::SaveData {

// The cached messages of every one-to-one conversation, one collection per partner. Times are
// instants: every comparison and ordering by Time compares instants. Message ids and sender mids
// compare ignoring letter case.
class ChatMessageAccessor {
public:
    struct Message {
        std::int32_t Id = 0;
        std::string MessageId;
        // The sender: the partner or the user.
        std::string FromMid;
        // The send time, read back in local time.
        Engine::DateTime Time = Engine::DateTime::MinValue;
        bool IsRead = false;
        pb::ChatMessageType_Enum MessageType = pb::ChatMessageType_Enum_MSG_TEXT;
        // The text, or the address of the voice file or the GIF.
        std::string MessageContent;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Message::Id), Field("MessageId", &Message::MessageId),
                                   Field("FromMid", &Message::FromMid), Field("Time", &Message::Time),
                                   Field("IsRead", &Message::IsRead), Field("MessageType", &Message::MessageType),
                                   Field("MessageContent", &Message::MessageContent));
        }
    };

    explicit ChatMessageAccessor(PartnerCollectionProvider<Message> getCollection)
        : getCollection(std::move(getCollection)) {}

    // A new document of a wire message; Engine::ArgumentException when it has no content.
    static Message ConvertFromMessageInfo(const pb::MessageInfo& message);

    bool HasData(const std::string& mid);
    // Stores a page of one conversation: messages without content are skipped, stored copies of
    // the page's messages are replaced, and the newest read message marks every earlier message
    // of its sender as read.
    void SaveMessageBulk(const std::vector<pb::MessageInfo>& messages, const std::string& mid);
    void SaveMessageBulk(const google::protobuf::RepeatedPtrField<pb::MessageInfo>& messages, const std::string& mid);
    // At most Limit messages after skipping `offset` from the newest, oldest first.
    std::vector<Message> GetMessage(const std::string& mid, std::int32_t offset);
    // Marks the message and the earlier ones of its sender as read; the messages changed, oldest
    // first (as for UpdateRead).
    std::vector<Message> SetRead(const std::string& targetMid, const std::string& messageId);
    // Marks readMid's messages up to readTime (an instant; Unspecified counts as UTC) as read; the
    // messages changed.
    std::vector<Message> UpdateRead(const std::string& targetMid, const std::string& readMid,
                                    Engine::DateTime readTime);
    // The oldest and the newest cached time in UTC; DateTime::MinValue for an empty conversation.
    Engine::DateTime PreviousMessageTime(const std::string& mid);
    Engine::DateTime LastMessageTime(const std::string& mid);

    // Messages per page.
    const std::int32_t Limit = 20;
    // The partner's collection of the file current at the call.
    const PartnerCollectionProvider<Message> getCollection;

private:
    void SaveConverted(std::vector<Message> converted, const std::string& mid);
    static std::vector<Message> SetMessageRead(TypedCollection<Message>& collection, Engine::DateTime readTime,
                                               const std::string& readMid);
};

}  // namespace Tamsine::SaveData
