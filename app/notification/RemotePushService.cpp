/*
 * Filters what the push client delivers and republishes it as two streams, one for tokens and one
 * for notifications. Everything mutable sits in a shared State: the client's handlers hold it
 * weakly, while a running Initialize holds it strongly, so neither needs the service object
 * itself. Tokens from the handler, from the fetch and from OnTokenReceived all pass through
 * SetToken, and messages through Publish. Both do nothing once the state is disposed.
 */
#include "app/notification/RemotePushService.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

using Engine::Platform::PushMessaging;

namespace {

// The two control ranges of Unicode: 0x00 to 0x1F, and 0x7F to 0x9F. A space (0x20) and a no-break
// space (0xA0) are kept.
bool IsRemotePushControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Texts from outside shown as they are: no control characters but line breaks, whole text
// elements within the limit.
std::string RemotePushPlainText(const std::string& text, int maxUnits) {
    std::u16string units = Engine::ToUtf16(text);
    // Removal comes before the cut, so dropped characters use up none of the limit. A tab goes,
    // and "\r\n" becomes "\n". Surrogates lie far above both ranges, so no pair is split here.
    std::erase_if(units, [](char16_t c) { return c != u'\n' && IsRemotePushControl(c); });
    return Engine::CutToTextElements16(Engine::ToUtf8(units), maxUnits);
}

// Why a token may not be sent; nothing when it may.
std::optional<std::string> RemotePushTokenFault(const std::string& token) {
    if (token.empty()) return "it is empty";
    // Counted in UTF-8 bytes before any conversion: 4,096 pass, 4,097 do not.
    if (token.size() > RemotePushService::MaxTokenBytes)
        return "it is longer than " + std::to_string(RemotePushService::MaxTokenBytes) + " bytes";
    const std::u16string units = Engine::ToUtf16(token);
    // Stricter than for texts: a line break is a fault in a token too.
    if (std::any_of(units.begin(), units.end(), IsRemotePushControl)) return "it holds control characters";
    return std::nullopt;
}

}  // namespace

struct RemotePushService::State {
    bool remotePushAvailable = false;
    bool handlersAdded = false;
    bool disposed = false;
    PushMessaging::HandlerId tokenHandler = 0;
    PushMessaging::HandlerId messageHandler = 0;
    Engine::Rx::Subject<Notification> messageSubject;
    Engine::Rx::ReactiveProperty<std::string> tokenProperty{std::string()};

    void SetToken(const std::string& token) {
        if (disposed) return;
        if (const auto fault = RemotePushTokenFault(token)) {
            // Only the reason is logged, not the token's content.
            Engine::Debug::LogWarning("A push token is ignored: " + *fault + ".");
            return;
        }
        // Reached by acceptable tokens only, so a rejected one leaves the previous value standing.
        tokenProperty.SetValue(token);
    }
    void Publish(const PushMessaging::Message& message) {
        if (disposed || !message.notification) return;
        messageSubject.OnNext({RemotePushPlainText(message.notification->title, MaxTitleUnits),
                               RemotePushPlainText(message.notification->body, MaxBodyUnits)});
    }
};

RemotePushService::RemotePushService(bool remotePushAvailable, bool isAlreadyAskAuthorization)
    : state_(std::make_shared<State>()) {
    state_->remotePushAvailable = remotePushAvailable;
    if (remotePushAvailable && isAlreadyAskAuthorization) AddHandlers(state_);
}

RemotePushService::~RemotePushService() { Dispose(); }

void RemotePushService::AddHandlers(const std::shared_ptr<State>& state) {
    if (state->handlersAdded) return;
    state->handlersAdded = true;
    auto& client = PushMessaging::Instance();
    // Weak, so that handlers registered with the client don't keep the state alive; once it has
    // gone they do nothing.
    std::weak_ptr<State> weak = state;
    state->tokenHandler = client.AddTokenHandler([weak](const std::string& token) {
        if (auto alive = weak.lock()) alive->SetToken(token);
    });
    state->messageHandler = client.AddMessageHandler([weak](const PushMessaging::Message& message) {
        if (auto alive = weak.lock()) alive->Publish(message);
    });
}

Engine::Rx::Observable<RemotePushService::Notification> RemotePushService::MessageObservable() const {
    return state_->messageSubject;
}

Engine::Rx::Observable<std::string> RemotePushService::TokenObservable() const { return state_->tokenProperty; }

std::string RemotePushService::Token() const { return state_->tokenProperty.Value(); }

Engine::Task<void> RemotePushService::InitializeAsync() { return Initialize(state_); }

Engine::Task<void> RemotePushService::Initialize(std::shared_ptr<State> state) {
    if (!state->remotePushAvailable || state->disposed) co_return;
    try {
        // The handlers go on before the fetch, so a token reported while it is pending is not
        // missed. When the constructor has already added them, this call returns at once.
        AddHandlers(state);
        auto fetching = PushMessaging::Instance().GetTokenAsync();
        const std::string token = co_await fetching;
        // The service may have been disposed during the wait; the state still exists through this
        // coroutine's own pointer, and SetToken then drops the token.
        state->SetToken(token);
    } catch (const std::exception&) {
        // The client tries again on its own and reports through the token event.
    }
}

void RemotePushService::OnTokenReceived(const std::string& token) { state_->SetToken(token); }

void RemotePushService::OnMessageReceived(const PushMessaging::Message& message) { state_->Publish(message); }

void RemotePushService::Dispose() {
    if (state_->disposed) return;
    // Set before the streams end, so that anything arriving during the teardown is ignored.
    state_->disposed = true;
    state_->tokenProperty.Dispose();
    state_->messageSubject.Dispose();
    // The handler ids mean something only after AddHandlers has run; until then both are 0 and
    // there is nothing to remove.
    if (state_->remotePushAvailable && state_->handlersAdded) {
        auto& client = PushMessaging::Instance();
        client.RemoveTokenHandler(state_->tokenHandler);
        client.RemoveMessageHandler(state_->messageHandler);
    }
}

}  // namespace Tamsine
