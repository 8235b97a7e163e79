#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/define/UserEvent.h"
#include "engine/platform/AnalyticsClient.h"

namespace Tamsine {

class PushAnalyticsCore;

// Sends user events to the analytics service under their snake-case names. Every call starts a
// fire-and-forget operation that first waits until the push and analytics core is usable, and
// returns at once: operations end in the order their waits end, and send nothing when the core
// ends unusable. An error of the analytics client ends its operation and reaches the
// unobserved-exception hook. Main thread only.
class AnalyticsTracker {
public:
    // ArgumentNullException for a null core.
    explicit AnalyticsTracker(std::shared_ptr<PushAnalyticsCore> core);

    void SetUserId(std::string id);
    // The event under its name, with one parameter of that same name when the value is not empty.
    void TrackEvent(UserEvent userEvent, std::string value);
    void TrackEvent(std::string key, std::string paramName, std::string value);
    void TrackEvent(std::string key, std::vector<Engine::Platform::AnalyticsParameter> parameters);

    // The analytics name of an event: its member name in snake case ("ShopGacha011st" ->
    // "shop_gacha011st"); empty for a value that is no member.
    static std::string EventName(UserEvent userEvent);

private:
    std::shared_ptr<PushAnalyticsCore> core_;
};

}  // namespace Tamsine
