/*
 * Runs the package check in a detached task and lets callers wait for its outcome. Initialize
 * writes the status and the initialised flag into a shared State; CheckValidAsync polls that flag,
 * and Dispose cancels the polling but not the check itself.
 */
#include "app/system/PushAnalyticsCore.h"

#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

using Engine::Platform::DependencyStatus;

struct PushAnalyticsCore::State {
    std::string clientId;
    Engine::CancellationTokenSource cancellationTokenSource;
    bool initialized = false;
    // Unavailable until the check has answered.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableDisabled;

    // False while the check is pending and after any answer other than Available.
    bool IsAvailable() const { return initialized && dependencyStatus == DependencyStatus::Available; }
};

namespace {

// Marks the core initialised however the start-up ends, an error included.
struct InitializedOnExit {
    bool& initialized;
    ~InitializedOnExit() { initialized = true; }
};

}  // namespace

PushAnalyticsCore::PushAnalyticsCore(std::string clientId, bool pushAvailable, bool appleLoginAvailable)
    : state_(std::make_shared<State>()), pushAvailable_(pushAvailable), appleLoginAvailable_(appleLoginAvailable) {
    state_->clientId = std::move(clientId);
}

PushAnalyticsCore::~PushAnalyticsCore() { Dispose(); }

void PushAnalyticsCore::Initialize() {
    Engine::Tasks::Create([state = state_]() -> Engine::Task<void> {
        // Created before the first wait, so the early return below and a thrown error also set the
        // flag; otherwise callers of CheckValidAsync would wait until Dispose.
        InitializedOnExit mark{state->initialized};
        auto check = Engine::Platform::ClientPackage::CheckAndFixDependenciesAsync();
        const DependencyStatus status = co_await check;
        state->dependencyStatus = status;
        if (status != DependencyStatus::Available) co_return;

        Engine::Platform::ClientPackage::DefaultInstance();
        Engine::Platform::IdentityProvider::DefaultInstance();
        Engine::Platform::GoogleSignInConfiguration configuration;
        configuration.webClientId = state->clientId;
        configuration.requestEmail = true;
        configuration.requestIdToken = true;
        Engine::Platform::GoogleSignIn::SetConfiguration(configuration);
    }).Forget();
}

Engine::Task<bool> PushAnalyticsCore::CheckValidAsync() {
    // The local copy keeps the state alive across the wait, because the core and its state_ member
    // may be destroyed meanwhile. If Initialize was never called, only Dispose ends the wait.
    auto state = state_;
    if (state->initialized) co_return state->IsAvailable();
    if (!state->cancellationTokenSource.IsCancellationRequested()) {
        try {
            // Built outside the co_await: g++ 12 destroys a lambda temporary inside one twice.
            auto initialized = Engine::Tasks::WaitUntil([state] { return state->initialized; },
                                                        state->cancellationTokenSource.Token());
            co_await initialized;
        } catch (const Engine::OperationCanceledException&) {
        }
    }
    // The wait ends either by the flag or by cancellation, so the answer is read from the state
    // again.
    co_return state->IsAvailable();
}

void PushAnalyticsCore::Dispose() {
    // The destructor calls this again after an explicit Dispose; the test makes that second call
    // do nothing.
    if (!state_->cancellationTokenSource.IsCancellationRequested()) state_->cancellationTokenSource.Cancel();
}

}  // namespace Tamsine
