#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/trade/TradeTopListingViewModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeUiEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/TradeTopTabType.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/trade.pb.h"

namespace Tamsine::UI {

class CommonHeader;
class TradeTopHistoryView;
class TradeTopListingView;
class TradeTopSearchView;
class TradeTopTabSelector;

// The entry to trading: the header, the bar of three tabs and the tab views beneath it, of which
// exactly one shows. It only shows and emits: the events of all three tabs come out of its
// streams, and the trade presenter feeds the tabs through its setters. Back does not close it;
// the presenter decides.
class TradeTopView final : public AbstractSubLayer {
public:
    using TabType = TradeTopTabType;
    using Rows = Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using Listings = std::shared_ptr<const std::vector<std::shared_ptr<const Trade::TradeTopListingViewModel>>>;
    using SearchViewModel = std::shared_ptr<const Trade::TradeTopSearchViewModel>;
    using HistoryViewModel = std::shared_ptr<const Trade::TradeTopHistoryViewModel>;
    using HistoryFilter = pb::GetTradeHistoryListRequest::FilterType;

    static constexpr const char* TemplatePath = "UI/Trade/TradeTopView";
    static constexpr const char* TitleText = "トレード";
    // The tabs in the order of the bar, with their labels.
    static constexpr std::array<std::pair<TabType, const char*>, 3> TabLabelDict{{
        {TabType::Search, "さがす"},
        {TabType::Listing, "出品"},
        {TabType::History, "履歴"},
    }};
    static const char* TabLabel(TabType tab);

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<TradeTopTabSelector> tabSelector;
    Engine::ObjectRef<TradeTopListingView> listingView;
    Engine::ObjectRef<TradeTopSearchView> searchView;
    Engine::ObjectRef<TradeTopHistoryView> historyView;

    TradeTopView();
    ~TradeTopView() override;

    // OpenListing from the listings tab, OpenFilter from the search tab.
    Engine::Rx::Observable<Trade::TradeUiEvent> OnUiEventObservable() const { return uiEventSubject; }
    // An item tapped on a card of the listings tab.
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return selectItemSubject; }
    // The index of the listings tab's card whose named user was tapped.
    Engine::Rx::Observable<int> OpenProfileObservable() const { return openProfileSubject; }
    // The trade id of the listings tab's card whose cancel button was tapped.
    Engine::Rx::Observable<std::int64_t> OnCancelListingObservable() const { return cancelListingSubject; }
    Engine::Rx::Observable<SearchViewModel> OnSelectSearchItemObservable() const { return selectSearchItemSubject; }
    Engine::Rx::Observable<HistoryViewModel> OnSelectHistoryItemObservable() const { return selectHistoryItemSubject; }
    // Clicks of the search tab's only-can-trade button.
    Engine::Rx::Observable<Engine::Rx::Unit> OnChangeOnlyCanTradeObservable() const { return onlyCanTradeSubject; }
    // The end of the search or the history list came into view.
    Engine::Rx::Observable<Engine::Rx::Unit> OnMoreLoadSearchViewObservable() const { return moreLoadSearchSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnMoreLoadHistoryViewObservable() const { return moreLoadHistorySubject; }
    Engine::Rx::Observable<HistoryFilter> OnChangeHistoryFilterObservable() const { return historyFilterSubject; }
    // The header's back button and the back key.
    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() const { return backSubject; }
    // Search when created; publishes only a change unless set with force.
    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabType() const { return currentTabType; }

    // Each passed on to one tab.
    void SetListingViewModel(const Listings& viewModels, bool canListing, int restrictDay, int listingLimit);
    void SetCanStartListing(bool canStart);
    void ReloadSearchView(const Rows& rows);
    void SetSearchFilterToggle(bool isOn);
    void SetSearchFilterApplied(bool isApplied);
    void SetSearchNoItem(bool show);
    void ReloadHistoryView(const Rows& rows);
    void SetHistoryFilterSelected(HistoryFilter type);
    void SetHistoryNoItem(bool show);
    void SetHistoryExpireText(int expireDays);

    // The tab bar over the current tab: the count on the history tab (none at 0 or less) and the
    // badge on the listings tab (while above 0).
    void InitTabSelector(Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> historyCount,
                         Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listingCount);
    // With `force` the tab is published even when it is the current one.
    void SetTabType(TabType tab, bool force);

    // The tab views, for the presenter's binders, the probe and checks; null without the template.
    TradeTopListingView* ListingView() const;
    TradeTopSearchView* SearchView() const;
    TradeTopHistoryView* HistoryView() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void ShowTab(TabType tab);

    Engine::Rx::ReactiveProperty<TabType> currentTabType{TabType::Search};
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<Trade::TradeUiEvent> uiEventSubject;
    Engine::Rx::Subject<std::string> selectItemSubject;
    Engine::Rx::Subject<int> openProfileSubject;
    Engine::Rx::Subject<std::int64_t> cancelListingSubject;
    Engine::Rx::Subject<SearchViewModel> selectSearchItemSubject;
    Engine::Rx::Subject<HistoryViewModel> selectHistoryItemSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> onlyCanTradeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> moreLoadSearchSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> moreLoadHistorySubject;
    Engine::Rx::Subject<HistoryFilter> historyFilterSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

}  // namespace Tamsine::UI
