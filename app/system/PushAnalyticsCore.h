#pragma once

#include <memory>
#include <string>

#include "engine/tasks/Task.h"

namespace Tamsine {

// The start-up of the outside client package for push messaging, analytics and the identity
// provider. It checks the package's dependencies once (Initialize) and configures the Google
// sign-in plug-in; every user of the package waits in CheckValidAsync until that has ended.
// Main thread only.
//
// The core's state outlives it: a check still pending when the core is destroyed ends without
// touching it, and pending waits end false as with Dispose.
class PushAnalyticsCore {
public:
    PushAnalyticsCore(std::string clientId, bool pushAvailable, bool appleLoginAvailable);
    // Disposes.
    ~PushAnalyticsCore();
    PushAnalyticsCore(const PushAnalyticsCore&) = delete;
    PushAnalyticsCore& operator=(const PushAnalyticsCore&) = delete;

    // Starts the dependency check and returns at once. When it answers available, the package's
    // app and identity-provider instances are made and the Google plug-in is configured. However
    // it ends the core counts as initialised; a failed check leaves it unavailable and its error
    // goes to the unobserved-exception hook.
    void Initialize();

    // True when the package is usable. Before Initialize has ended it waits, testing once per
    // frame, with no time limit; Dispose ends the wait (false unless Initialize ended meanwhile).
    // Never throws for cancellation.
    Engine::Task<bool> CheckValidAsync();

    // True whatever the state.
    bool IsValid() const { return true; }
    bool PushAvailable() const { return pushAvailable_; }
    bool AppleLoginAvailable() const { return appleLoginAvailable_; }

    // Cancels the pending waits, once.
    void Dispose();

private:
    struct State;
    std::shared_ptr<State> state_;
    bool pushAvailable_;
    bool appleLoginAvailable_;
};

}  // namespace Tamsine
