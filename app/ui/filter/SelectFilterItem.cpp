/*
 * Presents a row's label and switch as a key and a value, keeping no copy of its own: the widgets
 * themselves hold the state.
 */
#include "app/ui/filter/SelectFilterItem.h"

namespace Tamsine::UI::Filter {

std::string SelectFilterItem::Key() const {
    const ExTmpText* text = label.Get();
    return text ? text->text() : std::string();
}

bool SelectFilterItem::Value() const {
    const ExToggle* value = toggle.Get();
    return value && value->isOn();
}

void SelectFilterItem::Setup(const std::string& labelText, bool isOn) {
    if (ExTmpText* text = label.Get()) text->SetText(labelText);
    if (ExToggle* value = toggle.Get()) value->SetIsOn(isOn);
}

}  // namespace Tamsine::UI::Filter
