#include "engine/platform/PushMessaging.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {
namespace {

std::string NewPushToken() { return Random::GetSecureHex(32); }

}  // namespace

PushMessaging::PushMessaging() = default;

PushMessaging& PushMessaging::Instance() {
    static PushMessaging instance;
    static PlayerLoopRegistration reset = Application::OnShutdown([] { instance.Reset(); });
    return instance;
}

std::string PushMessaging::Token() {
    journal_.emplace_back("Token");
    if (auto configured = Settings::Get(TokenSetting); configured && !configured->empty()) return *configured;
    if (token_) return *token_;
    try {
        token_ = Detail::ReadOrCreatePrivateFile(Paths::persistentDataPath() / "platform" / "push_token", NewPushToken);
    } catch (const std::exception& e) {
        // Without a place to keep it, this run still gets a token of its own.
        Debug::LogWarning(std::string("The push token is not kept: ") + e.what());
        token_ = NewPushToken();
    }
    return *token_;
}

void PushMessaging::Deliver(Notification notification) {
    journal_.emplace_back("Deliver");
    delivered_.push_back(std::move(notification));
    ++badge_;
}

void PushMessaging::RemoveAllDelivered() {
    journal_.emplace_back("RemoveAllDelivered");
    delivered_.clear();
}

void PushMessaging::SetBadge(int badge) {
    badge_ = std::max(0, badge);
    journal_.push_back("SetBadge " + std::to_string(badge_));
}

void PushMessaging::Schedule(LocalNotification notification) {
    journal_.push_back("Schedule " + std::to_string(notification.id));
    std::erase_if(scheduled_, [id = notification.id](const auto& n) { return n.id == id; });
    scheduled_.push_back(std::move(notification));
}

bool PushMessaging::Cancel(std::int32_t id) {
    journal_.push_back("Cancel " + std::to_string(id));
    auto found = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
    if (found == scheduled_.end()) return false;
    scheduled_.erase(found);
    return true;
}

void PushMessaging::CancelAll() {
    journal_.emplace_back("CancelAll");
    scheduled_.clear();
}

void PushMessaging::Reset() {
    ResetClient();
    token_.reset();
    delivered_.clear();
    badge_ = 0;
    scheduled_.clear();
    journal_.clear();
}

// --- The push client.

namespace {

// Runs the handlers added when the event began that are still added when their turn comes.
template <class List, class Arg>
void RaisePushClientEvent(const List& handlers, const Arg& arg) {
    auto snapshot = handlers;
    for (auto& entry : snapshot) {
        const bool stillAdded =
            std::any_of(handlers.begin(), handlers.end(), [&](const auto& h) { return h.id == entry.id; });
        if (stillAdded) entry.handler(arg);
    }
}

}  // namespace

PushMessaging::HandlerId PushMessaging::AddTokenHandler(TokenHandler handler) {
    ++handlersAdded_;
    tokenHandlers_.push_back({nextHandlerId_, std::move(handler)});
    return nextHandlerId_++;
}

PushMessaging::HandlerId PushMessaging::AddMessageHandler(MessageHandler handler) {
    ++handlersAdded_;
    messageHandlers_.push_back({nextHandlerId_, std::move(handler)});
    return nextHandlerId_++;
}

bool PushMessaging::RemoveTokenHandler(HandlerId id) {
    if (std::erase_if(tokenHandlers_, [id](const auto& h) { return h.id == id; }) == 0) return false;
    ++handlersRemoved_;
    return true;
}

bool PushMessaging::RemoveMessageHandler(HandlerId id) {
    if (std::erase_if(messageHandlers_, [id](const auto& h) { return h.id == id; }) == 0) return false;
    ++handlersRemoved_;
    return true;
}

void PushMessaging::RaiseToken(const std::string& token) { RaisePushClientEvent(tokenHandlers_, token); }

void PushMessaging::RaiseMessage(const Message& message) { RaisePushClientEvent(messageHandlers_, message); }

void PushMessaging::NoteClient(std::string_view event) {
    if (!clientObserver_) return;
    auto observer = clientObserver_;
    observer(event);
}

Task<std::string> PushMessaging::GetTokenAsync() {
    journal_.emplace_back("GetToken");
    NoteClient("gettoken");
    co_await Tasks::NextFrame();
    if (getTokenFailure_) throw std::runtime_error(*getTokenFailure_);
    co_return Token();
}

Task<void> PushMessaging::RequestPermissionAsync() {
    journal_.emplace_back("RequestPermission");
    ++permissionRequests_;
    NoteClient("client-permission-asked");
    co_await Tasks::NextFrame();
}

void PushMessaging::ResetClient() {
    tokenHandlers_.clear();
    messageHandlers_.clear();
    handlersAdded_ = 0;
    handlersRemoved_ = 0;
    getTokenFailure_.reset();
    permissionRequests_ = 0;
    clientObserver_ = nullptr;
}

}  // namespace Engine::Platform
