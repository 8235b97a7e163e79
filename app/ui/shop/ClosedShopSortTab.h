#pragma once

#include <vector>

#include "app/ui/shop/ClosedShopSortToggle.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// The row of sort toggles over the closed shop archive: exactly one is on once set up, and every
// tap, on the toggle already on too, emits the chosen order. The stream keeps no value.
class ClosedShopSortTab final : public Engine::MonoBehaviour {
public:
    using SortType = ClosedShopSortToggle::SortType;

    // Set by the template, in the order shown; the first is on at opening.
    std::vector<Engine::ObjectRef<ClosedShopSortToggle>> toggles;

    ClosedShopSortTab();
    ~ClosedShopSortTab() override;

    Engine::Rx::Observable<SortType> SelectTypeObs() const { return selectTypeSubject; }

    // Once per tab: every toggle off, their taps followed for the tab's lifetime, then the first
    // toggle chosen (which emits its order).
    void Setup();
    void SetAllTogglesOff();
    // Turns `toggle` on and the others off, then emits the order of the first toggle that is on.
    void OnToggle(ClosedShopSortToggle* toggle);

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<SortType> selectTypeSubject;
    Engine::CompositeDisposable disposables;
    bool isSetupCalled = false;
};

}  // namespace Tamsine::UI
