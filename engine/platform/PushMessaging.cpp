#include "engine/platform/PushMessaging.h"

#include <algorithm>
#include <array>
#include <limits>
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

// --- Local notifications ---

void PushMessaging::RegisterChannel(NotificationChannel channel) {
    journal_.push_back("Channel " + channel.id);
    auto found = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (found != channels_.end())
        *found = std::move(channel);
    else
        found = channels_.insert(channels_.end(), std::move(channel));
    if (observer_) {
        CentreEvent event;
        event.kind = CentreEvent::Kind::Channel;
        event.channel = &*found;
        observer_(event);
    }
}

std::int32_t PushMessaging::Send(const std::string& channelId, LocalNotification notification) {
    if (std::none_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; }))
        throw std::invalid_argument("no notification channel \"" + channelId + "\"");
    if (lastId_ == std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("the notification ids have run out");
    const std::int32_t id = ++lastId_;
    notification.id = id;
    notification.channelId = channelId;
    const std::int64_t ticks = notification.fireTime.Ticks();
    notification.fireTime = DateTime(ticks - ticks % TimeSpan::TicksPerSecond, notification.fireTime.Kind());
    journal_.push_back("Send " + std::to_string(id));
    scheduled_.push_back(std::move(notification));
    if (observer_) {
        CentreEvent event;
        event.kind = CentreEvent::Kind::Notice;
        event.notice = &scheduled_.back();
        observer_(event);
    }
    // The observer may have changed the centre: the id is what was given.
    return id;
}

bool PushMessaging::Cancel(std::int32_t id) {
    journal_.push_back("Cancel " + std::to_string(id));
    auto found = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
    const bool cancelled = found != scheduled_.end();
    if (cancelled) scheduled_.erase(found);
    if (observer_) {
        CentreEvent event;
        event.kind = CentreEvent::Kind::Cancel;
        event.id = id;
        observer_(event);
    }
    return cancelled;
}

void PushMessaging::CancelAll() {
    journal_.emplace_back("CancelAll");
    scheduled_.clear();
    if (observer_) {
        CentreEvent event;
        event.kind = CentreEvent::Kind::CancelAll;
        observer_(event);
    }
}

void PushMessaging::CancelAllShown() {
    journal_.emplace_back("CancelAllShown");
    delivered_.clear();
    badge_ = 0;
    if (observer_) {
        CentreEvent event;
        event.kind = CentreEvent::Kind::CancelShown;
        observer_(event);
    }
}

void PushMessaging::Reset() {
    ResetClient();
    token_.reset();
    delivered_.clear();
    badge_ = 0;
    journal_.clear();
    channels_.clear();
    scheduled_.clear();
    observer_ = nullptr;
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
