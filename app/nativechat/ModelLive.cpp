/*
 * Carries the open room's live traffic over the chat stream. SubscribeObservables sorts the
 * incoming events: a new message settles the pending send it echoes, joins items and the rows and
 * is then published, while typing and read events are passed on to subscribers. Text, voice and
 * giphy sends wait in pending until an echo, a refusal or a timeout ends them through
 * SettlePending. The coroutines at the end ask the server directly, and check alive and their
 * token before touching the model again.
 */
#include <algorithm>
#include <utility>

#include "app/chat/IGrpcChatClient.h"
#include "app/nativechat/Model.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/TimeOperators.h"
#include "framework/net/ChatServiceRpcClient.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/ProfileServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::NativeChat {

using UI::Chat::NativeChatTypingItem;

// Calling it again replaces the earlier subscriptions, so no event is handled twice. The handlers
// keep their own copy of mid for typing and read events, while OnNewMessage compares with sendMid.
// The status timer runs even without a chat client.
void Model::SubscribeObservables(const std::string& mid) {
    if (disposable) disposable->Dispose();
    disposable = std::make_unique<Engine::CompositeDisposable>();
    if (chatClient) {
        disposable->Add(chatClient->ReceiveObs().Subscribe([this, mid](const pb::ChatStreamResponse& response) {
            switch (response.action_case()) {
                case pb::ChatStreamResponse::kNewMessage:
                    OnNewMessage(response.new_message());
                    break;
                case pb::ChatStreamResponse::kSendError:
                    // The wire names no room, so every room hears every refusal.
                    OnSendError(response.send_error().error_type());
                    break;
                case pb::ChatStreamResponse::kTyping:
                    if (response.typing().typing() && response.typing().from_mid() == mid)
                        typingSubject.OnNext(Engine::Rx::Unit{});
                    break;
                case pb::ChatStreamResponse::kReadMessage:
                    if (response.read_message().from_mid() == mid) readSubject.OnNext(response.read_message());
                    break;
                default:
                    break;
            }
        }));
        disposable->Add(chatClient->StartObs().Subscribe([this](Engine::Rx::Unit) { reconnectSubject.OnNext({}); }));
    }
    disposable->Add(Engine::Rx::Timer(0, LoginStatusIntervalSeconds).Subscribe([this, mid](std::int64_t) {
        UpdateTargetLoginStatus(mid);
    }));
}

// Messages from anyone but the user and the partner are dropped, as are those whose time DateTime
// cannot hold. messageSubject fires after the list work, so subscribers find the row in place; the
// typing row's watch needs this to move below it.
void Model::OnNewMessage(const pb::MessageInfo& message) {
    if (!message.has_content()) return;
    const bool own = message.from_mid() == OwnMid();
    const bool fromPartner = !sendMid.empty() && message.from_mid() == sendMid;
    if ((!own && !fromPartner) || !ServerTimeInRange(message.time())) return;
    // An echo is matched by type and content, oldest entry first: with "ok" sent twice, the first
    // echo settles the older send and the second echo the other.
    if (own) {
        auto echoed = std::find_if(pending.begin(), pending.end(), [&](const std::unique_ptr<Pending>& entry) {
            const auto& sent = entry->request.new_message();
            return sent.type() == message.content().type() && sent.content() == message.content().content();
        });
        if (echoed != pending.end()) SettlePending(static_cast<std::size_t>(echoed - pending.begin()));
    }
    Rows();
    auto converted = SaveData::ChatMessageAccessor::ConvertFromMessageInfo(message);
    items.push_back(converted);
    AddViewMessageBottom(converted, true);
    messageSubject.OnNext(message);

    // An own message sent in REQUIRE_REQUEST is itself the request and moves the room to
    // REQUEST_PENDING; a message from the partner then makes it APPROVED.
    if (messagePermissionRp.Value() == pb::ChatMessagePermissionType_Enum_REQUIRE_REQUEST && own)
        messagePermissionRp.SetValue(pb::ChatMessagePermissionType_Enum_REQUEST_PENDING);
    if (messagePermissionRp.Value() == pb::ChatMessagePermissionType_Enum_REQUEST_PENDING && fromPartner)
        messagePermissionRp.SetValue(pb::ChatMessagePermissionType_Enum_APPROVED);
}

// --- sending

void Model::SettlePending(std::size_t index) {
    // Moved out first, the entry survives the erase and its timer can still be cancelled. The
    // index must lie within pending.
    auto entry = std::move(pending[index]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    entry->timeout.Dispose();
}

void Model::OnSendError(pb::ChatStreamResponse_SendError_ErrorType errorType) {
    // Refusals come back in the order the messages were written.
    if (!pending.empty()) SettlePending(0);
    sendErrorSubject.OnNext(errorType);
}

// entry is only an address to compare, never read through: the send may have been settled and
// freed already, and then nothing is reported.
void Model::OnPendingExpired(const Pending* entry) {
    auto found = std::find_if(pending.begin(), pending.end(),
                              [&](const std::unique_ptr<Pending>& candidate) { return candidate.get() == entry; });
    if (found == pending.end()) return;
    const pb::ChatStreamRequest request = (*found)->request;
    SettlePending(static_cast<std::size_t>(found - pending.begin()));
    // Still queued means it was never written; taken back, it cannot arrive after its failure.
    if (chatClient) chatClient->Withdraw(request);
    sendErrorSubject.OnNext(pb::ChatStreamResponse_SendError_ErrorType_FAILED);
}

void Model::SendMessageContent(pb::ChatMessageType_Enum type, const std::string& content) {
    if (!chatClient) return;
    pb::ChatStreamRequest request;
    request.set_send_mid(sendMid);
    request.mutable_new_message()->set_type(type);
    request.mutable_new_message()->set_content(content);
    auto entry = std::make_unique<Pending>();
    entry->request = request;
    const Pending* key = entry.get();
    entry->timeout = Engine::Rx::Timer(PendingSendSeconds).Subscribe([this, key](std::int64_t) { OnPendingExpired(key); });
    // Queued before Send, so an echo or refusal raised during that call already finds its entry.
    // The timer's key stays valid as the vector grows, because only the pointers to the entries
    // move.
    pending.push_back(std::move(entry));
    chatClient->Send(std::move(request));
}

// True means the text was not empty, not that it went out: the outcome comes later through
// MessageObs or SendErrorObs.
bool Model::SendMessage(const std::string& text) {
    if (text.empty()) return false;
    SendMessageContent(pb::ChatMessageType_Enum_MSG_TEXT, text);
    return true;
}

bool Model::SendVoice(const std::string& uploadedUrl) {
    if (uploadedUrl.empty()) return false;
    SendMessageContent(pb::ChatMessageType_Enum_MSG_VOICE, uploadedUrl);
    return true;
}

bool Model::SendGiphy(const std::string& url) {
    SendMessageContent(pb::ChatMessageType_Enum_MSG_GIPHY, url);
    return true;
}

void Model::SendTyping() {
    if (messagePermissionRp.Value() != pb::ChatMessagePermissionType_Enum_APPROVED || !chatClient) return;
    const Engine::DateTime now = TimeUtility::UtcNow();
    // After a notice at 0 s, a call at 4.9 s sends nothing and one at 5.0 s does. lastTypingTime
    // starts at MinValue, which lets the first call through.
    if ((now - lastTypingTime).Ticks() < static_cast<std::int64_t>(TypingIntervalSeconds * Engine::TimeSpan::TicksPerSecond))
        return;
    pb::ChatStreamRequest request;
    request.set_send_mid(sendMid);
    auto* typing = request.mutable_typing();
    typing->set_typing(true);
    typing->set_from_mid(OwnMid());
    typing->set_time(TimeUtility::UtcDateTimeToServerTime(now));
    lastTypingTime = now;
    chatClient->Send(std::move(request));
}

// --- read marks

void Model::SendRead(const std::string& messageId) {
    if (!chatClient) return;
    chatMessageCache.SetRead(sendMid, messageId);
    pb::ChatStreamRequest request;
    request.set_send_mid(sendMid);
    request.set_read_message_id(messageId);
    chatClient->Send(std::move(request));
}

// The cache decides which messages the mark covers; those without a row in messageDataDic are
// skipped. The caller redraws the rows returned.
std::vector<Model::MessageRow> Model::UpdateRead(const std::string& messageId) {
    std::vector<MessageRow> changed;
    for (const auto& message : chatMessageCache.SetRead(sendMid, messageId)) {
        auto row = messageDataDic.find(message.MessageId);
        if (row == messageDataDic.end()) continue;
        row->second->isRead = true;
        changed.push_back(row->second);
    }
    return changed;
}

// --- the partner's typing row

void Model::AddTypingViewItem() {
    if (typingData) return;
    std::weak_ptr<bool> modelAlive = alive;
    // The row may outlive the model, so its callback checks alive through a weak reference before
    // it uses this.
    auto row = std::make_shared<NativeChatTypingItem::Data>(
        ++idIndex,
        [this, modelAlive] {
            if (auto live = modelAlive.lock(); live && *live) RemoveTypingViewItem();
        },
        targetThumbRp);
    typingData = row;
    Rows().Add(row);
    // Keeps the typing row last: after the user's own message it is taken out and added again
    // below. The partner's message ends it. The comparison with typingData silences a watch left
    // from an earlier row.
    typingWatch.SetDisposable(messageSubject.Subscribe([this, row](const pb::MessageInfo& message) {
        if (typingData != row) return;
        auto& list = Rows();
        list.Remove(row);
        if (message.from_mid() == OwnMid())
            list.Add(row);
        else
            RemoveTypingViewItem();
    }));
}

void Model::RemoveTypingViewItem() {
    // typingData is emptied before the list changes, so whoever reacts to the removal already sees
    // HasTypingRow as false. listDisplayData is used directly because Rows() would create a list
    // just to remove from it.
    typingWatch.SetDisposable({});
    if (!typingData) return;
    auto row = std::move(typingData);
    typingData = nullptr;
    if (listDisplayData) listDisplayData->Remove(row);
}

bool Model::ResetTypingViewExpireTime() {
    if (!typingData) return false;
    std::static_pointer_cast<NativeChatTypingItem::Data>(typingData)->Reset();
    return true;
}

// --- message requests and the partner's status

Engine::Task<pb::UpdateMessagePermissionResponse_Result> Model::ApproveMessagePermission(Engine::CancellationToken token) {
    return AnswerPermission(true, token);
}

Engine::Task<pb::UpdateMessagePermissionResponse_Result> Model::RejectMessagePermission(Engine::CancellationToken token) {
    return AnswerPermission(false, token);
}

// Returns NONE when there is no client or cancellation source, and after a cancellation, an error
// or an empty result. Only a successful approval changes the permission here; a rejection leaves
// it as it was.
Engine::Task<pb::UpdateMessagePermissionResponse_Result> Model::AnswerPermission(bool approve,
                                                                                 Engine::CancellationToken token) {
    using Result = pb::UpdateMessagePermissionResponse_Result;
    auto alive = this->alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client || !cancellation) co_return pb::UpdateMessagePermissionResponse_Result_NONE;
    auto linked = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellation->Token(), token}));
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(linked->Token());
    Brivel::Net::RpcResult<pb::UpdateMessagePermissionResponse> result;
    if (approve) {
        pb::ApproveMessagePermissionRequest request;
        request.set_target_mid(sendMid);
        Engine::Task<Brivel::Net::RpcResult<pb::UpdateMessagePermissionResponse>> answering =
            client->ChatService().ApproveMessagePermissionAsync(std::move(request), args);
        result = co_await answering;
    } else {
        pb::RejectMessagePermissionRequest request;
        request.set_target_mid(sendMid);
        Engine::Task<Brivel::Net::RpcResult<pb::UpdateMessagePermissionResponse>> answering =
            client->ChatService().RejectMessagePermissionAsync(std::move(request), args);
        result = co_await answering;
    }
    // alive comes before any member: the model may have been destroyed during the wait, and the
    // local copy of the pointer outlasts it.
    if (!*alive || linked->IsCancellationRequested() || result.HasError() || !result.Result)
        co_return pb::UpdateMessagePermissionResponse_Result_NONE;
    const Result answer = result.Result->result();
    if (approve && answer == pb::UpdateMessagePermissionResponse_Result_SUCCESS)
        messagePermissionRp.SetValue(pb::ChatMessagePermissionType_Enum_APPROVED);
    co_return answer;
}

void Model::UpdateTargetLoginStatus(const std::string& mid) { RequestLoginStatus(mid).Forget(); }

// mid is taken by value because the coroutine can outlive the caller's string. A failed request
// leaves the last known status standing until the next tick asks again.
Engine::Task<void> Model::RequestLoginStatus(std::string mid) {
    auto alive = this->alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client || !cancellation) co_return;
    auto token = cancellation->Token();
    pb::GetLoginStatusRequest request;
    request.set_mid(mid);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(
        Brivel::Net::RequestFlag::AllowDuplicate, Brivel::Net::ErrorNotifyRule::Ignore, token);
    Engine::Task<Brivel::Net::RpcResult<pb::GetLoginStatusResponse>> asking =
        client->ProfileService().GetLoginStatusAsync(std::move(request), args);
    auto result = co_await asking;
    if (!*alive || token.IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    // A number the enum does not know becomes OTHER.
    const int status = result.Result->login_status();
    targetLoginStatusRp.SetValue(pb::LoginStatus_Enum_IsValid(status) ? static_cast<pb::LoginStatus_Enum>(status)
                                                                       : pb::LoginStatus_Enum_OTHER);
}

}  // namespace Tamsine::NativeChat
