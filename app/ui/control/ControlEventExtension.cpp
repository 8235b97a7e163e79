/*
 * Wraps the events of buttons and toggles as streams that add a listener for each subscription and
 * remove it when that subscription is disposed. The button streams share one helper, which takes
 * the control and a pointer to its event accessor. Detection flags are set when a stream is
 * requested, not when it is subscribed to, so a button is armed even if nobody listens.
 */
#include "app/ui/control/ControlEventExtension.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "engine/core/Object.h"
#include "engine/rx/Factories.h"
#include "engine/ui/UIEvent.h"

namespace Tamsine {
namespace {

using Engine::Rx::Unit;

// The event of a button as a stream; a listener outlives neither its subscription nor the button.
template <class Control, class... Args>
Engine::Rx::Observable<Unit> StreamOfControlEvent(Control* control, Engine::UIEvent<Args...>& (Control::*event)()) {
    // The stream holds an object reference instead of the raw pointer, because subscribing and
    // disposing may both come after the control is gone; each looks it up again.
    Engine::ObjectRef<Control> source = control;
    return Engine::Rx::Create<Unit>([source, event](const Engine::Rx::Observer<Unit>& observer) {
        Control* target = source.Get();
        if (!target) return Engine::Disposable();
        const auto id = (target->*event)().AddListener([observer](Args...) { observer.OnNext({}); });
        return Engine::Disposable::Create([source, event, id] {
            if (Control* still = source.Get()) (still->*event)().RemoveListener(id);
        });
    });
}

}  // namespace

Engine::Rx::Observable<Unit> ControlEventExtension::OnDoubleClickAsObservable(UI::ExButton* button) {
    if (!button) return Engine::Rx::Return(Unit{});
    button->activateDoubleClick = true;
    return StreamOfControlEvent(button, &UI::ExButton::onDoubleClick);
}

Engine::Rx::Observable<Unit> ControlEventExtension::OnHoldAsObservable(UI::ExButton* button) {
    if (!button) return Engine::Rx::Return(Unit{});
    button->activateHold = true;
    return StreamOfControlEvent(button, &UI::ExButton::onHold);
}

Engine::Rx::Observable<Unit> ControlEventExtension::OnHoldEndAsObservable(UI::ExButton* button) {
    if (!button) return Engine::Rx::Return(Unit{});
    // A hold end is raised only after a hold has fired, so this stream arms the same flag as the
    // hold stream.
    button->activateHold = true;
    return StreamOfControlEvent(button, &UI::ExButton::onHoldEnd);
}

Engine::Rx::Observable<bool> ControlEventExtension::OnValueChangedAsObservable(UI::ExToggle* toggle) {
    if (!toggle) return Engine::Rx::Return(false);
    Engine::ObjectRef<UI::ExToggle> source = toggle;
    return Engine::Rx::Create<bool>([source](const Engine::Rx::Observer<bool>& observer) {
        UI::ExToggle* target = source.Get();
        if (!target) {
            observer.OnNext(false);
            return Engine::Disposable();
        }
        // Sent before the listener is added, so the current value precedes any change.
        observer.OnNext(target->isOn());
        const auto id = target->onValueChanged().AddListener([observer](bool on) { observer.OnNext(on); });
        return Engine::Disposable::Create([source, id] {
            if (UI::ExToggle* still = source.Get()) still->onValueChanged().RemoveListener(id);
        });
    });
}

}  // namespace Tamsine
