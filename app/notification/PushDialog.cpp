/*
 * Turns clicks on the dialog's two buttons into streams; each call reads the button reference
 * anew, so the template must have set it by then.
 */
#include "app/notification/PushDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"

namespace Tamsine::UI::Notification {

PushDialog::PushDialog() = default;
PushDialog::~PushDialog() = default;

Engine::Rx::Observable<Engine::Rx::Unit> PushDialog::SettingBtnObs() const {
    return OnClickAsObservable(settingButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> PushDialog::LaterBtnObs() const { return OnClickAsObservable(laterButton.Get()); }

}  // namespace Tamsine::UI::Notification
