/*
 * Fills the combined filter dialog from the caller's current filter and reads the edited state
 * back from the widgets. No copy of the filter is kept: Result takes the switch, the rarity rows
 * and the text as they stand at the call, so it has to be read while the dialog still exists.
 */
#include "app/ui/filter/FilterDialog.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/filter/FilterRows.h"

namespace Tamsine::UI::Filter {

void FilterDialog::Awake() {
    AbstractSubLayer::Awake();
    // The handler holds a reference to the field instead of the dialog and checks it at each tap,
    // as the field may be gone by then.
    Engine::ObjectRef<Brivel::Input::NativeEditText> field = editText;
    disposables.Add(OnClickAsObservable(clearButton.Get()).Subscribe([field](Engine::Rx::Unit) {
        if (Brivel::Input::NativeEditText* target = field.Get()) target->SetText(std::string());
    }));
}

void FilterDialog::OnDestroy() {
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

void FilterDialog::Setup(bool isFixedPresentOn, bool isPresent, const RarityMap& list, const std::string& placeHolderText,
                         const std::string& defaultText) {
    if (Engine::GameObject* row = presentRoot.Get()) row->SetActive(!isFixedPresentOn);
    // A fixed switch overrides isPresent: with true and false the hidden toggle is still on, and
    // Result reports isPresent as true.
    if (ExToggle* toggle = presentToggle.Get()) toggle->SetIsOn(isFixedPresentOn || isPresent);
    FilterRows::Rebuild(itemList, rowTemplate, listParent.Get(), list);
    if (Brivel::Input::NativeEditText* field = editText.Get()) {
        field->SetPlaceHolder(placeHolderText);
        field->SetText(defaultText);
        // The placeholder reaches a native field only when it is created.
        field->Create();
    }
}

// Parts that are missing keep the defaults of FilterResult: false, no rarities, empty text.
FilterDialog::FilterResult FilterDialog::Result() const {
    FilterResult result;
    if (const ExToggle* toggle = presentToggle.Get()) result.isPresent = toggle->isOn();
    result.rarity = FilterRows::Read(itemList);
    if (const Brivel::Input::NativeEditText* field = editText.Get()) result.text = field->Text();
    return result;
}

Engine::Rx::Observable<Engine::Rx::Unit> FilterDialog::ConfirmObservable() const {
    return OnClickAsObservable(confirmButton.Get());
}

}  // namespace Tamsine::UI::Filter
