#include "app/ui/report/ContentReportToggle.h"

#include "app/ui/control/ExButton.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

bool ContentReportToggle::IsChecked() const {
    Engine::GameObject* mark = checkObject.Get();
    return mark && mark->activeSelf();
}

void ContentReportToggle::SetCheck(bool on) {
    if (Engine::GameObject* mark = checkObject.Get()) mark->SetActive(on);
}

Engine::Rx::Observable<ContentReportToggle*> ContentReportToggle::ClickObs() const {
    Engine::ObjectRef<ExButton> source = button;
    Engine::ObjectRef<ContentReportToggle> self(const_cast<ContentReportToggle*>(this));
    return Engine::Rx::Create<ContentReportToggle*>(
        [source, self](const Engine::Rx::Observer<ContentReportToggle*>& observer) {
            ExButton* target = source.Get();
            if (!target) return Engine::Disposable();
            const auto id = target->onClick().AddListener([observer, self] {
                if (ContentReportToggle* toggle = self.Get()) observer.OnNext(toggle);
            });
            return Engine::Disposable::Create([source, id] {
                if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
            });
        });
}

}  // namespace Tamsine::UI
