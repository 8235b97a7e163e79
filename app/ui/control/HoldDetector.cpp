/*
 * Runs a small state machine for one followed finger: the press starts a game-time timer in
 * holdWait_, and state_ records whether that wait is still pending. Release reads state_ to choose
 * between cancel and release, for a lifted finger as well as on destruction.
 */
#include "app/ui/control/HoldDetector.h"

#include "engine/core/Clock.h"
#include "engine/rx/TimeOperators.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

void HoldDetector::OnPointerDown(Engine::PointerEventData& eventData) {
    if (holdPointerId_ >= 0) return;
    holdPointerId_ = eventData.pointerId();
    StartHold();
}

void HoldDetector::StartHold() {
    holdStart_.OnNext({});
    // A new press replaces what is left of the previous one's wait.
    holdWait_.SetDisposable({});
    state_ = HoldState::Waiting;
    holdWait_.SetDisposable(Engine::Rx::Timer(holdSec, Engine::Clock::Game).Subscribe([this](std::int64_t) {
        state_ = HoldState::Ended;
        hold_.OnNext({});
    }));
}

void HoldDetector::OnPointerUp(Engine::PointerEventData& eventData) {
    if (eventData.pointerId() != holdPointerId_) return;
    holdPointerId_ = NoPointer;
    Release();
}

void HoldDetector::Release() {
    switch (state_) {
        case HoldState::None:
            return;
        case HoldState::Ended:
            holdRelease_.OnNext({});
            return;
        case HoldState::Waiting:
            // The wait is dropped before the cancel goes out, so hold cannot fire later for a
            // press that was already cancelled.
            state_ = HoldState::Ended;
            holdWait_.SetDisposable({});
            holdCancel_.OnNext({});
            return;
    }
}

void HoldDetector::OnDestroy() {
    Release();
    holdWait_.Dispose();
}

}  // namespace Tamsine::UI
