#pragma once

// The user-event trackers started as the app starts them, on a fresh analytics core.

#include <memory>

#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/platform/ClientPackage.h"

namespace TrackingTesting {

// The core takes two frames to come up before the trackers may use it.
template <class Clock>
void StartUserEventTrackers(Clock& clock) {
    Tamsine::UserEventTracker::ResetForTesting();
    Engine::Platform::ClientPackage::SetDependencyAnswer(
        Engine::Platform::ClientPackage::DependencyAnswer{Engine::Platform::DependencyStatus::Available, false});
    auto core = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
    core->Initialize();
    clock.AdvanceFrames(2);
    Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop, core);
}

}  // namespace TrackingTesting
