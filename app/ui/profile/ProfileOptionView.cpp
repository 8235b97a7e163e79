/*
 * Gives out taps on the sheet's delete button as a stream; while no button is set, callers get a
 * stream that neither emits nor completes, not an error.
 */
#include "app/ui/profile/ProfileOptionView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/rx/Factories.h"

namespace Tamsine::UI::Profile {

ProfileOptionView::ProfileOptionView() = default;
ProfileOptionView::~ProfileOptionView() = default;

Engine::Rx::Observable<Engine::Rx::Unit> ProfileOptionView::OnClickDeleteFollowerObs() const {
    ExButton* button = deleteFollowerButton.Get();
    return button ? OnClickAsObservable(button) : Engine::Rx::Never<Engine::Rx::Unit>();
}

}  // namespace Tamsine::UI::Profile
