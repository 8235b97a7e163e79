#pragma once

#include "engine/rx/Observable.h"

namespace Tamsine {

namespace UI {
class ExButton;
class ExToggle;
}  // namespace UI

// Streams over the events of the app's buttons and toggles. Asking for a double-click or a hold
// stream arms that detection on the button for good: with double clicks armed a single click
// waits out the double-click interval; with holds armed a long press raises hold. A missing
// control gives a stream of one value (false for a toggle) that then completes, so callers need
// no test of their own.
class ControlEventExtension {
public:
    static Engine::Rx::Observable<Engine::Rx::Unit> OnDoubleClickAsObservable(UI::ExButton* button);
    static Engine::Rx::Observable<Engine::Rx::Unit> OnHoldAsObservable(UI::ExButton* button);
    static Engine::Rx::Observable<Engine::Rx::Unit> OnHoldEndAsObservable(UI::ExButton* button);
    // The toggle's value first, for each subscriber, then every value of its own event; false
    // alone when the toggle is gone by the time of the subscription.
    static Engine::Rx::Observable<bool> OnValueChangedAsObservable(UI::ExToggle* toggle);
};

}  // namespace Tamsine
