#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/savedata/ChatMessageAccessor.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/chat.pb.h"
#include "proto/profile.pb.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}
namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
namespace Chat {
class IGrpcChatClient;
}
namespace Master {
class IBannedGiphyMaster;
}
namespace User {
class IReadOnlyUserModel;
}
namespace UI::Chat {
class NativeChatItemData;
class NativeChatTypingItem;
}
}  // namespace Tamsine

namespace Tamsine::NativeChat {

// The open chat room with one partner: its messages between the local cache and the server, the
// rows of the message list, and the room's live events on the chat stream. One model serves every
// room in turn: Dispose resets it, Init opens the next. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using Row = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using MessageRow = std::shared_ptr<UI::Chat::NativeChatItemData>;
    using RowList = Engine::Rx::ReactiveCollection<Row>;

    // The most messages kept of one server page, and of the pre-receive buffer.
    static constexpr int MaxPageMessages = 200;
    // A message handed to the stream and not echoed within this much scene time has failed.
    static constexpr double PendingSendSeconds = 30;
    static constexpr double TypingIntervalSeconds = 5;
    static constexpr double LoginStatusIntervalSeconds = 30;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyUserModel& userModel, SaveData::ChatMessageAccessor& chatMessageAccessor,
          const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Opens the room with `mid` (roomId may be empty); true when the room is ready.
    Engine::Task<bool> Init(std::string mid, std::string roomId, std::shared_ptr<Chat::IGrpcChatClient> chatClient);
    // Catches up with the server after the chat stream (re)started.
    Engine::Task<bool> Refresh();
    // The next older page, from the cache first, then from the server.
    Engine::Task<bool> LoadMore();

    // The rows; the first read before any opening makes an empty list.
    const RowList& ListDisplayData();
    const std::vector<SaveData::ChatMessageAccessor::Message>& Items() const { return items; }
    const std::unordered_map<std::string, MessageRow>& MessageDataDic() const { return messageDataDic; }

    bool HasNext() const { return hasNext; }
    bool IsDataLoading() const { return isDataLoading; }
    bool IsEnabledVoice() const { return isEnabledVoice; }
    // The room's voice archive password: a secret, only for packing and opening voice archives.
    const std::string& VoiceEncryptPass() const { return voiceEncryptPass; }
    const std::string& SendMid() const { return sendMid; }
    const std::string& RoomId() const { return roomId; }
    bool IsInitialized() const { return isInitialized; }

    Engine::Rx::ReadOnlyReactiveProperty<std::string> TargetNameRp() const { return targetNameRp; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> TargetThumbRp() const { return targetThumbRp; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> FanOfSelfRp() const { return fanOfSelfRp; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus_Enum> TargetLoginStatusRp() const { return targetLoginStatusRp; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> MessagePermissionRp() const {
        return messagePermissionRp;
    }

    // Live events of the open room.
    Engine::Rx::Observable<pb::MessageInfo> MessageObs() const { return messageSubject; }
    Engine::Rx::Observable<pb::ChatStreamResponse_SendError_ErrorType> SendErrorObs() const { return sendErrorSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> TypingObs() const { return typingSubject; }
    Engine::Rx::Observable<pb::ReadInfo> ReadObs() const { return readSubject; }
    // Each (re)start of the chat stream; nothing while no room is open.
    Engine::Rx::Observable<Engine::Rx::Unit> ReConnectStreamObs() const { return reconnectSubject; }

    void SubscribeObservables(const std::string& mid);
    bool SendMessage(const std::string& text);
    bool SendVoice(const std::string& uploadedUrl);
    bool SendGiphy(const std::string& url);
    void SendTyping();
    void SendRead(const std::string& messageId);
    std::vector<MessageRow> UpdateRead(const std::string& messageId);
    void AddTypingViewItem();
    void RemoveTypingViewItem();
    bool ResetTypingViewExpireTime();
    bool HasTypingRow() const { return typingData != nullptr; }
    Engine::Task<pb::UpdateMessagePermissionResponse_Result> ApproveMessagePermission(Engine::CancellationToken token);
    Engine::Task<pb::UpdateMessagePermissionResponse_Result> RejectMessagePermission(Engine::CancellationToken token);
    void UpdateTargetLoginStatus(const std::string& mid);
    // Messages handed to the stream and not yet echoed.
    std::size_t PendingSendCount() const { return pending.size(); }

    // The rows of every item, built at once (date rows and the unread line included); the row
    // list and messageDataDic are not touched.
    std::vector<Row> GetAllDisplayData();

    // Resets the model for the next room; the chat stream is not touched.
    void Dispose();

private:
    struct Pending;
    using CachedMessage = SaveData::ChatMessageAccessor::Message;

    Engine::Task<bool> JoinRoom(std::string mid, std::string roomId);
    std::vector<CachedMessage> LoadFromCache(bool isFirstLoad);
    MessageRow MessageInfoToDisplayData(const CachedMessage& message, bool isFromStream);
    void CreateListDisplayData();
    // Enters the message rows among `rows` in messageDataDic.
    void IndexRows(const std::vector<Row>& rows);
    void AddViewMessageBottom(const CachedMessage& message, bool isFromStream);
    void InsertViewMessageTop(const CachedMessage& message);
    Row MakeDateRow(Engine::DateTime date);
    // The page's messages that may enter the cache: times DateTime can hold, at most
    // MaxPageMessages of them, those nearest the page's offset.
    static std::vector<pb::MessageInfo> AcceptedPage(const pb::GetChatMessageListResponse& page, bool newerThanOffset);
    std::int64_t CachedCount();
    std::string OwnMid() const;
    // The row list, made on first use.
    RowList& Rows();
    // Server times (ms since 1970) DateTime can hold; others are rejected as messages and
    // clamped as read marks.
    static bool ServerTimeInRange(std::int64_t millis);
    static Engine::DateTime ClampedServerTime(std::int64_t millis);

    void OnNewMessage(const pb::MessageInfo& message);
    void OnSendError(pb::ChatStreamResponse_SendError_ErrorType errorType);
    void SendMessageContent(pb::ChatMessageType_Enum type, const std::string& content);
    void SettlePending(std::size_t index);
    void OnPendingExpired(const Pending* entry);
    Engine::Task<pb::UpdateMessagePermissionResponse_Result> AnswerPermission(bool approve, Engine::CancellationToken token);
    Engine::Task<void> RequestLoginStatus(std::string mid);

    GetClient getClient;
    const User::IReadOnlyUserModel& userModel;
    SaveData::ChatMessageAccessor& chatMessageCache;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    std::shared_ptr<Chat::IGrpcChatClient> chatClient;
    std::string sendMid;
    std::string roomId;
    std::vector<SaveData::ChatMessageAccessor::Message> items;
    std::int32_t currentOffset = 0;
    std::unique_ptr<RowList> listDisplayData;
    std::unordered_map<std::string, MessageRow> messageDataDic;
    std::uint64_t idIndex = 0;
    std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> typingData;
    bool hasNext = false;
    bool isDataLoading = false;
    bool isEnabledVoice = false;
    std::string voiceEncryptPass;
    Engine::DateTime lastTypingTime = Engine::DateTime::MinValue;
    Engine::Rx::Subject<pb::MessageInfo> messageSubject;
    Engine::Rx::Subject<pb::ChatStreamResponse_SendError_ErrorType> sendErrorSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> typingSubject;
    Engine::Rx::Subject<pb::ReadInfo> readSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> reconnectSubject;
    Engine::Rx::ReactiveProperty<std::string> targetNameRp;
    Engine::Rx::ReactiveProperty<std::string> targetThumbRp;
    Engine::Rx::ReactiveProperty<bool> fanOfSelfRp;
    Engine::Rx::ReactiveProperty<pb::LoginStatus_Enum> targetLoginStatusRp{pb::LoginStatus_Enum_OTHER};
    Engine::Rx::ReactiveProperty<pb::ChatMessagePermissionType_Enum> messagePermissionRp{
        pb::ChatMessagePermissionType_Enum_NONE};
    bool isInitialized = false;
    std::unique_ptr<Engine::CompositeDisposable> disposable;
    std::shared_ptr<Engine::CancellationTokenSource> cancellation;
    // Loads in flight: a first page, or a server page of older messages.
    int loadingCount = 0;
    // Ends the typing row's watch of new messages.
    Engine::SerialDisposable typingWatch;
    // Oldest first.
    std::vector<std::unique_ptr<Pending>> pending;
    // Tells coroutines still running that the model went away.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A message handed to the stream, waiting for its echo.
struct Model::Pending {
    pb::ChatStreamRequest request;
    Engine::Disposable timeout;
};

}  // namespace Tamsine::NativeChat
