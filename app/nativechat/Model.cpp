/*
 * Runs one chat room at a time, turning server pages and cached messages into an observable list
 * of display rows. Init joins the room, fetches a page, saves it to the cache, fills items from
 * there and builds the rows; LoadMore then extends the top and Refresh the bottom. currentOffset
 * counts how far the cache has been read, and messageDataDic finds rows by message id. Coroutines
 * check a shared alive flag and a cancellation token after each await, because the model may be
 * gone or showing another room by then. Dispose empties the model so that another Init can follow.
 */
#include "app/nativechat/Model.h"

#include <algorithm>
#include <utility>

#include "app/asset/GifHosts.h"
#include "app/chat/IGrpcChatClient.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/net/ChatServiceRpcClient.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::NativeChat {

using UI::Chat::NativeChatDateItem;
using UI::Chat::NativeChatDeletedStampItem;
using UI::Chat::NativeChatGifItem;
using UI::Chat::NativeChatItemData;
using UI::Chat::NativeChatMessageItem;
using UI::Chat::NativeChatUnReadItem;
using UI::Chat::NativeChatVoiceItem;

namespace {

// Marks a load in flight for as long as it lives, unless the model went first.
class LoadingScope {
public:
    // Counts loads instead of just setting the flag: with two overlapping, the count goes 1, 2, 1,
    // 0 and the flag drops only at the last step.
    LoadingScope(std::shared_ptr<bool> alive, int& count, bool& flag) : alive(std::move(alive)), count(count), flag(flag) {
        flag = ++count > 0;
    }
    // count and flag are references into the model, so they are touched only while alive is true.
    // The scope shares ownership of alive, which keeps the flag itself readable after the model is
    // destroyed.
    ~LoadingScope() {
        if (*alive) flag = --count > 0;
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::shared_ptr<bool> alive;
    int& count;
    bool& flag;
};

std::shared_ptr<const Brivel::Net::RequestArgs> RoomArgs(Engine::CancellationToken token) {
    return std::make_shared<const Brivel::Net::RequestArgs>(token);
}

// Protobuf can hand over enum numbers this build does not know; those become NONE, so later code
// sees only declared values.
pb::ChatMessagePermissionType_Enum KnownPermission(int value) {
    return pb::ChatMessagePermissionType_Enum_IsValid(value) ? static_cast<pb::ChatMessagePermissionType_Enum>(value)
                                                            : pb::ChatMessagePermissionType_Enum_NONE;
}

// Partner messages that arrive while the first page loads.
struct PreReceiveBuffer {
    // Init and its stream subscription share this object; Init turns collecting off once the page
    // request has returned.
    bool collecting = true;
    std::vector<SaveData::ChatMessageAccessor::Message> messages;
};

}  // namespace

Model::Model(GetClient getClient, const User::IReadOnlyUserModel& userModel, SaveData::ChatMessageAccessor& chatMessageAccessor,
             const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)),
      userModel(userModel),
      chatMessageCache(chatMessageAccessor),
      bannedGiphyMaster(bannedGiphyMaster) {}

// alive goes false before anything is cancelled or disposed, so a coroutine resumed from here on
// finds the model gone and leaves its members alone.
Model::~Model() {
    *alive = false;
    if (cancellation) cancellation->Cancel();
    for (auto& entry : pending) entry->timeout.Dispose();
    typingWatch.Dispose();
    if (disposable) disposable->Dispose();
    if (listDisplayData) listDisplayData->Dispose();
}

// Empty without an account, in which case no message with a sender counts as own.
std::string Model::OwnMid() const {
    const auto* account = userModel.Account();
    return account ? account->Mid() : std::string();
}

// Both bounds are included. Messages outside them are dropped before their time has to be
// converted to a DateTime.
bool Model::ServerTimeInRange(std::int64_t millis) {
    const std::int64_t min = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MinValue);
    const std::int64_t max = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
    return millis >= min && millis <= max;
}

// For a time that must not be discarded: a value below the range becomes its minimum, one above it
// the maximum, and the conversion stays within what DateTime can hold.
Engine::DateTime Model::ClampedServerTime(std::int64_t millis) {
    const std::int64_t min = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MinValue);
    const std::int64_t max = TimeUtility::UtcDateTimeToServerTime(Engine::DateTime::MaxValue);
    return TimeUtility::ServerTimeToUtcDateTime(std::clamp(millis, min, max));
}

std::int64_t Model::CachedCount() { return chatMessageCache.getCollection(sendMid).Count(); }

// Joins by room id when there is one, otherwise by the partner's mid. Succeeds only if the partner
// is in the returned member list, whose last read time then updates the read state in the cache.
// The strings are taken by value because they must outlive the await. Needs cancellation to be
// set, which Init does first.
Engine::Task<bool> Model::JoinRoom(std::string mid, std::string roomId) {
    auto alive = this->alive;
    auto token = cancellation->Token();
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    pb::JoinRoomRequest request;
    if (!roomId.empty())
        request.set_room_id(roomId);
    else
        request.set_target_mid(mid);
    Engine::Task<Brivel::Net::RpcResult<pb::JoinRoomResponse>> joining =
        client->ChatService().JoinRoomAsync(std::move(request), RoomArgs(token));
    auto result = co_await joining;
    // alive must be tested first: it is this coroutine's own copy of the pointer, while everything
    // reached through the model may no longer exist.
    if (!*alive || token.IsCancellationRequested() || result.HasError() || !result.Result) co_return false;
    const auto& members = result.Result->member_list();
    auto partner = std::find_if(members.begin(), members.end(), [&](const pb::ChatRoomMember& m) { return m.mid() == mid; });
    if (partner == members.end()) co_return false;
    chatMessageCache.UpdateRead(mid, OwnMid(), ClampedServerTime(partner->last_read_time()));
    co_return true;
}

// Opens a room, replacing the one before. The previous token is cancelled and the room fields are
// set before the first await, so an older opening still waiting sees its own token cancelled and
// stops. Returns true only after the row list has been built.
Engine::Task<bool> Model::Init(std::string mid, std::string roomId, std::shared_ptr<Chat::IGrpcChatClient> chatClient) {
    auto alive = this->alive;
    this->chatClient = std::move(chatClient);
    if (cancellation) cancellation->Cancel();
    cancellation = std::make_shared<Engine::CancellationTokenSource>();
    auto token = cancellation->Token();
    sendMid = mid;
    this->roomId = roomId;
    hasNext = false;

    Engine::Task<bool> joining = JoinRoom(mid, roomId);
    const bool joined = co_await joining;
    if (!*alive || !joined || token.IsCancellationRequested()) co_return false;

    SubscribeObservables(mid);
    // Partner messages that arrive while the first page loads would be lost when items is
    // rebuilt from the cache below.
    auto buffer = std::make_shared<PreReceiveBuffer>();
    if (this->chatClient) {
        // The handler captures the shared buffer and a copy of mid, not this coroutine's locals,
        // because the subscription can outlive the coroutine. disposable must exist by this point.
        disposable->Add(this->chatClient->ReceiveObs().Subscribe([buffer, mid](const pb::ChatStreamResponse& response) {
            if (!buffer->collecting || !response.has_new_message()) return;
            const auto& message = response.new_message();
            if (!message.has_content() || message.from_mid() != mid || !ServerTimeInRange(message.time())) return;
            // Keeping the earliest leaves no hole: what does not fit is the tail a catch-up appends.
            if (buffer->messages.size() < static_cast<std::size_t>(MaxPageMessages))
                buffer->messages.push_back(SaveData::ChatMessageAccessor::ConvertFromMessageInfo(message));
        }));
    }

    LoadingScope loading(alive, loadingCount, isDataLoading);
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    pb::GetChatMessageListRequest request;
    request.set_target_mid(mid);
    request.set_require_profile(true);
    request.set_require_permissions(true);
    const bool cached = chatMessageCache.HasData(mid);
    // With cached messages, the page asked for runs forward from the newest of them; with none, it
    // runs backward from the time the cache gives as its older end.
    request.set_offset_time(TimeUtility::UtcDateTimeToServerTime(
        cached ? chatMessageCache.LastMessageTime(mid) : chatMessageCache.PreviousMessageTime(mid)));
    Engine::Task<Brivel::Net::RpcResult<pb::GetChatMessageListResponse>> paging =
        cached ? client->ChatService().GetLatestMessageListAsync(std::move(request), RoomArgs(token))
               : client->ChatService().GetPreviousMessageListAsync(std::move(request), RoomArgs(token));
    auto result = co_await paging;
    if (!*alive) co_return false;
    // Switched off before the failure check, so that a failed page does not leave the handler
    // collecting.
    buffer->collecting = false;
    // A newer opening owns the room's fields by now: nothing of this page may reach them.
    if (result.HasError() || !result.Result || token.IsCancellationRequested()) co_return false;
    const auto& page = *result.Result;
    // A page fetched forward says nothing about older messages, so with a cache they are assumed
    // to exist until LoadMore finds otherwise.
    hasNext = cached || page.has_next();

    // items and currentOffset restart together: the first cache page must be read from offset 0
    // into an empty list.
    items.clear();
    currentOffset = 0;
    isEnabledVoice = page.permissions().is_enabled_voice();
    // Must be set before CreateListDisplayData below, since voice rows receive it when they are
    // made.
    voiceEncryptPass = page.voice_encrypt();
    messagePermissionRp.SetValue(KnownPermission(page.permissions().message_permission()));
    targetNameRp.SetValue(page.profile().name());
    targetThumbRp.SetValue(page.profile().thumb_url());
    fanOfSelfRp.SetValue(page.profile().fan_of_self());

    chatMessageCache.SaveMessageBulk(AcceptedPage(page, cached), mid);
    LoadFromCache(true);
    // A page bigger than one cache page leaves older messages in the cache to page in.
    if (!cached && CachedCount() > currentOffset) hasNext = true;
    // A message can arrive both in the page and on the stream, so the buffered ones are matched by
    // id and only the missing ones are appended.
    for (auto& message : buffer->messages) {
        const bool known = std::any_of(items.begin(), items.end(),
                                       [&](const CachedMessage& m) { return m.MessageId == message.MessageId; });
        if (!known) items.push_back(std::move(message));
    }
    CreateListDisplayData();
    // Opens LoadMore and Refresh, which refuse to run until the list stands.
    isInitialized = true;
    co_return true;
}

// Drops messages with an unusable time, then cuts the page to MaxPageMessages. The order received
// is kept unless a cut is needed, so callers that depend on time order must sort for themselves.
std::vector<pb::MessageInfo> Model::AcceptedPage(const pb::GetChatMessageListResponse& page, bool newerThanOffset) {
    std::vector<pb::MessageInfo> accepted;
    for (const auto& message : page.message_info_list())
        if (ServerTimeInRange(message.time())) accepted.push_back(message);
    if (accepted.size() <= static_cast<std::size_t>(MaxPageMessages)) return accepted;
    // Newer pages run up from the offset, older ones down from it: keep the end next to it.
    std::stable_sort(accepted.begin(), accepted.end(), [&](const pb::MessageInfo& a, const pb::MessageInfo& b) {
        // With a limit of 3 and times 10, 20, 30 and 40, a newer page keeps 10, 20, 30 and an
        // older one 40, 30, 20. Either way no gap opens next to what is already cached.
        return newerThanOffset ? a.time() < b.time() : a.time() > b.time();
    });
    accepted.resize(static_cast<std::size_t>(MaxPageMessages));
    return accepted;
}

// Reads the next page at currentOffset into items, at the end on first load and otherwise in
// front, then advances the offset by the number actually read. An empty page changes nothing. Only
// items is filled here; the caller must make the rows.
std::vector<Model::CachedMessage> Model::LoadFromCache(bool isFirstLoad) {
    auto page = chatMessageCache.GetMessage(sendMid, currentOffset);
    if (isFirstLoad)
        items.insert(items.end(), page.begin(), page.end());
    else
        items.insert(items.begin(), page.begin(), page.end());
    currentOffset += static_cast<std::int32_t>(page.size());
    return page;
}

// Tries the cache first and asks the server only when the cache has nothing further, then saves
// the answer and reads it back through the cache. Refused while another load is running, which
// would otherwise move the same offset.
Engine::Task<bool> Model::LoadMore() {
    if (!hasNext || isDataLoading || !isInitialized) co_return false;
    auto alive = this->alive;
    auto token = cancellation->Token();
    auto fromCache = LoadFromCache(false);
    if (!fromCache.empty()) {
        // Each row goes in at the very top, so the page is walked backwards: a, b, c is inserted
        // as c, b, a and ends up reading a, b, c.
        for (auto it = fromCache.rbegin(); it != fromCache.rend(); ++it) InsertViewMessageTop(*it);
        co_return true;
    }

    LoadingScope loading(alive, loadingCount, isDataLoading);
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    const std::string mid = sendMid;
    pb::GetChatMessageListRequest request;
    request.set_target_mid(mid);
    request.set_offset_time(TimeUtility::UtcDateTimeToServerTime(chatMessageCache.PreviousMessageTime(mid)));
    Engine::Task<Brivel::Net::RpcResult<pb::GetChatMessageListResponse>> paging =
        client->ChatService().GetPreviousMessageListAsync(std::move(request), RoomArgs(token));
    auto result = co_await paging;
    if (!*alive || token.IsCancellationRequested() || result.HasError() || !result.Result) co_return false;
    chatMessageCache.SaveMessageBulk(AcceptedPage(*result.Result, false), mid);
    auto page = LoadFromCache(false);
    // The cache can hold more than the page just read: with 60 cached and an offset of 50, there
    // is more to load even if the server has no older messages.
    hasNext = result.Result->has_next() || CachedCount() > currentOffset;
    for (auto it = page.rbegin(); it != page.rend(); ++it) InsertViewMessageTop(*it);
    co_return true;
}

// Catches up an open room: joins again, which also renews the partner's read time, then fetches
// what is newer than the last cached message and appends it.
Engine::Task<bool> Model::Refresh() {
    if (!isInitialized) co_return false;
    auto alive = this->alive;
    auto token = cancellation->Token();
    const std::string mid = sendMid;
    Engine::Task<bool> joining = JoinRoom(mid, roomId);
    const bool joined = co_await joining;
    if (!*alive || !joined || token.IsCancellationRequested()) co_return false;

    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    pb::GetChatMessageListRequest request;
    request.set_target_mid(mid);
    request.set_offset_time(TimeUtility::UtcDateTimeToServerTime(chatMessageCache.LastMessageTime(mid)));
    request.set_require_profile(true);
    request.set_require_permissions(true);
    Engine::Task<Brivel::Net::RpcResult<pb::GetChatMessageListResponse>> paging =
        client->ChatService().GetLatestMessageListAsync(std::move(request), RoomArgs(token));
    auto result = co_await paging;
    if (!*alive || token.IsCancellationRequested() || result.HasError() || !result.Result) co_return false;

    auto accepted = AcceptedPage(*result.Result, true);
    // Only messages new to the cache move the cache's read position: one already there (the
    // boundary message at the offset) would make the next cache page skip one.
    const std::int64_t before = CachedCount();
    chatMessageCache.SaveMessageBulk(accepted, mid);
    // If a page of 4 includes the boundary message, the count may go from 80 to 83; an offset of
    // 30 then becomes 33 and still points at the same older message.
    currentOffset += static_cast<std::int32_t>(CachedCount() - before);

    // Rows are appended one by one below, so the oldest must come first; AcceptedPage sorts only
    // when it has to cut.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const pb::MessageInfo& a, const pb::MessageInfo& b) { return a.time() < b.time(); });
    for (const auto& message : accepted) {
        if (!message.has_content()) continue;
        // Already on screen: the row is kept and just stops counting as a stream arrival, now that
        // the server's page has confirmed it.
        if (auto shown = messageDataDic.find(message.message_id()); shown != messageDataDic.end()) {
            shown->second->isFromStream = false;
            continue;
        }
        // Catches messages that are in items but have no row, such as those of a type that is not
        // displayed; the row index alone would miss them.
        const bool known = std::any_of(items.begin(), items.end(),
                                       [&](const CachedMessage& m) { return m.MessageId == message.message_id(); });
        if (known) continue;
        auto converted = SaveData::ChatMessageAccessor::ConvertFromMessageInfo(message);
        items.push_back(converted);
        AddViewMessageBottom(converted, false);
    }
    co_return true;
}

// --- rows

Model::Row Model::MakeDateRow(Engine::DateTime date) { return std::make_shared<NativeChatDateItem::Data>(++idIndex, date); }

// Returns null for message types without a row, so callers must check before adding.
Model::MessageRow Model::MessageInfoToDisplayData(const CachedMessage& message, bool isFromStream) {
    // An id is taken only by a row that is made.
    const auto fields = [&] {
        return NativeChatItemData::Fields{++idIndex,     message.MessageId, message.FromMid == OwnMid(),
                                          targetThumbRp, message.IsRead,    message.Time.ToUniversalTime(),
                                          isFromStream,  messagePermissionRp};
    };
    const auto& content = message.MessageContent;
    switch (message.MessageType) {
        case pb::ChatMessageType_Enum_MSG_GIPHY:
            // The ban list knows only the GIF service's ids; an address elsewhere is never loaded.
            if (bannedGiphyMaster.Contains(content) || !GifHosts::IsAllowed(content))
                return std::make_shared<NativeChatDeletedStampItem::Data>(fields());
            return std::make_shared<NativeChatGifItem::Data>(fields(), content);
        case pb::ChatMessageType_Enum_MSG_VOICE:
            return std::make_shared<NativeChatVoiceItem::Data>(fields(), content, voiceEncryptPass);
        case pb::ChatMessageType_Enum_MSG_TEXT:
            return std::make_shared<NativeChatMessageItem::Data>(fields(), content);
        default:
            return nullptr;
    }
}

// Makes the message rows first and then weaves in date and unread rows. Ids are therefore unique
// but do not follow list order: counting from 0, two messages take 1 and 2 and the date row above
// them 3.
std::vector<Model::Row> Model::GetAllDisplayData() {
    std::vector<MessageRow> messageRows;
    for (const auto& message : items)
        if (auto row = MessageInfoToDisplayData(message, false)) messageRows.push_back(std::move(row));
    std::vector<Row> rows;
    if (messageRows.empty()) return rows;
    Engine::DateTime day = messageRows.front()->date;
    rows.push_back(MakeDateRow(day));
    bool unreadPlaced = false;
    for (auto& row : messageRows) {
        // Messages from Monday, Monday and Tuesday give date, message, message, date, message.
        if (!TimeUtility::IsSameLocalDay(day, row->date)) {
            day = row->date;
            rows.push_back(MakeDateRow(day));
        }
        // Placed once, above the first unread message from the partner, and below the date row
        // when both fall at the same message.
        if (!unreadPlaced && !row->own && !row->isRead) {
            rows.push_back(std::make_shared<NativeChatUnReadItem::Data>(++idIndex));
            unreadPlaced = true;
        }
        rows.push_back(row);
    }
    return rows;
}

// Rows that are not NativeChatItemData have no message id and are passed over. If an id occurs
// twice, the later row stays in the index.
void Model::IndexRows(const std::vector<Row>& rows) {
    for (const auto& row : rows)
        if (auto message = std::dynamic_pointer_cast<NativeChatItemData>(row)) messageDataDic[message->messageId] = message;
}

Model::RowList& Model::Rows() {
    if (!listDisplayData) {
        auto rows = GetAllDisplayData();
        IndexRows(rows);
        listDisplayData = std::make_unique<RowList>(std::move(rows));
    }
    return *listDisplayData;
}

const Model::RowList& Model::ListDisplayData() { return Rows(); }

// Replaces the list with one built from items and subscribes to it so that messageDataDic follows
// later changes. The initial rows are indexed by hand, because they are in the list before the add
// handler exists.
void Model::CreateListDisplayData() {
    if (listDisplayData) listDisplayData->Dispose();
    messageDataDic.clear();
    auto rows = GetAllDisplayData();
    IndexRows(rows);
    listDisplayData = std::make_unique<RowList>(std::move(rows));
    if (!disposable) disposable = std::make_unique<Engine::CompositeDisposable>();
    disposable->Add(listDisplayData->ObserveAdd().Subscribe([this](const Engine::Rx::CollectionAddEvent<Row>& added) {
        if (auto row = std::dynamic_pointer_cast<NativeChatItemData>(added.Value)) messageDataDic[row->messageId] = row;
    }));
    disposable->Add(listDisplayData->ObserveRemove().Subscribe([this](const Engine::Rx::CollectionRemoveEvent<Row>& removed) {
        auto row = std::dynamic_pointer_cast<NativeChatItemData>(removed.Value);
        if (!row) return;
        auto entry = messageDataDic.find(row->messageId);
        // The entry goes only if it still points to the removed row; a newer row stored under the
        // same message id keeps its place.
        if (entry != messageDataDic.end() && entry->second == row) messageDataDic.erase(entry);
    }));
    disposable->Add(listDisplayData->ObserveReset().Subscribe([this](Engine::Rx::Unit) { messageDataDic.clear(); }));
}

// Searches back past date and other rows for the last message and adds a date row when the day
// differs or there is no message yet.
void Model::AddViewMessageBottom(const CachedMessage& message, bool isFromStream) {
    auto row = MessageInfoToDisplayData(message, isFromStream);
    if (!row) return;
    auto& list = Rows();
    MessageRow last;
    for (int i = list.Count() - 1; i >= 0 && !last; --i) last = std::dynamic_pointer_cast<NativeChatItemData>(list[i]);
    if (!last || !TimeUtility::IsSameLocalDay(last->date, row->date)) list.Add(MakeDateRow(row->date));
    list.Add(row);
}

// Above a Tuesday date row, another Tuesday message takes over that row: it is removed and a new
// one placed on top. A Monday message leaves it where it is and gets its own, giving Monday,
// message, Tuesday, message.
void Model::InsertViewMessageTop(const CachedMessage& message) {
    auto row = MessageInfoToDisplayData(message, false);
    if (!row) return;
    auto& list = Rows();
    // Only the topmost date row can belong to the same day, so the loop ends there; stopping also
    // avoids using the index after the removal.
    for (int i = 0; i < list.Count(); ++i) {
        auto date = std::dynamic_pointer_cast<NativeChatDateItem::Data>(list[i]);
        if (!date) continue;
        if (TimeUtility::IsSameLocalDay(date->date, row->date)) list.RemoveAt(i);
        break;
    }
    list.Insert(0, row);
    list.Insert(0, MakeDateRow(row->date));
}

// --- reset

void Model::Dispose() {
    // Lowered first, so that LoadMore or Refresh called from a handler during the reset is
    // refused.
    isInitialized = false;
    sendMid.clear();
    roomId.clear();
    items.clear();
    if (listDisplayData) {
        // Cleared while the subscriptions in disposable still stand, so that their reset handler
        // runs; they are dropped further down.
        listDisplayData->Clear();
        listDisplayData->Dispose();
    }
    messageDataDic.clear();
    currentOffset = 0;
    hasNext = false;
    if (disposable) disposable->Dispose();
    // Leaves the pointer null so that the next row list gets a fresh container, not the one
    // already disposed.
    disposable.reset();
    // Loads still waiting for this room hold this token and give up when they resume, before
    // writing to items or the cache.
    if (cancellation) cancellation->Cancel();
    // A typing row of the last room would otherwise stop every later room from showing one.
    RemoveTypingViewItem();
    // Sends of the last room are its own: their echoes and timeouts no longer reach anyone.
    for (auto& entry : pending) entry->timeout.Dispose();
    pending.clear();
    chatClient.reset();
    // Back to neutral values, so the next room does not show the last partner's name, picture or
    // permission while it loads.
    targetNameRp.SetValue("");
    targetThumbRp.SetValue("");
    fanOfSelfRp.SetValue(false);
    targetLoginStatusRp.SetValue(pb::LoginStatus_Enum_OTHER);
    messagePermissionRp.SetValue(pb::ChatMessagePermissionType_Enum_NONE);
}

}  // namespace Tamsine::NativeChat
