#include "app/ui/coord/CoordAI.h"

#include <utility>

#include "app/ui/coord/CoordUIEvent.h"

namespace Tamsine::UI {

CoordAI::CoordAI() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordAI::~CoordAI() = default;

Engine::Task<void> CoordAI::OnOpen() { co_await CoordViewBase::OnOpen(); }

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

void CoordAI::ShowLoading() { Record("ShowLoading"); }

void CoordAI::OnSelect(std::int32_t index) {
    selectIndex = index;
    Record("OnSelect", index);
    if (onSelect) onSelect(index);
}

Engine::Rect CoordAI::CustomButtonPos() const { return Engine::Rect(0, 0, 0, 0); }

void CoordAI::PressSlot(std::int32_t index) { OnSelect(index); }

void CoordAI::PressReload() {
    Record("PressReload");
    if (onReload) onReload();
}

void CoordAI::PressCustom() { customSubject.OnNext(selectIndex); }
void CoordAI::PressDeco() { selectSubject.OnNext(selectIndex); }
void CoordAI::PressClose() { uiEventSubject.OnNext(backEvent); }
bool CoordAI::IsLoadingShown(std::int32_t) const { return false; }
bool CoordAI::IsSlotShown(std::int32_t) const { return true; }
std::int32_t CoordAI::FrameSlot() const { return selectIndex; }

}  // namespace Tamsine::UI
