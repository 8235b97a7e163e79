#include "app/ui/coord/CoordAI.h"

#include <utility>

#include "app/ui/coord/CoordUIEvent.h"

namespace Tamsine::UI {

CoordAI::CoordAI() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordAI::~CoordAI() = default;

void CoordAI::Setup(bool isMulti, SelectCallback select, OnReload reload) {
    onSelect = std::move(select);
    onReload = std::move(reload);
    const Coord::UiEvent closeEvent = isMulti ? Coord::UiEvent::Close : Coord::UiEvent::ReturnToHome;
    for (Coord::UiEvent code : {Coord::UiEvent::Close, Coord::UiEvent::ReturnToHome})
        if (CoordUIEvent* button = FindEventButton(code)) button->SetEventType(closeEvent);
    backEvent = closeEvent;
    Record("Setup", isMulti);
}

void CoordAI::Reload(const std::vector<std::shared_ptr<Coord::AIData>>& aiData) {
    Record("Reload", static_cast<std::int32_t>(aiData.size()));
}

void CoordAI::OnSelect(std::int32_t index) {
    selectedIndex = index;
    Record("OnSelect", index);
    if (onSelect) onSelect(index);
}

Engine::Rect CoordAI::CustomButtonPos() const { return Engine::Rect(0, 0, 0, 0); }

void CoordAI::PressReload() {
    Record("PressReload");
    if (onReload) onReload();
}

}  // namespace Tamsine::UI
