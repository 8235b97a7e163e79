/*
 * Turns the dialog's two buttons into click streams. Each call reads the button reference at that
 * moment, so the template must be built first.
 */
#include "app/ui/prompt/LinkageDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"

namespace Tamsine::UI::Prompt {

Engine::Rx::Observable<Engine::Rx::Unit> LinkageDialog::SettingBtnObs() const {
    return OnClickAsObservable(settingButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> LinkageDialog::LaterBtnObs() const {
    return OnClickAsObservable(laterButton.Get());
}

}  // namespace Tamsine::UI::Prompt
