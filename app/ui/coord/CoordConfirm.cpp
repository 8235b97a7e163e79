#include "app/ui/coord/CoordConfirm.h"

#include <utility>

namespace Tamsine::UI {

CoordConfirm::CoordConfirm() {
    backEvent = Coord::UiEvent::MenuCustomAvatar;
    keepButtonListeners = true;
    collectInactiveButtons = true;
}
CoordConfirm::~CoordConfirm() = default;

void CoordConfirm::Setup(bool isMix, bool isMashup, bool isRental, bool isMulti, Post::PostCameraManager* camera,
                         CoordConfirmCallbacks callbacks) {
    onClose = std::move(callbacks.onClose);
    Record("Setup", isMix, isMashup, isRental, isMulti, camera != nullptr);
}

void CoordConfirm::DisablePostButtonAddClickAction(Action action) {
    disabledPostAction = std::move(action);
    Record("DisablePostButtonAddClickAction");
}

Engine::Disposable CoordConfirm::UiHideScope() {
    Record("UiHideScope");
    Engine::ObjectRef<CoordConfirm> self(this);
    return Engine::Disposable::Create([self] {
        if (CoordConfirm* screen = self.Get()) screen->Record("UiHideScopeEnd");
    });
}

void CoordConfirm::RunCloseAction() {
    Action action = std::move(onClose);
    onClose = nullptr;
    if (action) action();
}

// The picture takes its texture back when the finish screen goes, however it goes.
void CoordConfirm::OnDestroy() {
    RunCloseAction();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
