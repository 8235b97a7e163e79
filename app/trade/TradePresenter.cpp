/*
 * Opens the trade top screen, its search filter, dialogs and reward animations on the layer, and
 * turns their events into calls on the trade models or requests on its own subjects. Opening is
 * asynchronous: a static coroutine takes a copy of the alive flag and checks it after a wait
 * before it touches the presenter again. What it opens is tied to the current subscriptions
 * collection, which Clear replaces and Dispose ends. The top screen comes first, since loading the
 * trade information precedes it and the filter and the tab loads hang on it.
 */
#include "app/trade/TradePresenter.h"

#include <algorithm>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/ISettingMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeDefine.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemGetAnimationLayer.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeListingView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Trade {

namespace {

std::vector<std::shared_ptr<UserItemData>> ToItemData(const TradePresenter::Items& items) {
    std::vector<std::shared_ptr<UserItemData>> data;
    data.reserve(items.size());
    for (const UserItemChange& item : items) data.push_back(ItemDataOfChange(item));
    return data;
}

// A finished task holding null, for openings that are refused before a coroutine is started.
template <class T>
Engine::Task<T*> None() {
    return Engine::Tasks::FromResult(static_cast<T*>(nullptr));
}

}  // namespace

TradePresenter::TradePresenter(Engine::Guid id, LayerHandler* layer, TradeModel& model,
                               const Master::ISettingMaster* setting, const User::IReadOnlyUserWalletModel* wallet,
                               const User::IReadOnlyUserTicketModel* ticket, const IReadOnlyWishModel* wish,
                               UiLightScope uiLightScope)
    : id(id),
      layer(layer),
      model(model),
      setting(setting),
      wallet(wallet),
      ticket(ticket),
      wish(wish),
      uiLightScope(std::move(uiLightScope)) {
    // The screens it opens are built in code; each registers once.
    if (layer) {
        UI::TradeTopView::RegisterTemplate();
        UI::TradeFilterView::RegisterTemplate();
        UI::TradeListingView::RegisterTemplate();
        UI::TradeTradingView::RegisterTemplate();
        UI::TradeHistoryView::RegisterTemplate();
    }
}

TradePresenter::~TradePresenter() {
    // Dispose must run while the alive flag is still true: it returns early on a false flag and
    // would then leave the open state and the request subjects undisposed.
    Dispose();
    *alive = false;
}

UI::TradeTopView* TradePresenter::TopView() const { return topView.Get(); }
UI::TradeListingView* TradePresenter::ListingView() const { return listingView.Get(); }
UI::TradeTradingView* TradePresenter::TradingView() const { return tradingView.Get(); }
UI::TradeHistoryView* TradePresenter::HistoryView() const { return historyView.Get(); }

// No value means that no top screen is open, which differs from a screen open on its first tab.
std::optional<TradePresenter::TabType> TradePresenter::OpenedTab() const {
    if (UI::TradeTopView* view = topView.Get()) return view->CurrentTabType().Value();
    return std::nullopt;
}

// ---- the collection and screen lifetimes

Engine::Disposable TradePresenter::TakeLightScope() const {
    // Without a scope function the result is an empty Disposable, which HoldLightScopeWhile takes
    // as nothing to hold.
    return uiLightScope ? uiLightScope() : Engine::Disposable{};
}

void TradePresenter::HoldLightScopeWhile(const Engine::Component& screen) {
    Engine::Disposable scope = TakeLightScope();
    if (scope.IsEmpty()) return;
    // Let go when the screen goes, or with the collection, whichever is first.
    subscriptions->Add(scope);
    subscriptions->Add(screen.OnDestroyAsObservable().Subscribe([scope](const Engine::Rx::Unit&) { scope.Dispose(); }));
}

void TradePresenter::ForgetTop() { topView = {}; }

void TradePresenter::Close() { openState.Close(); }

void TradePresenter::Clear() {
    if (disposed) return;
    // The local copy keeps the flag readable even if a callback below destroys the presenter.
    const Live live = alive;
    // Screens opening meanwhile see that their collection is no longer the presenter's.
    auto old = std::exchange(subscriptions, std::make_shared<Engine::CompositeDisposable>());
    // An opening still waiting belongs to the old collection and will give up. Forgetting its tab
    // lets the next OpenTopAsync start a new opening instead of counting on that one.
    openingTab.reset();
    // Disposing can run callbacks that destroy the presenter, so the flag is tested before
    // openState is used.
    old->Dispose();
    if (!*live) return;
    openState.Close();
}

void TradePresenter::Dispose() {
    if (disposed) return;
    // Set first, so a nested Dispose or Clear returns at once and the public openings refuse to
    // start during the teardown.
    disposed = true;
    const Live live = alive;
    openingTab.reset();
    // This copy keeps the collection alive until its own Dispose has returned, even if the
    // presenter is destroyed meanwhile.
    const auto held = subscriptions;
    held->Dispose();
    if (!*live) return;
    openState.DisposeWith(false, openInventorySubject, openItemDetailSubject, openUserListSubject, openProfileSubject,
                          openDmSubject);
}

// ---- requests to the home scene

void TradePresenter::RequestInventory(OpenInventoryData request) {
    // Requests are passed on only while the presenter is open; otherwise they are dropped, not
    // queued.
    if (IsOpen()) openInventorySubject.OnNext(request);
}

void TradePresenter::RequestItemDetail(OpenItemDetailData request) {
    if (IsOpen()) openItemDetailSubject.OnNext(request);
}

void TradePresenter::RequestUserList(OnSelectUser onSelect) {
    if (IsOpen()) openUserListSubject.OnNext(onSelect);
}

void TradePresenter::RequestProfile(const std::string& mid) {
    // A profile needs an id, so an empty one sends no request.
    if (IsOpen() && !mid.empty()) openProfileSubject.OnNext(mid);
}

void TradePresenter::RequestDm(const std::string& mid) {
    if (IsOpen() && !mid.empty()) openDmSubject.OnNext(mid);
}

// ---- the top screen

Engine::Task<UI::TradeTopView*> TradePresenter::OpenTopAsync(TabType tab) {
    // Null is the answer in several cases, not just failure: disposed, no layer, a screen already
    // open, or an opening already under way. Callers that need the screen in those cases can ask
    // TopView.
    if (disposed || !layer) return None<UI::TradeTopView>();
    if (UI::TradeTopView* open = topView.Get()) {
        // The open screen keeps the information its tab counts follow; only the tab reloads.
        open->SetTabType(tab, true);
        return None<UI::TradeTopView>();
    }
    // Whether a tab was already noted tells if an opening is running, so it is read before being
    // overwritten. If Search is asked for and History follows during the load, the second call
    // only stores History, and the first opening then shows that tab.
    const bool inFlight = openingTab.has_value();
    openingTab = tab;
    // The opening under way starts on the latest tab asked for.
    if (inFlight) return None<UI::TradeTopView>();
    return OpenTopCore(alive, this);
}

Engine::Task<UI::TradeTopView*> TradePresenter::OpenTopCore(Live live, TradePresenter* self) {
    // The collection serves as the mark of this opening. Clear puts another one in its place, so a
    // differing pointer shows that the opening is outdated; holding it here also keeps its address
    // from being reused.
    const auto container = self->subscriptions;
    const auto current = [live, self, container] {
        return *live && !self->disposed && self->subscriptions == container;
    };
    Engine::Task<bool> loading = self->model.TryLoadTradeInfoAsync();
    const bool loaded = co_await loading;
    // An outdated opening leaves openingTab alone, because by now it may belong to a newer one.
    if (!current()) co_return nullptr;
    const std::shared_ptr<const IReadOnlyTradeCommonInfo> info = self->model.TradeInfo();
    // A failed load stops the opening even when older information exists. The tab is reset on this
    // path, or later calls would wait for an opening that has ended.
    if (!loaded || !info) {
        self->openingTab.reset();
        co_return nullptr;
    }
    Engine::Task<UI::TradeTopView*> adding =
        self->layer->AddFirstAsync<UI::TradeTopView>(LayerType::Back, SubLayerType::TradeTopView, container);
    UI::TradeTopView* view = co_await adding;
    if (!current()) co_return nullptr;
    const TabType tab = self->openingTab.value_or(TabType::Search);
    // Reset before the view is checked, so a null or already closed view does not block the next
    // attempt.
    self->openingTab.reset();
    if (!view || view->Closed()) co_return nullptr;

    const Engine::ObjectRef<UI::TradeTopView> ref(view);
    self->topView = ref;
    // The reference empties when the screen is destroyed, so this callback can be kept longer than
    // the screen and does nothing to one already closing.
    const auto closeView = [ref] {
        if (UI::TradeTopView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    };
    try {
        // When the open state refuses, the presenter forgets the screen. The flag is tested first
        // because Open can run outside code.
        if (!self->openState.Open(self->uiLightScope, closeView)) {
            if (*live) self->topView = {};
            co_return nullptr;
        }
    } catch (...) {
        // Without its scope the screen does not stay.
        self->topView = {};
        view->Close(true);
        throw;
    }
    // Forgotten as soon as it starts closing, however that comes.
    self->SubscribeWhile(*view, view->ClosingObservable(), [live, self, ref](bool) {
        // The comparison keeps the late closing of an earlier screen from closing the state that
        // now belongs to a newer one.
        if (*live && self->topView == ref) self->openState.CloseQuietly();
    });
    // The tab must be set before WireTop, which subscribes to the current tab and gets its value
    // at once. In the other order the view's initial tab would be loaded first, and then the
    // wanted one as well.
    view->SetTabType(tab, false);
    view->InitTabSelector(info->NotReceivedTradeCount(), info->ListingCount());
    view->SetHistoryExpireText(info->HistoryExpireDays());
    self->WireTop(*view, info);
    // Wiring delivers current values at once, and those callbacks may close the screen or destroy
    // the presenter, so both are checked before the view is handed out.
    if (!*live || ref.Get() == nullptr) co_return nullptr;
    co_return view;
}

// Connects the screen's events to the models and the models' state back to the screen. The
// information is captured by shared pointer, so the listings callback goes on reading the object
// whose counts the tabs are bound to, even after a later load has replaced it in the model.
void TradePresenter::WireTop(UI::TradeTopView& view, std::shared_ptr<const IReadOnlyTradeCommonInfo> info) {
    const Live live = alive;
    const Engine::ObjectRef<UI::TradeTopView> ref(&view);
    // Loads started for this screen carry its destroy token, so they are cancelled when it goes.
    const Engine::CancellationToken token = view.GetCancellationTokenOnDestroy();
    TradeTopSearchModel& search = model.TopSearchModel();
    TradeTopListingModel& listing = model.TopListingModel();
    TradeTopHistoryModel& history = model.TopHistoryModel();

    SubscribeWhile(view, view.OnUiEventObservable(), [this](TradeUiEvent uiEvent) { InvokeUiEventAsync(uiEvent).Forget(); });
    SubscribeWhile(view, view.OnSelectItemObservable(),
                   [this](const std::string& itemId) { RequestItemDetail({itemId, {}, "", true}); });
    SubscribeWhile(view, view.OpenProfileObservable(), [this](int index) { OpenTopProfile(index); });
    SubscribeWhile(view, view.OnCancelListingObservable(),
                   [this, token](std::int64_t tradeId) { OpenCancelDialog(tradeId, token); });
    SubscribeWhile(view, view.OnSelectSearchItemObservable(),
                   [this](const UI::TradeTopView::SearchViewModel& vm) { OpenTradingViewAsync(vm).Forget(); });
    SubscribeWhile(view, view.OnSelectHistoryItemObservable(),
                   [this](const UI::TradeTopView::HistoryViewModel& vm) { OpenHistoryViewAsync(vm).Forget(); });
    // The setting changes before the load starts, and the load passes true, as a tab opening does;
    // the load-more events pass false.
    SubscribeWhile(view, view.OnChangeOnlyCanTradeObservable(), [&search, token](const Engine::Rx::Unit&) {
        search.ChangeOnlyCanTrade();
        search.LoadSearchAsync(true, token).Forget();
    });
    SubscribeWhile(view, view.OnMoreLoadSearchViewObservable(),
                   [&search, token](const Engine::Rx::Unit&) { search.LoadSearchAsync(false, token).Forget(); });
    SubscribeWhile(view, view.OnMoreLoadHistoryViewObservable(),
                   [&history, token](const Engine::Rx::Unit&) { history.LoadTradeHistoryAsync(false, token).Forget(); });
    SubscribeWhile(view, view.OnChangeHistoryFilterObservable(),
                   [&history, token](UI::TradeTopView::HistoryFilter filter) {
                       history.ChangeFilterType(filter);
                       history.LoadTradeHistoryAsync(true, token).Forget();
                   });
    // The current tab arrives at once: the opening tab loads now.
    SubscribeWhile(view, view.CurrentTabType().AsObservable(),
                   [live, this, ref](TabType tab) { LoadTabCore(live, this, ref, tab).Forget(); });
    SubscribeWhile(view, view.OnBackObservable(), [this](const Engine::Rx::Unit&) { ConfirmTopBack(); });
    // Without a setting master the restriction shown is 30 days.
    const int restrictDays = setting ? setting->PresentRestrictDays() : 30;
    // Whether trading is restricted is read on each delivery, not once at wiring, so new listings
    // are shown with the state of that moment.
    SubscribeWhile(view, listing.ViewModel().AsObservable(),
                   [ref, info, restrictDays](const TradeTopListingModel::Listings& listings) {
                       if (UI::TradeTopView* top = ref.Get())
                           top->SetListingViewModel(listings, !info->IsTradeRestricted(), restrictDays,
                                                    info->ListingLimit());
                   });
    SubscribeWhile(view, listing.CancelErrorObservable(), [this](TradeTopListingModel::CancelResult result) {
        OpenCancelErrorPopup(result).Forget();
    });
    SubscribeWhile(view, search.OnlyCanTrade().AsObservable(), [ref](bool isOn) {
        if (UI::TradeTopView* top = ref.Get()) top->SetSearchFilterToggle(isOn);
    });
    SubscribeWhile(view, search.IsFilterApplied(), [ref](bool applied) {
        if (UI::TradeTopView* top = ref.Get()) top->SetSearchFilterApplied(applied);
    });
    SubscribeWhile(view, history.FilterType().AsObservable(), [ref](UI::TradeTopView::HistoryFilter filter) {
        if (UI::TradeTopView* top = ref.Get()) top->SetHistoryFilterSelected(filter);
    });
    // The empty block hides while a list loads: an old empty answer says nothing of the next.
    const auto searchNoItem = [ref, &search] {
        // With no items, the block stays hidden while loading is true and shows once it turns
        // false; with one item or more it is hidden either way.
        if (UI::TradeTopView* top = ref.Get())
            top->SetSearchNoItem(!search.IsLoading().Value() && search.DataList().Count() == 0);
    };
    // Either the loading flag or the count may change last, so both streams run the same check.
    SubscribeWhile(view, search.IsLoading().AsObservable(), [searchNoItem](bool) { searchNoItem(); });
    SubscribeWhile(view, search.DataList().ObserveCountChanged(true), [searchNoItem](int) { searchNoItem(); });
    const auto historyNoItem = [ref, &history] {
        if (UI::TradeTopView* top = ref.Get())
            top->SetHistoryNoItem(!history.IsLoading().Value() && history.DataList().Count() == 0);
    };
    SubscribeWhile(view, history.IsLoading().AsObservable(), [historyNoItem](bool) { historyNoItem(); });
    SubscribeWhile(view, history.DataList().ObserveCountChanged(true), [historyNoItem](int) { historyNoItem(); });
    // A listing asks for wanted items: without a wish there is nothing to ask for.
    if (wish) {
        // The wish state is followed, so the start of a listing is allowed or blocked while the
        // screen is open.
        SubscribeWhile(view, wish->ExistWish().AsObservable(), [ref](bool exist) {
            if (UI::TradeTopView* top = ref.Get()) top->SetCanStartListing(exist);
        });
    } else {
        view.SetCanStartListing(false);
    }
}

// Loads the data of the tab just chosen. Search and History wait for their load and then hand the
// list to the view, while Listing is started and left to the subscription made in WireTop.
Engine::Task<void> TradePresenter::LoadTabCore(Live live, TradePresenter* self,
                                               Engine::ObjectRef<UI::TradeTopView> view, TabType tab) {
    UI::TradeTopView* top = view.Get();
    if (!*live || !top) co_return;
    const Engine::CancellationToken token = top->GetCancellationTokenOnDestroy();
    switch (tab) {
        case TabType::Search: {
            TradeTopSearchModel& search = self->model.TopSearchModel();
            Engine::Task<void> loading = search.LoadSearchAsync(true, token);
            co_await loading;
            // The flag comes before the view: a dead presenter ends the work here. The view is
            // then fetched again, since the screen may have gone during the wait.
            if (!*live) co_return;
            if (UI::TradeTopView* shown = view.Get()) shown->ReloadSearchView(search.DataList());
            break;
        }
        case TabType::Listing:
            // Its answer reaches the tab through the listings' view model.
            self->model.TopListingModel().LoadListingAsync(token).Forget();
            break;
        case TabType::History: {
            TradeTopHistoryModel& history = self->model.TopHistoryModel();
            Engine::Task<void> loading = history.LoadTradeHistoryAsync(true, token);
            co_await loading;
            if (!*live) co_return;
            if (UI::TradeTopView* shown = view.Get()) shown->ReloadHistoryView(history.DataList());
            break;
        }
    }
}

void TradePresenter::OpenTopProfile(int index) {
    // The local copy keeps this list in place even if the model publishes another one during the
    // call.
    const TradeTopListingModel::Listings listings = model.TopListingModel().ViewModel().Value();
    // The negative test must come before the cast, which would turn -1 into a huge number. With
    // two listings, 0 and 1 pass and 2 is turned away.
    if (!listings || index < 0 || static_cast<std::size_t>(index) >= listings->size()) return;
    const auto& listing = (*listings)[static_cast<std::size_t>(index)];
    if (listing && listing->targetUserProfile) RequestProfile(listing->targetUserProfile->Basic().Mid());
}

void TradePresenter::ConfirmTopBack() {
    const Live live = alive;
    // Remembers which screen the question was about, as the answer may come after that screen was
    // closed or replaced.
    const Engine::ObjectRef<UI::TradeTopView> ref = topView;
    OpenConfirmPopup("", TopEndText, [live, this, ref] {
        if (!*live) return;
        // If it is still the presenter's top screen, closing goes through the open state. A screen
        // the presenter no longer holds is closed directly, so the state of its successor is not
        // disturbed.
        if (ref.Get() && topView == ref) {
            Close();
        } else if (UI::TradeTopView* view = ref.Get(); view && !view->Closed()) {
            view->Close(false);
        }
    }).Forget();
}

// The task for OpenListing is handed back, so awaiting it waits for that opening. The filter is
// started without waiting, and the task for it is already complete.
Engine::Task<void> TradePresenter::InvokeUiEventAsync(TradeUiEvent uiEvent) {
    switch (uiEvent) {
        case TradeUiEvent::OpenFilter:
            OpenSearchFilterView().Forget();
            break;
        case TradeUiEvent::OpenListing:
            return OpenListingViewAsync();
        case TradeUiEvent::None:
            break;
    }
    return Engine::Tasks::CompletedTask();
}

void TradePresenter::OpenCancelDialog(std::int64_t tradeId, Engine::CancellationToken token) {
    const Live live = alive;
    OpenConfirmPopup(CancelListingTitle, CancelListingBody, [live, this, tradeId, token] {
        // The dialog may be answered after the presenter was disposed but not yet destroyed, so
        // both conditions are tested. The cancel call goes in as a function, not as a running
        // task, so that the balances are read before it starts.
        if (!*live || disposed) return;
        // A refusal comes on the cancel error stream; the animation then finds nothing to show.
        PlayRewardAnim([this, tradeId, token] { return model.TopListingModel().CancelListingAsync(tradeId, token); },
                       false)
            .Forget();
    }).Forget();
}

Engine::Task<UI::TradeFilterView*> TradePresenter::OpenSearchFilterView() {
    if (disposed || !layer) return None<UI::TradeFilterView>();
    return OpenSearchFilterCore(alive, this);
}

Engine::Task<UI::TradeFilterView*> TradePresenter::OpenSearchFilterCore(Live live, TradePresenter* self) {
    const auto container = self->subscriptions;
    Engine::Task<UI::TradeFilterView*> adding =
        self->layer->AddFirstAsync<UI::TradeFilterView>(LayerType::Middle, SubLayerType::TradeFilterView, container);
    UI::TradeFilterView* view = co_await adding;
    // Nothing of the search model is touched until the view is known to be usable, so a failed
    // opening does not reset the working filter.
    if (!*live || self->disposed || self->subscriptions != container || !view || view->Closed()) co_return nullptr;
    TradeTopSearchModel& search = self->model.TopSearchModel();
    // The working copy is set up before the view binds to it. Edits go to this copy and reach the
    // real filter only through the search button.
    const IReadOnlyTradeFilterViewModel& working = search.InitTempFilterViewModel();
    self->filterView = Engine::ObjectRef<UI::TradeFilterView>(view);
    const std::shared_ptr<const IReadOnlyTradeCommonInfo> info = self->model.TradeInfo();
    // Without trade information the range passed is 0.
    view->SetViewModel(working, info ? info->TradeOkSearchRange() : 0);
    self->WireSearchFilter(*view);
    co_return view;
}

void TradePresenter::WireSearchFilter(UI::TradeFilterView& view) {
    const Live live = alive;
    const Engine::ObjectRef<UI::TradeFilterView> ref(&view);
    TradeTopSearchModel& search = model.TopSearchModel();
    SubscribeWhile(view, view.OnAscToggleObservable(), [&search](bool isAsc) { search.SetTempAsc(isAsc); });
    SubscribeWhile(view, view.OnFilterTypeObservable(),
                   [&search](TradeFilterType type) { search.ChangeTempFilterType(type); });
    SubscribeWhile(view, view.OnUnselectItemObservable(),
                   [&search](const std::string& itemId) { search.RemoveTempSelectedItem(itemId); });
    SubscribeWhile(view, view.OnAddItemObservable(), [live, this, ref](const Engine::Rx::Unit&) {
        OpenInventoryData request;
        // A choice that comes after the filter closed has no working copy to go to.
        request.onSelect = [live, this, ref](const std::string& itemId) {
            if (*live && ref.Get() && !ref->Closed()) model.TopSearchModel().AddTempSelectedItem(itemId);
        };
        request.isWishList = true;
        request.buttonLabel = OkText;
        request.avatarInUseButtonText = AllWornForListingText;
        RequestInventory(std::move(request));
    });
    SubscribeWhile(view, view.OnClearObservable(), [&search](const Engine::Rx::Unit&) { search.ClearTempAll(); });
    SubscribeWhile(view, view.OnSearchObservable(), [live, this, ref, &search](const Engine::Rx::Unit&) {
        // The working copy must become the applied filter before the load starts, so that the
        // search runs on the new choices.
        search.ApplyTempFilterViewModel();
        UI::TradeTopView* top = topView.Get();
        // The load is bound to the top screen, not to the filter, which closes just below and
        // would otherwise take its own search with it. With no top screen a default token is used.
        search.LoadSearchAsync(true, top ? top->GetCancellationTokenOnDestroy() : Engine::CancellationToken{}).Forget();
        if (!*live) return;
        if (UI::TradeFilterView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    });
}

// ---- pop-ups and animations

Engine::Task<UI::DialogLayer*> TradePresenter::OpenConfirmPopup(std::string title, std::string body,
                                                                std::function<void()> onConfirm) {
    if (disposed || !layer) return None<UI::DialogLayer>();
    return OpenConfirmCore(alive, this, std::move(title), std::move(body), std::move(onConfirm));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenConfirmCore(Live live, TradePresenter* self, std::string title,
                                                               std::string body, std::function<void()> onConfirm) {
    Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front, self->subscriptions);
    UI::DialogLayer* dialog = co_await adding;
    // A null layer result, a dialog already closing and a dead presenter all give null, and then
    // onConfirm will not run.
    if (!*live || !dialog || dialog->Closed()) co_return nullptr;
    if (!title.empty()) dialog->AddTitle(title);
    if (!body.empty()) dialog->AddBody(body);
    dialog->AddPositiveButton(OkText);
    dialog->AddNegativeButton(CancelText);
    self->SubscribeWhile(*dialog, dialog->ButtonObs(), [live, onConfirm = std::move(onConfirm)](std::int32_t index) {
        // The positive button is added first and answers as index 0. Any other index, such as
        // Cancel, runs nothing.
        if (index == 0 && *live && onConfirm) onConfirm();
    });
    co_return dialog;
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenErrorPopup(std::string body) {
    if (disposed || !layer) return None<UI::DialogLayer>();
    return OpenOkCore(alive, this, ErrorTitle, std::move(body));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenListingErrorPopup(pb::ListingResponse::ResultType result) {
    // The result is turned into text here, so the pop-ups for the different replies share one
    // error dialog.
    return OpenErrorPopup(TradeDefine::ToLabel(result));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenTradingErrorPopup(pb::TradeResponse::ResultType result) {
    return OpenErrorPopup(TradeDefine::ToLabel(result));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenCancelErrorPopup(pb::CancelTradeResponse::ResultType result) {
    return OpenErrorPopup(TradeDefine::ToLabel(result));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenHistoryErrorPopup(pb::ReceiveTradeItemResponse::ResultType result) {
    return OpenErrorPopup(TradeDefine::ToLabel(result));
}

Engine::Task<UI::DialogLayer*> TradePresenter::OpenShortPopup() {
    if (disposed || !layer) return None<UI::DialogLayer>();
    // The empty title makes OpenOkCore leave out the title line.
    return OpenOkCore(alive, this, "", ShortOfDiamondsText);
}

// Shared by the error and shortage pop-ups. Unlike the confirm dialog it subscribes to no button,
// as OK leads to no action here.
Engine::Task<UI::DialogLayer*> TradePresenter::OpenOkCore(Live live, TradePresenter* self, std::string title,
                                                          std::string body) {
    Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front, self->subscriptions);
    UI::DialogLayer* dialog = co_await adding;
    if (!*live || !dialog || dialog->Closed()) co_return nullptr;
    if (!title.empty()) dialog->AddTitle(title);
    if (!body.empty()) dialog->AddBody(body);
    dialog->AddPositiveButton(OkText);
    co_return dialog;
}

Engine::Task<void> TradePresenter::PlayRewardAnim(GetItemsTask getTask, bool shouldPlayGetAnim) {
    // After disposal getTask is not called, so the action it wraps, such as cancelling a listing,
    // is not started either.
    if (disposed) return Engine::Tasks::CompletedTask();
    return PlayRewardCore(alive, this, std::move(getTask), shouldPlayGetAnim);
}

Engine::Task<void> TradePresenter::PlayRewardCore(Live live, TradePresenter* self, GetItemsTask getTask,
                                                  bool shouldPlayGetAnim) {
    // The layer counts from the balances before the action to those after it.
    const Engine::Decimal prevCoin = self->wallet ? self->wallet->TotalPrimaryCoin().Value() : Engine::Decimal{};
    const std::int32_t prevTicket = self->ticket ? self->ticket->GetTotalTicketCount() : 0;
    Items items;
    // The action starts only after both balances were read. If the wallet holds 100 and the action
    // adds 30, prevCoin stays 100 and the later read gives 130. A missing getTask leaves the items
    // empty and the rest still runs.
    if (getTask) {
        Engine::Task<Items> running = getTask();
        items = co_await running;
    }
    if (!*live || self->disposed) co_return;
    if (shouldPlayGetAnim) {
        // Takes the first gained item. With counts -1, 2 and 3 the animation shows the one with 2;
        // with no positive count it is skipped.
        const auto got = std::find_if(items.begin(), items.end(), [](const UserItemChange& item) { return item.Count > 0; });
        if (got != items.end()) {
            Engine::Task<void> playing = self->PlayItemGetAnim(*got);
            co_await playing;
            if (!*live || self->disposed) co_return;
        }
    }
    // A missing layer matters only here, after the action: the trade call is made even when
    // nothing can be shown.
    if (!self->layer) co_return;
    Engine::Task<UI::RewardEarnAnimationLayer*> showing =
        self->layer->ShowRewardEarnAnimationIfNeeded(prevCoin, prevTicket, ToItemData(items));
    UI::RewardEarnAnimationLayer* reward = co_await showing;
    // No reward layer came back, so there is nothing to animate.
    if (!*live || !reward) co_return;
    const Engine::ObjectRef<UI::RewardEarnAnimationLayer> ref(reward);
    // Ties the layer to the collection, so Clear or Dispose takes it down even while it is
    // animating. The reference empties with the layer, so an entry that outlives it does nothing.
    self->subscriptions->Add(Engine::Disposable::Create([ref] {
        if (UI::RewardEarnAnimationLayer* open = ref.Get(); open && !open->Closed()) open->Dispose();
    }));
    if (self->disposed || reward->Closed()) co_return;
    // Read again after the waits, so the animation ends on the balances of this moment. Nothing of
    // the presenter is used once the animation has started.
    const Engine::Decimal coin = self->wallet ? self->wallet->TotalPrimaryCoin().Value() : Engine::Decimal{};
    const std::int32_t tickets = self->ticket ? self->ticket->GetTotalTicketCount() : 0;
    Engine::Task<bool> animating = reward->StartAnimation(coin, tickets);
    co_await animating;
}

Engine::Task<void> TradePresenter::PlayItemGetAnim(UserItemChange item) {
    if (disposed || !layer) return Engine::Tasks::CompletedTask();
    return PlayItemGetCore(alive, this, std::move(item));
}

Engine::Task<void> TradePresenter::PlayItemGetCore(Live live, TradePresenter* self, UserItemChange item) {
    // One at a time: a second one while the first is on its way is skipped as one open is.
    if (self->itemGetOpening) co_return;
    self->itemGetOpening = true;
    Engine::Task<UI::ItemGetAnimationLayer*> adding = self->layer->AddFirstAsync<UI::ItemGetAnimationLayer>(
        LayerType::Middle, SubLayerType::ItemGetAnimLayer, self->subscriptions);
    UI::ItemGetAnimationLayer* animation = co_await adding;
    // The flag below is a member, so it may be written only if the presenter still exists.
    if (!*live) co_return;
    // Cleared before the result is checked, so an opening that gave no layer does not block later
    // ones. It covers the opening alone, not the time the animation plays.
    self->itemGetOpening = false;
    if (!animation || animation->Closed()) co_return;
    // Stays false without a wish model, without master data for the item, or when no wish record
    // is found.
    bool isWish = false;
    if (self->wish && item.Master) {
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> wishInfo;
        if (self->wish->TryGetWishInfo(item.Master->ItemId(), wishInfo) && wishInfo) isWish = wishInfo->Value();
    }
    Engine::Task<void> playing = animation->SetupAndPlay(ItemDataOfChange(item), isWish);
    co_await playing;
}

}  // namespace Tamsine::Trade
