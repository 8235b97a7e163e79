#pragma once

#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/filter/FilterMaps.h"
#include "app/ui/filter/SelectFilterItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"

namespace Tamsine::UI::Filter {

// The rarity picker of an item list: one switch row per rarity. It changes no filter itself: the
// caller reads Result when confirm is tapped and closes the dialog.
class SelectFilterDialog : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::RectTransform> listParent;
    Engine::Template<SelectFilterItem> rowTemplate;
    Engine::ObjectRef<ExButton> confirmButton;

    // Sets the title and builds one row per entry, in order, labelled with the rarity's short name;
    // rows of an earlier call are replaced.
    void Setup(const std::string& title, const RarityMap& list);
    // One entry per row, in row order, read back from the row's label and switch.
    RarityMap Result() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;

    const std::vector<Engine::ObjectRef<SelectFilterItem>>& ItemList() const { return itemList; }

private:
    std::vector<Engine::ObjectRef<SelectFilterItem>> itemList;
};

}  // namespace Tamsine::UI::Filter
