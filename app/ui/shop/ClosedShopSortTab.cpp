/*
 * Keeps a row of toggles exclusive and publishes the chosen order. The opening choice and later
 * taps take the same path through OnToggle, which clears the row, checks one toggle and emits.
 * Subscribe before Setup to receive the opening order, as it is emitted during that call.
 */
#include "app/ui/shop/ClosedShopSortTab.h"

namespace Tamsine::UI {

ClosedShopSortTab::ClosedShopSortTab() = default;
ClosedShopSortTab::~ClosedShopSortTab() = default;

void ClosedShopSortTab::Setup() {
    if (isSetupCalled) return;
    isSetupCalled = true;
    SetAllTogglesOff();
    const Engine::ObjectRef<ClosedShopSortTab> self(this);
    for (const Engine::ObjectRef<ClosedShopSortToggle>& entry : toggles) {
        ClosedShopSortToggle* toggle = entry.Get();
        if (!toggle) continue;
        toggle->ClickObs()
            .Subscribe([self](const Engine::ObjectRef<ClosedShopSortToggle>& tapped) {
                if (ClosedShopSortTab* tab = self.Get()) tab->OnToggle(tapped.Get());
            })
            .AddTo(disposables);
    }
    if (!toggles.empty()) OnToggle(toggles.front().Get());
}

void ClosedShopSortTab::SetAllTogglesOff() {
    for (const Engine::ObjectRef<ClosedShopSortToggle>& entry : toggles)
        if (ClosedShopSortToggle* toggle = entry.Get()) toggle->SetCheck(false);
}

void ClosedShopSortTab::OnToggle(ClosedShopSortToggle* toggle) {
    SetAllTogglesOff();
    if (toggle) toggle->SetCheck(true);
    for (const Engine::ObjectRef<ClosedShopSortToggle>& entry : toggles) {
        const ClosedShopSortToggle* on = entry.Get();
        // Reads the state back instead of trusting the argument: a null toggle, or one without
        // check objects, leaves the row off and emits nothing.
        if (on && on->IsChecked()) {
            selectTypeSubject.OnNext(on->SelectType());
            return;
        }
    }
}

void ClosedShopSortTab::OnDestroy() { disposables.Dispose(); }

}  // namespace Tamsine::UI
