#pragma once

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI::Filter {

// The bar above an item list: pull-down buttons that show the current sort, rarity, search word
// or combined filter as texts, and a clear button. It only shows and reports taps; the item filter
// opens the dialogs.
class FilterCategoryList : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<PullDownButton> sortBtn;
    Engine::ObjectRef<PullDownButton> rarityBtn;
    Engine::ObjectRef<PullDownButton> searchBtn;
    Engine::ObjectRef<PullDownButton> filterBtn;
    Engine::ObjectRef<ExButton> clearBtn;

    // Taps of each button; a missing button never emits.
    Engine::Rx::Observable<Engine::Rx::Unit> SortObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> RarityObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> SearchObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> FilterObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> ClearObservable() const;

    // The outfit editor's form: sort, rarity and search buttons; an empty search word shows the
    // search icon and no text, a set word shows in the button's native text without the icon.
    void Setup(bool isShow, const std::string& sort, const std::string& rarity, const std::string& search);
    // The inventory's form: the sort button and the combined filter button.
    void Setup(bool isShow, const std::string& sort, const std::string& filter);
    // Enables or disables the four pull-down buttons and the clear button.
    void Interactable(bool isInteractable);

private:
    static Engine::Rx::Observable<Engine::Rx::Unit> ClicksOf(const Engine::ObjectRef<PullDownButton>& button);
    static void Show(const Engine::ObjectRef<PullDownButton>& button, bool shown);
};

}  // namespace Tamsine::UI::Filter
