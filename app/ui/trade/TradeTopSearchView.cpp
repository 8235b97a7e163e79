/*
 * Connects the search tab's controls to its subjects and puts the state it is given on screen.
 * Awake wires the row list and the filter button into lifetime, and OnDestroy ends those before
 * completing the subjects. Each control may be missing: setters then do nothing, and the reading
 * methods return false or an empty string.
 */
#include "app/ui/trade/TradeTopSearchView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/trade/TradeRowList.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"

namespace Tamsine::UI {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

TradeTopSearchView::TradeTopSearchView() = default;
TradeTopSearchView::~TradeTopSearchView() = default;

void TradeTopSearchView::Awake() {
    // Both end in OnDestroy, before the view goes.
    if (AsyncScrollListView* list = listView.Get())
        WireTradeRowList<TradeTopSearchListItem>(*list, lifetime, selectSubject, moreLoadSubject);
    if (PullDownButton* filter = filterButton.Get()) {
        // The handler keeps a copy of the subject, so it needs no pointer to the view.
        auto events = uiEventSubject;
        filter->OnClickObservable()
            .Subscribe([events](Engine::Rx::Unit) mutable { events.OnNext(Trade::TradeUiEvent::OpenFilter); })
            .AddTo(lifetime);
        // The label starts in its unfiltered form and stays so until SetFilterApplied says
        // otherwise.
        filter->SetText(FilterText);
    }
}

void TradeTopSearchView::OnDestroy() {
    // Ends the sources first, so that nothing is emitted into the subjects while they complete.
    lifetime.Dispose();
    selectSubject.OnCompleted();
    uiEventSubject.OnCompleted();
    moreLoadSubject.OnCompleted();
}

Engine::Rx::Observable<Engine::Rx::Unit> TradeTopSearchView::OnChangeOnlyCanTradeObservable() const {
    // Taken straight from the button and not through a subject of the view. Without a button the
    // result neither emits nor completes, so callers can subscribe without a check.
    return onlyCanTradeButton ? OnClickAsObservable(onlyCanTradeButton.Get()) : Engine::Rx::Never<Engine::Rx::Unit>();
}

void TradeTopSearchView::Reload(const Rows& rows) {
    if (AsyncScrollListView* list = listView.Get()) list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

void TradeTopSearchView::SetFilterToggle(bool isOn) {
    if (ExToggle* toggle = onlyCanTradeToggle.Get()) toggle->SetIsOn(isOn);
}

void TradeTopSearchView::SetFilterApplied(bool isApplied) {
    if (PullDownButton* filter = filterButton.Get()) filter->SetText(isApplied ? FilterAppliedText : FilterText);
}

void TradeTopSearchView::SetNoItem(bool show) {
    if (Engine::GameObject* block = noItemRoot.Get()) block->SetActive(show);
}

// Reads the text back from the label itself, so it reports what is displayed and not the last flag
// passed in.
std::string TradeTopSearchView::FilterLabel() const {
    const PullDownButton* filter = filterButton.Get();
    return filter && filter->label ? filter->label->text() : std::string();
}

bool TradeTopSearchView::IsNoItemShown() const {
    const Engine::GameObject* block = noItemRoot.Get();
    return block && block->activeSelf();
}

bool TradeTopSearchView::IsFilterToggleOn() const {
    const ExToggle* toggle = onlyCanTradeToggle.Get();
    return toggle && toggle->isOn();
}

bool TradeTopSearchView::IsListEndShown() const {
    const AsyncScrollListView* list = listView.Get();
    // An empty list has no last row to be in view, and without this check the comparison below
    // would be made against an index before the first.
    if (!list || list->DataCount() == 0) return false;
    // The second value of the pair is the last index in view. With 20 rows the end is shown at 19
    // but not at 18.
    return list->CurrentDisplayIndexRp().Value().second >= list->DataCount() - 1;
}

TradeTopSearchView* TradeTopSearchView::Create(Engine::Transform* parent) {
    // Registered before the load, which finds the template by its path.
    RegisterTemplate();
    return Engine::Template<TradeTopSearchView>::Load(TemplatePath).Instantiate(parent);
}

}  // namespace Tamsine::UI
