#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/define/ClientBuildKey.h"
#include "app/define/UserEvent.h"
#include "app/tracking/AuthorizationTrackingStatus.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

class AnalyticsTracker;
class AttributionTracker;
class PushAnalyticsCore;

// The one place screens report user events: every event goes to the attribution tracker, then to
// the analytics tracker. Empty until Initialize; from then on both trackers live for the rest of
// the process. Main thread only.
class UserEventTracker {
public:
    // Once per process: creates the two trackers. Later calls do nothing.
    static void Initialize(ClientBuildKey buildKey, std::shared_ptr<PushAnalyticsCore> core);
    static void SetUserId(std::string_view mid);
    // To the attribution client only, once it was started.
    static void SetPushToken(std::string_view token);
    // NotDetermined at once: this platform shows no permission dialog. Every request is counted.
    static Engine::Task<AuthorizationTrackingStatus> AppTrackingRequest(Engine::CancellationToken cancellationToken = {});
    // Tools and tests: what the platform answers a request in place of NotDetermined at once
    // (empty: back to that), and the requests made so far.
    using AppTrackingAnswer = std::function<Engine::Task<AuthorizationTrackingStatus>(Engine::CancellationToken)>;
    static void SetAppTrackingAnswer(AppTrackingAnswer answer);
    static int AppTrackingRequestCount();
    // Nothing before Initialize and for Unknown.
    static void TrackEvent(UserEvent userEvent, std::string_view value);
    // Told of every event TrackEvent hands to the trackers (tools and tests); empty removes it.
    static void SetEventObserver(std::function<void(UserEvent, std::string_view)> observer);

    static bool initialized();
    static AttributionTracker* attributionTracker();
    static AnalyticsTracker* analyticsTracker();

    // Test hook: back to the state before Initialize, with no tracking answer and no request counted.
    static void ResetForTesting();
};

}  // namespace Tamsine
