#include "engine/platform/PushMessaging.h"

#include <algorithm>
#include <array>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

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
    token_.reset();
    delivered_.clear();
    badge_ = 0;
    scheduled_.clear();
    journal_.clear();
}

}  // namespace Engine::Platform
