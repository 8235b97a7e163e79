#include "app/savedata/ChatMessageAccessor.h"

#include <algorithm>
#include <optional>

#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData {

namespace {

using Brivel::DocDb::Op;
using Brivel::DocDb::Order;
using ChatEntry = ChatMessageAccessor::Message;

constexpr std::size_t ChatInsertBatchSize = 5000;

// A stored time comes back in local time; MinValue and MaxValue come back as themselves.
Engine::DateTime StoredChatTimeToUtc(Engine::DateTime time) {
    return time.Kind() == Engine::DateTimeKind::Local ? time.ToUniversalTime() : time;
}

template <class Messages>
std::vector<ChatEntry> ConvertChatMessagesWithContent(const Messages& messages) {
    std::vector<ChatEntry> converted;
    converted.reserve(static_cast<std::size_t>(messages.size()));
    for (const auto& message : messages)
        if (message.has_content()) converted.push_back(ChatMessageAccessor::ConvertFromMessageInfo(message));
    return converted;
}

}  // namespace

ChatMessageAccessor::Message ChatMessageAccessor::ConvertFromMessageInfo(const pb::MessageInfo& message) {
    if (!message.has_content())
        throw Engine::ArgumentException("The message " + message.message_id() + " has no content.", "message");
    Message converted;
    converted.MessageId = message.message_id();
    converted.FromMid = message.from_mid();
    converted.Time = TimeUtility::ServerTimeToUtcDateTime(message.time());
    converted.IsRead = message.read();
    converted.MessageType = message.content().type();
    converted.MessageContent = message.content().content();
    return converted;
}

bool ChatMessageAccessor::HasData(const std::string& mid) { return getCollection(mid).Count() > 0; }

void ChatMessageAccessor::SaveMessageBulk(const std::vector<pb::MessageInfo>& messages, const std::string& mid) {
    SaveConverted(ConvertChatMessagesWithContent(messages), mid);
}

void ChatMessageAccessor::SaveMessageBulk(const google::protobuf::RepeatedPtrField<pb::MessageInfo>& messages,
                                          const std::string& mid) {
    SaveConverted(ConvertChatMessagesWithContent(messages), mid);
}

void ChatMessageAccessor::SaveConverted(std::vector<Message> converted, const std::string& mid) {
    auto collection = getCollection(mid);
    // A page is replaced whole or not at all.
    auto transaction = collection.BeginTransaction();
    // Made before the deletes, so that each one finds its message through the index.
    collection.EnsureIndex(&Message::MessageId);
    collection.EnsureIndex(&Message::Time);
    for (const auto& message : converted)
        collection.DeleteMany(collection.Query().Where(&Message::MessageId, Op::Equal, message.MessageId));

    // The newest read message; of equal times the first given. Found before the insert, which
    // moves nothing but keeps the search apart from the writes.
    const Message* newestRead = nullptr;
    for (const auto& message : converted)
        if (message.IsRead && (!newestRead || message.Time > newestRead->Time)) newestRead = &message;
    std::optional<std::pair<Engine::DateTime, std::string>> readMark;
    if (newestRead) readMark.emplace(newestRead->Time, newestRead->FromMid);

    collection.InsertBulk(converted, ChatInsertBatchSize);
    if (readMark) SetMessageRead(collection, readMark->first, readMark->second);
    transaction.Commit();
}

std::vector<ChatMessageAccessor::Message> ChatMessageAccessor::GetMessage(const std::string& mid,
                                                                         std::int32_t offset) {
    auto page = getCollection(mid).Query().OrderBy(&Message::Time, Order::Descending).Skip(offset).Limit(Limit).ToList();
    std::reverse(page.begin(), page.end());
    return page;
}

std::vector<ChatMessageAccessor::Message> ChatMessageAccessor::SetRead(const std::string& targetMid,
                                                                      const std::string& messageId) {
    auto collection = getCollection(targetMid);
    const auto message = collection.Query().Where(&Message::MessageId, Op::Equal, messageId).First();
    if (!message) return {};
    return SetMessageRead(collection, message->Time, message->FromMid);
}

std::vector<ChatMessageAccessor::Message> ChatMessageAccessor::UpdateRead(const std::string& targetMid,
                                                                         const std::string& readMid,
                                                                         Engine::DateTime readTime) {
    const auto utc = readTime.Kind() == Engine::DateTimeKind::Local
                         ? readTime.ToUniversalTime()
                         : Engine::DateTime::SpecifyKind(readTime, Engine::DateTimeKind::Utc);
    auto collection = getCollection(targetMid);
    return SetMessageRead(collection, utc.ToLocalTime(), readMid);
}

Engine::DateTime ChatMessageAccessor::PreviousMessageTime(const std::string& mid) {
    const auto oldest = getCollection(mid).Min(&Message::Time);
    return oldest ? StoredChatTimeToUtc(*oldest) : Engine::DateTime::MinValue;
}

Engine::DateTime ChatMessageAccessor::LastMessageTime(const std::string& mid) {
    const auto newest = getCollection(mid).Max(&Message::Time);
    return newest ? StoredChatTimeToUtc(*newest) : Engine::DateTime::MinValue;
}

std::vector<ChatMessageAccessor::Message> ChatMessageAccessor::SetMessageRead(TypedCollection<Message>& collection,
                                                                             Engine::DateTime readTime,
                                                                             const std::string& readMid) {
    auto unread = collection.Query()
                      .Where(&Message::Time, Op::LessOrEqual, readTime)
                      .Where(&Message::FromMid, Op::Equal, readMid)
                      .Where(&Message::IsRead, Op::Equal, false)
                      .OrderBy(&Message::Time)
                      .ToList();
    if (unread.empty()) return unread;
    auto transaction = collection.BeginTransaction();
    for (auto& message : unread) {
        message.IsRead = true;
        collection.Update(message);
    }
    transaction.Commit();
    return unread;
}

}  // namespace Tamsine::SaveData
