/*
 * Switches the filter bar between its two forms and turns taps on its buttons into observables.
 * Each Setup overload sets the visibility of all four pull-down buttons, so the bar can change
 * form without traces of the other one. Button references are checked before use, which lets a
 * template leave out a pull-down button.
 */
#include "app/ui/filter/FilterCategoryList.h"

#include "app/ui/control/ClickObservable.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Filter {

// A missing button gives a stream that neither emits nor completes, so callers can subscribe or
// merge without a check of their own.
Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::ClicksOf(const Engine::ObjectRef<PullDownButton>& button) {
    const PullDownButton* target = button.Get();
    return target ? target->OnClickObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::SortObservable() const { return ClicksOf(sortBtn); }
Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::RarityObservable() const { return ClicksOf(rarityBtn); }
Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::SearchObservable() const { return ClicksOf(searchBtn); }
Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::FilterObservable() const { return ClicksOf(filterBtn); }
Engine::Rx::Observable<Engine::Rx::Unit> FilterCategoryList::ClearObservable() const {
    // The clear button is an ExButton, not a PullDownButton, so it can't go through ClicksOf.
    return OnClickAsObservable(clearBtn.Get());
}

void FilterCategoryList::Show(const Engine::ObjectRef<PullDownButton>& button, bool shown) {
    if (PullDownButton* target = button.Get()) target->gameObject()->SetActive(shown);
}

// Chosen by the three strings; with two, the inventory's form is meant. The filter button is
// hidden but keeps its last text.
void FilterCategoryList::Setup(bool isShow, const std::string& sort, const std::string& rarity, const std::string& search) {
    gameObject()->SetActive(isShow);
    Show(sortBtn, true);
    Show(rarityBtn, true);
    Show(searchBtn, true);
    Show(filterBtn, false);
    if (PullDownButton* button = sortBtn.Get()) button->SetText(sort);
    if (PullDownButton* button = rarityBtn.Get()) button->SetText(rarity);
    if (PullDownButton* button = searchBtn.Get()) {
        const bool hasWord = !search.empty();
        button->SetText(search);
        // True shows the icon: the magnifier stands in for a missing word.
        button->HideIcon(!hasWord);
        // An empty word gives HideIcon(true) and ShowNativeText(false); a word such as "hat" gives
        // the reverse, so icon and word don't show together.
        button->ShowNativeText(hasWord);
    }
}

void FilterCategoryList::Setup(bool isShow, const std::string& sort, const std::string& filter) {
    gameObject()->SetActive(isShow);
    Show(sortBtn, true);
    Show(rarityBtn, false);
    Show(searchBtn, false);
    Show(filterBtn, true);
    if (PullDownButton* button = sortBtn.Get()) button->SetText(sort);
    if (PullDownButton* button = filterBtn.Get()) button->SetText(filter);
}

// Covers hidden buttons too, so the state is already right when the other form shows them.
void FilterCategoryList::Interactable(bool isInteractable) {
    for (const Engine::ObjectRef<PullDownButton>* button : {&sortBtn, &rarityBtn, &searchBtn, &filterBtn})
        if (PullDownButton* target = button->Get()) target->SetInteractable(isInteractable);
    if (ExButton* button = clearBtn.Get()) button->SetInteractable(isInteractable);
}

}  // namespace Tamsine::UI::Filter
