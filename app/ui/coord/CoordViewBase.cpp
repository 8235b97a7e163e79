/*
 * Feeds one subject from two sources, the buttons wired on open and the back key when it has a
 * code, and answers queries over the logged calls. The wiring flags are read in OnOpen, so they
 * have to be set before it.
 */
#include "app/ui/coord/CoordViewBase.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

CoordViewBase::CoordViewBase() = default;
CoordViewBase::~CoordViewBase() = default;

std::int32_t CoordViewBase::CallCount(std::string_view name) const {
    // The character after the name must be the bracket: "Show" counts "Show(1)" but not
    // "ShowAll()".
    std::int32_t count = 0;
    for (const std::string& call : calls)
        if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 && call[name.size()] == '(') ++count;
    return count;
}

std::string CoordViewBase::LastCall(std::string_view name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->size() > name.size() && it->compare(0, name.size(), name) == 0 && (*it)[name.size()] == '(')
            return *it;
    return {};
}

void CoordViewBase::PressAsFinger(ExButton* button) {
    if (!button) return;
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

CoordUIEvent* CoordViewBase::FindEventButton(Coord::UiEvent uiEvent) const {
    for (CoordUIEvent* event : gameObject()->GetComponentsInChildren<CoordUIEvent>(true))
        if (event->EventType() == uiEvent) return event;
    return nullptr;
}

Engine::Task<void> CoordViewBase::OnOpen() {
    // With keepButtonListeners set, a second open would otherwise add a second listener, and one
    // click would send its code twice.
    buttonWiring.Dispose();
    buttonWiring = CoordUIEvent::Collect(gameObject(), uiEventSubject, keepButtonListeners, collectInactiveButtons);
    return AbstractSubLayer::OnOpen();
}

void CoordViewBase::OnBack(BackReason reason) {
    if (backEvent == Coord::UiEvent::None) {
        AbstractSubLayer::OnBack(reason);
        return;
    }
    uiEventSubject.OnNext(backEvent);
}

void CoordViewBase::OnDestroy() {
    // The listeners go first, so no click reaches the subject after it completes.
    buttonWiring.Dispose();
    uiEventSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
