#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/define/ClientBuildKey.h"
#include "app/define/UserEvent.h"
#include "engine/platform/AttributionClient.h"

namespace Tamsine {

// Sends user events to the attribution service, each under its event token with the user's mid.
// Main thread only.
class AttributionTracker {
public:
    // Starts the attribution client with the app token: the production environment for the
    // Production and Beta builds (sandbox otherwise), logging suppressed for Production
    // (informational otherwise), ad-services attribution on. An empty token starts nothing and
    // the tracker stays silent. Errors of the client reach the caller.
    explicit AttributionTracker(ClientBuildKey buildKey);
    AttributionTracker(ClientBuildKey buildKey, const std::string& appToken);

    // The app token of the attribution account, from the configuration.
    static const std::string& AttributionAppToken();
    // The event token of every event that is sent, read once from the configuration.
    static const std::map<UserEvent, std::string>& AttributionEventTokens();

    bool initialized() const { return initialized_; }
    const std::string& mid() const { return mid_; }

    void SetUserId(std::string_view id) { mid_ = std::string(id); }
    void SetPushToken(std::string_view token);
    void TrackEvent(UserEvent userEvent, std::string_view value);

private:
    static std::optional<Engine::Platform::AttributionEvent> CreateEvent(UserEvent userEvent);

    bool initialized_ = false;
    std::string mid_;
};

}  // namespace Tamsine
