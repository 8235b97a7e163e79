#pragma once

// A user's tap on a button of the app's screens, for the probes that press what a user sees.

#include "app/ui/control/ExButton.h"
#include "engine/ui/PointerEventData.h"

namespace Tools {

// A left click on the button, as a tap that ends on it gives, once the app's lock against quick
// taps after the last accepted one has passed, as a user's next tap comes. `awaitFrames(done)`
// runs the probe's frames until done() holds.
template <class Button, class AwaitFrames>
void TapAfterTapLock(Button& button, AwaitFrames awaitFrames) {
    awaitFrames([] { return !Tamsine::UI::ExButton::AnyProcess(); });
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button.OnPointerClick(data);
}

}  // namespace Tools
