/*
 * Reads and sets the check mark of one row, and turns clicks on its button into a stream of the
 * row itself. The mark object's active flag is the stored state; a click does not change it by
 * itself.
 */
#include "app/setting/AccountDeleteReasonToggle.h"

#include "engine/rx/Factories.h"

namespace Tamsine::UI {

bool AccountDeleteReasonToggle::IsChecked() const {
    const Engine::GameObject* mark = checkObject.Get();
    return mark && mark->activeSelf();
}

void AccountDeleteReasonToggle::SetCheck(bool isChecked) {
    if (Engine::GameObject* mark = checkObject.Get()) mark->SetActive(isChecked);
}

Engine::Rx::Observable<AccountDeleteReasonToggle*> AccountDeleteReasonToggle::ClickObs() const {
    // The lambda holds references that are tested on use, so a subscription may outlive the row.
    Engine::ObjectRef<ExButton> source = button;
    Engine::ObjectRef<AccountDeleteReasonToggle> self(const_cast<AccountDeleteReasonToggle*>(this));
    return Engine::Rx::Create<AccountDeleteReasonToggle*>(
        [source, self](const Engine::Rx::Observer<AccountDeleteReasonToggle*>& observer) {
            ExButton* target = source.Get();
            // With the button gone nothing is wired: the subscription stays silent.
            if (!target) return Engine::Disposable();
            const auto id = target->onClick().AddListener([observer, self] {
                if (AccountDeleteReasonToggle* row = self.Get()) observer.OnNext(row);
            });
            return Engine::Disposable::Create([source, id] {
                if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
            });
        });
}

}  // namespace Tamsine::UI
