/*
 * Fills a dialog with switch rows and reads them back, leaving the work on the rows to FilterRows.
 */
#include "app/ui/filter/SelectFilterDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/filter/FilterRows.h"

namespace Tamsine::UI::Filter {

void SelectFilterDialog::Setup(const std::string& title, const RarityMap& list) {
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    FilterRows::Rebuild(itemList, rowTemplate, listParent.Get(), list);
}

// Reads the rows afresh on each call, so it gives the switches as they stand.
RarityMap SelectFilterDialog::Result() const { return FilterRows::Read(itemList); }

Engine::Rx::Observable<Engine::Rx::Unit> SelectFilterDialog::ConfirmObservable() const {
    return OnClickAsObservable(confirmButton.Get());
}

}  // namespace Tamsine::UI::Filter
