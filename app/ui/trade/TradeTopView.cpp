/*
 * Relays events from the header and the three tab views into subjects of its own, and passes data
 * from outside down to the tab it concerns. The subscriptions are made in OnOpen and held in
 * lifetime, which is emptied on each opening and on destruction. Which tab shows hangs on
 * currentTabType alone: the tab bar and SetTabType both write it, and its subscription calls
 * ShowTab. The setters skip a tab whose reference is empty, so they can be called on a view
 * without its template.
 */
#include "app/ui/trade/TradeTopView.h"

#include <utility>

#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/TradeTopTabSelector.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Tamsine::UI {

namespace {

// Passes values on but not the end of the source, so a tab view that completes its stream does not
// complete the screen's. The lambda holds its own handle to the subject rather than a reference to
// the member, so a value being delivered does not depend on the view still being there.
template <class T>
void ForwardOfTop(const Engine::Rx::Observable<T>& from, const Engine::Rx::Subject<T>& to,
                  Engine::CompositeDisposable& lifetime) {
    auto subject = to;
    from.Subscribe([subject](const T& value) { subject.OnNext(value); }).AddTo(lifetime);
}

// Switches the tab's whole game object, and does nothing for an empty reference.
template <class T>
void ShowTabOfTop(const Engine::ObjectRef<T>& view, bool show) {
    if (view) view->gameObject()->SetActive(show);
}

}  // namespace

TradeTopView::TradeTopView() = default;
TradeTopView::~TradeTopView() = default;

// Searches the small table in order; a tab without an entry gives an empty text, never null.
const char* TradeTopView::TabLabel(TabType tab) {
    for (const auto& [type, label] : TabLabelDict)
        if (type == tab) return label;
    return "";
}

TradeTopListingView* TradeTopView::ListingView() const { return listingView.Get(); }
TradeTopSearchView* TradeTopView::SearchView() const { return searchView.Get(); }
TradeTopHistoryView* TradeTopView::HistoryView() const { return historyView.Get(); }

Engine::Task<void> TradeTopView::OnOpen() {
    // Without this a second opening would add a second set of subscriptions, and each tap would be
    // emitted twice.
    lifetime.Clear();
    if (header) {
        header->SetupOption(CommonHeader::OptionType::Minimum);
        header->SetText(TitleText, "");
        header->SetupColor(true);
        ForwardOfTop(header->BackObservable(), backSubject, lifetime);
    }
    Engine::ObjectRef<TradeTopView> self(this);
    // The only caller of ShowTab. The handler goes through an ObjectRef and tests it, as the
    // property can also be held by others through CurrentTabType and outlast the view.
    currentTabType
        .Subscribe([self](TabType tab) {
            if (self) self->ShowTab(tab);
        })
        .AddTo(lifetime);
    if (listingView) {
        // The listings and the search tab share uiEventSubject, so a listener tells them apart by
        // the event's value and not by the stream.
        ForwardOfTop(listingView->OnUiEventObservable(), uiEventSubject, lifetime);
        ForwardOfTop(listingView->OnSelectItemObservable(), selectItemSubject, lifetime);
        ForwardOfTop(listingView->OpenProfileObservable(), openProfileSubject, lifetime);
        ForwardOfTop(listingView->OnCancelObservable(), cancelListingSubject, lifetime);
    }
    if (searchView) {
        ForwardOfTop(searchView->SelectObservable(), selectSearchItemSubject, lifetime);
        ForwardOfTop(searchView->OnUiEventObservable(), uiEventSubject, lifetime);
        ForwardOfTop(searchView->OnChangeOnlyCanTradeObservable(), onlyCanTradeSubject, lifetime);
        ForwardOfTop(searchView->OnMoreLoadObservable(), moreLoadSearchSubject, lifetime);
    }
    if (historyView) {
        ForwardOfTop(historyView->SelectObservable(), selectHistoryItemSubject, lifetime);
        ForwardOfTop(historyView->OnMoreLoadObservable(), moreLoadHistorySubject, lifetime);
        ForwardOfTop(historyView->FilterObservable(), historyFilterSubject, lifetime);
    }
    return AbstractSubLayer::OnOpen();
}

// Each view is compared on its own, so showing one tab also hides the other two. A value outside
// the three would hide them all.
void TradeTopView::ShowTab(TabType tab) {
    ShowTabOfTop(listingView, tab == TabType::Listing);
    ShowTabOfTop(searchView, tab == TabType::Search);
    ShowTabOfTop(historyView, tab == TabType::History);
}

// Closing is the presenter's to decide: it asks first.
void TradeTopView::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

void TradeTopView::OnDestroy() {
    // The sources are cut off first, so that nothing is forwarded into a subject that has already
    // completed. Completing the subjects then ends the subscriptions of the outside listeners.
    lifetime.Clear();
    uiEventSubject.OnCompleted();
    selectItemSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    cancelListingSubject.OnCompleted();
    selectSearchItemSubject.OnCompleted();
    selectHistoryItemSubject.OnCompleted();
    onlyCanTradeSubject.OnCompleted();
    moreLoadSearchSubject.OnCompleted();
    moreLoadHistorySubject.OnCompleted();
    historyFilterSubject.OnCompleted();
    backSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

void TradeTopView::SetListingViewModel(const Listings& viewModels, bool canListing, int restrictDay,
                                       int listingLimit) {
    if (listingView) listingView->Setup(viewModels, canListing, restrictDay, listingLimit);
}

void TradeTopView::SetCanStartListing(bool canStart) {
    if (listingView) listingView->SetCanStartListing(canStart);
}

void TradeTopView::ReloadSearchView(const Rows& rows) {
    if (searchView) searchView->Reload(rows);
}

void TradeTopView::SetSearchFilterToggle(bool isOn) {
    if (searchView) searchView->SetFilterToggle(isOn);
}

void TradeTopView::SetSearchFilterApplied(bool isApplied) {
    if (searchView) searchView->SetFilterApplied(isApplied);
}

void TradeTopView::SetSearchNoItem(bool show) {
    if (searchView) searchView->SetNoItem(show);
}

void TradeTopView::ReloadHistoryView(const Rows& rows) {
    if (historyView) historyView->Reload(rows);
}

void TradeTopView::SetHistoryFilterSelected(HistoryFilter type) {
    if (historyView) historyView->SetFilterSelected(type);
}

void TradeTopView::SetHistoryNoItem(bool show) {
    if (historyView) historyView->SetNoItem(show);
}

void TradeTopView::SetHistoryExpireText(int expireDays) {
    if (historyView) historyView->SetHistoryExpireText(expireDays);
}

// Hands the bar its labels in the order of TabLabelDict, which is therefore the place to reorder
// or rename tabs. Without a tab bar the call does nothing, and the two counts are dropped.
void TradeTopView::InitTabSelector(Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> historyCount,
                                   Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listingCount) {
    TradeTopTabSelector* tabs = tabSelector.Get();
    if (!tabs) return;
    std::vector<std::pair<TabType, std::string>> labels;
    for (const auto& [type, label] : TabLabelDict) labels.emplace_back(type, label);
    // A handle of its own: a tap whose listener closes the screen must not reach into it.
    Engine::Rx::ReactiveProperty<TabType> selected = currentTabType;
    // The bar gets the property for the current tab and a callback for taps. The callback uses
    // SetValue, so tapping the tab that already shows publishes nothing. It is mutable because it
    // sets the value through its captured copy.
    tabs->Setup(
        currentTabType, [selected](TabType tab) mutable { selected.SetValue(tab); }, labels, std::move(historyCount),
        std::move(listingCount));
    // Laid out now: the selector bar takes its place from the tabs' rectangles on the next frame,
    // which may come before the frame's own layout pass.
    if (auto* root = dynamic_cast<Engine::RectTransform*>(tabs->root ? tabs->root.Get() : tabs->transform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

// Does not touch the tab views itself; they follow through the subscription made in OnOpen. With
// Listing current, SetTabType(Listing, false) is silent, while SetTabType(Listing, true) runs
// ShowTab again and notifies the outside listeners too.
void TradeTopView::SetTabType(TabType tab, bool force) {
    // Held apart: a listener may close the screen.
    Engine::Rx::ReactiveProperty<TabType> selected = currentTabType;
    if (force)
        selected.SetValueAndForceNotify(tab);
    else
        selected.SetValue(tab);
}

}  // namespace Tamsine::UI
