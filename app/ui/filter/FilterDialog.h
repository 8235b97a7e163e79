#pragma once

#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/filter/FilterMaps.h"
#include "app/ui/filter/SelectFilterItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Filter {

// The combined filter of the inventory: a giftable-only switch, the rarity rows and a search word.
// The caller reads Result when confirm is tapped and closes the dialog.
class FilterDialog : public AbstractSubLayer {
public:
    struct FilterResult {
        bool isPresent = false;
        RarityMap rarity;
        std::string text;
    };

    // Set by the template.
    Engine::ObjectRef<ExToggle> presentToggle;
    Engine::ObjectRef<Engine::GameObject> presentRoot;
    Engine::ObjectRef<Engine::RectTransform> listParent;
    Engine::Template<SelectFilterItem> rowTemplate;
    Engine::ObjectRef<Brivel::Input::NativeEditText> editText;
    Engine::ObjectRef<ExButton> clearButton;
    Engine::ObjectRef<ExButton> confirmButton;

    // A fixed switch is on and its row hidden; the rarity rows are rebuilt from `list`; the field
    // gets the placeholder and the text, then its native side is created.
    void Setup(bool isFixedPresentOn, bool isPresent, const RarityMap& list, const std::string& placeHolderText,
               const std::string& defaultText);
    FilterResult Result() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;

    const std::vector<Engine::ObjectRef<SelectFilterItem>>& ItemList() const { return itemList; }

protected:
    // Wires the clear button, which empties the search field only.
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::ObjectRef<SelectFilterItem>> itemList;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Filter
