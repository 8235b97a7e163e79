/*
 * Compares each release with the press before it, in time and distance, and emits a tap when both
 * are small and no button lock runs.
 */
#include "app/ui/control/TapDetector.h"

#include "app/ui/control/ExButton.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

void TapDetector::OnPointerDown(Engine::PointerEventData&) {
    pointerDownTime_ = Engine::Time::realtimeSinceStartupAsDouble();
    touch_.OnNext(true);
}

void TapDetector::OnPointerUp(Engine::PointerEventData& eventData) {
    touch_.OnNext(false);
    const bool quick = Engine::Time::realtimeSinceStartupAsDouble() - pointerDownTime_ <= intervalSec;
    // Squared distance against squared limit: a move of (0.6, 0.8) gives 1 and passes, (1, 1)
    // gives 2 and fails.
    const bool still = (eventData.position() - eventData.pressPosition()).sqrMagnitude() <= 1;
    if (!quick || ExButton::AnyProcess() || !still) return;
    ExButton::AnyButtonAsync();
    tap_.OnNext({});
}

}  // namespace Tamsine::UI
