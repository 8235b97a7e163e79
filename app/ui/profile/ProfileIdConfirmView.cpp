/*
 * Fills the confirmation sheet with the new user id and hands out the confirm button's clicks; the
 * id change itself is left to whoever subscribes.
 */
#include "app/ui/profile/ProfileIdConfirmView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"

namespace Tamsine::UI {

ProfileIdConfirmView::ProfileIdConfirmView() = default;
ProfileIdConfirmView::~ProfileIdConfirmView() = default;

void ProfileIdConfirmView::Setup(const std::string& newId) {
    if (auto* text = newIdText.Get()) {
        // Typed text is shown as typed, never read as markup.
        text->SetSupportRichText(false);
        text->SetText(newId);
    }
}

// The button is looked up at the time of the call, so the template's reference has to be set
// before this is used.
Engine::Rx::Observable<Engine::Rx::Unit> ProfileIdConfirmView::OnConfirmObs() const {
    return OnClickAsObservable(confirmButton.Get());
}

}  // namespace Tamsine::UI
