#include "app/ui/prompt/ReviewDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Prompt {

void ReviewDialog::Setup(bool alreadyFirstShow) {
    if (ExButton* button = noShowButton.Get()) button->gameObject()->SetActive(alreadyFirstShow);
}

bool ReviewDialog::NoShowButtonShown() const {
    const ExButton* button = noShowButton.Get();
    return button && button->gameObject()->activeSelf();
}

Engine::Rx::Observable<Engine::Rx::Unit> ReviewDialog::ReviewBtnObs() const {
    return OnClickAsObservable(reviewButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> ReviewDialog::LaterBtnObs() const {
    return OnClickAsObservable(laterButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> ReviewDialog::NoShowBtnObs() const {
    return OnClickAsObservable(noShowButton.Get());
}

}  // namespace Tamsine::UI::Prompt
