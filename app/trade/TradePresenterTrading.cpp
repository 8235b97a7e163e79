/*
 * Opens the trading screen, binds it to a fresh trade flow and turns its events into step changes,
 * popups and the trade itself. Buttons do not close the screen directly: they move the step in the
 * trading model, and a watcher of that step closes the screen once it is neither SelectItem nor
 * Confirm. The subscriptions go into the collection that TieToScreen returns, so they end with the
 * screen. Popup answers arrive later and are checked against the flow and step they were asked
 * for.
 */
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/ISettingMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"
#include "app/trade/TradePresenterScreens.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/ui/trade/TradeTradingView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Debug.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"

namespace Tamsine::Trade {

namespace {

// Popup text telling the player that the trade procedure is about to end; TradeConfirmText
// announces the trade itself.
constexpr const char* LeaveTradingText = "トレード手続きを終了します";
constexpr const char* TradeConfirmText = "トレードします";
constexpr const char* UnselectLabel = "選択解除";
constexpr const char* SelectLabel = "選択";
// Says that every copy is being worn and so cannot be sent; the button that carries it is
// disabled.
constexpr const char* AllWornText = "全て着用中のため送れません";

// Entries without master data have no id to compare and are skipped; null means the item is not on
// the wish list of this flow.
std::shared_ptr<const TradeWishItemInfo> FindWanted(const IReadOnlyTradeTradingViewModel& flow,
                                                     const std::string& itemId) {
    for (const auto& wanted : flow.WishItemMasterDataList())
        if (wanted && wanted->ItemMasterData() && wanted->ItemMasterData()->ItemId() == itemId) return wanted;
    return nullptr;
}

}  // namespace

// Passes the `alive` flag along with `this`, so the coroutine can test after its wait whether the
// presenter may still be touched.
Engine::Task<void> TradePresenter::OpenTradingViewAsync(std::shared_ptr<const TradeTopSearchViewModel> vm) {
    return OpenTradingCore(alive, this, std::move(vm));
}

Engine::Task<void> TradePresenter::OpenTradingCore(Live live, TradePresenter* self,
                                                   std::shared_ptr<const TradeTopSearchViewModel> vm) {
    // Holds the collection over the wait. Comparing it with `subscriptions` afterwards shows
    // whether the presenter has meanwhile switched to another one.
    const std::shared_ptr<Engine::CompositeDisposable> keep = self->subscriptions;
    if (!vm || self->IsDisposed() || !self->layer || !self->model.TradeInfo()) co_return;
    UI::TradeTradingView* view = nullptr;
    try {
        UI::TradeTradingView::RegisterTemplate();
        Engine::Task<UI::TradeTradingView*> adding =
            self->layer->AddFirstAsync<UI::TradeTradingView>(LayerType::Back, SubLayerType::TradeTradingView, keep);
        // If this throws, `view` stays null, and the check after the catch ends the method with
        // nothing but the warning.
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The trading screen did not open: ") + error.what());
    }
    // The flow of a trading screen already open stays as it is: that screen is bound to it.
    if (!*live || self->IsDisposed() || !view || view->Closed() || keep != self->subscriptions || keep->IsDisposed())
        co_return;
    // Read again because the trade info tested at the start may have changed or gone during the
    // wait.
    const auto info = self->model.TradeInfo();
    TradeTradingModel* trading = &self->model.TradingModel();
    // Has to run before TradingViewModel is read: the flow taken there is the one this screen is
    // bound to and later compared with.
    if (info) trading->InitViewModel(*vm, info->TradeFee());
    const std::shared_ptr<const IReadOnlyTradeTradingViewModel> flow = info ? trading->TradingViewModel() : nullptr;
    // The screen is already in the layer at this point, so it is closed instead of being left
    // without a flow.
    if (!flow) {
        view->Close(true);
        co_return;
    }
    // The restriction is handed over inverted, as permission to trade; without a setting master
    // the number of days is 0.
    view->SetViewModel(flow, !info->IsTradeRestricted(),
                       self->setting ? self->setting->PresentRestrictDays() : 0);
    const Engine::ObjectRef<UI::TradeTradingView> ref(view);
    self->tradingView = ref;

    // Ends with the view, so a step still running for this screen is cancelled when the screen is
    // destroyed.
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const std::shared_ptr<Engine::CompositeDisposable> wiring = TieToScreen(*view, keep);
    // Answers that come back later (a dialog, the item detail) act only on this screen's own flow.
    const auto current = [live, self, trading, flow, ref] {
        const UI::TradeTradingView* open = ref.Get();
        // `*live` comes first because `self` and `trading`, which belongs to its model, may only
        // be read while the presenter exists. The flow comparison rejects late answers: if this
        // screen holds flow A and the model has moved on to flow B, a popup opened under A does
        // nothing.
        return *live && !self->IsDisposed() && open && !open->Closed() && trading->TradingViewModel() == flow;
    };

    wiring->Add(view->OnBackObservable().Subscribe([self, trading, flow, current](Engine::Rx::Unit) {
        const TradeStepType step = flow->TradeStep().Value();
        // Going back from Confirm loses nothing, so it needs no question.
        if (step == TradeStepType::Confirm) {
            trading->DecreaseTradeStep();
        } else if (step == TradeStepType::SelectItem) {
            // With no item chosen there is nothing to give up, and the step goes back at once;
            // with a choice made, the player is asked first.
            if (flow->SelectedItemId().Value().empty()) {
                trading->DecreaseTradeStep();
                return;
            }
            self->OpenConfirmPopup({}, LeaveTradingText, [trading, flow, current] {
                    // The step is tested again because it may have moved while the popup was open,
                    // and a second decrease would then start from the wrong step.
                    if (current() && flow->TradeStep().Value() == TradeStepType::SelectItem)
                        trading->DecreaseTradeStep();
                }).Forget();
        }
    }));
    wiring->Add(view->OnNextObservable().Subscribe([self, trading, flow, current, token](Engine::Rx::Unit) {
        // Only Confirm asks before going on; from another step, Next advances straight away.
        if (flow->TradeStep().Value() != TradeStepType::Confirm) {
            trading->IncreaseTradeStepAsync(token).Forget();
            return;
        }
        self->OpenConfirmPopup({}, TradeConfirmText, [self, trading, flow, current, token] {
                if (!current() || flow->TradeStep().Value() != TradeStepType::Confirm) return;
                // The step is passed as a function and not started here, so the trade request runs
                // under the control of the animation call.
                self->PlayRewardAnim([trading, token] { return trading->IncreaseTradeStepAsync(token); }, true)
                    .Forget();
            }).Forget();
    }));
    wiring->Add(view->OnOpenProfileObservable().Subscribe([self, flow](Engine::Rx::Unit) {
        // A flow without a lister profile ignores the tap.
        if (const auto& lister = flow->ListingUserProfile()) self->RequestProfile(lister->Basic().Mid());
    }));
    wiring->Add(view->OpenItemDetailObservable().Subscribe([self](const std::pair<std::string, bool>& tapped) {
        self->RequestTradingItemDetail(tapped.first, tapped.second);
    }));
    // Unselecting also goes through SelectItem, with the id of the item to drop, just as the
    // button of the item detail does for both of its labels.
    wiring->Add(
        view->UnselectItemObservable().Subscribe([trading](const std::string& itemId) { trading->SelectItem(itemId); }));
    wiring->Add(
        trading->OnLackCoinObservable().Subscribe([self](Engine::Rx::Unit) { self->OpenShortPopup().Forget(); }));
    wiring->Add(trading->TradeErrorObservable().Subscribe(
        [self](TradeTradingModel::TradeResult result) { self->OpenTradingErrorPopup(result).Forget(); }));
    wiring->Add(Engine::Rx::Observable<TradeStepType>(flow->TradeStep()).Subscribe([ref](TradeStepType step) {
        // Choosing and confirming share this screen, so moving between them leaves it open; any
        // other step, reached by going back or by finishing, closes it.
        if (step == TradeStepType::SelectItem || step == TradeStepType::Confirm) return;
        if (UI::TradeTradingView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    }));
    // The new entry comes before the step moves on to Complete, which closes this screen.
    wiring->Add(trading->OnTradeHistoryObservable().Subscribe([live, self](const pb::TradeHistoryInfo& entry) {
        if (!*live || self->IsDisposed()) return;
        self->OpenHistoryViewAsync(self->model.TopHistoryModel().ConvertViewModel(entry)).Forget();
        // Opening the history view runs code outside this handler that may end the presenter, so
        // the flag is tested again before TopView is called.
        if (!*live || self->IsDisposed()) return;
        if (UI::TradeTopView* top = self->TopView()) top->SetTabType(UI::TradeTopView::TabType::History, false);
    }));
    // The wiring may have ended already, because the owner was disposed or the screen began to
    // close during the setup; the balance display is then left alone.
    if (wiring->IsDisposed()) co_return;

    SetupDiamondCurrency(view->CurrencyItem(), self->wallet, self->ticket, *wiring);
}

void TradePresenter::RequestTradingItemDetail(const std::string& itemId, bool selectable) {
    OpenItemDetailData request;
    request.itemId = itemId;
    // The listed item is only shown.
    if (!selectable) {
        RequestItemDetail(std::move(request));
        return;
    }
    TradeTradingModel* trading = &model.TradingModel();
    const std::shared_ptr<const IReadOnlyTradeTradingViewModel> flow = trading->TradingViewModel();
    const std::shared_ptr<const TradeWishItemInfo> wanted = flow ? FindWanted(*flow, itemId) : nullptr;
    // Without a flow both `wanted` and `chosen` come out empty, which gives a disabled button with
    // the select label.
    const bool chosen = flow && flow->SelectedItemId().Value() == itemId;
    request.interactable = wanted && wanted->CanTrade();
    request.footerButtonLabel = chosen ? UnselectLabel : SelectLabel;
    // `!chosen` keeps a way back: a worn item not yet chosen gets a disabled button with
    // AllWornText, while the same item already chosen keeps UnselectLabel and whatever CanTrade
    // allows.
    if (wanted && !chosen && wanted->IsAvatarInUse()) {
        request.interactable = false;
        request.footerButtonLabel = AllWornText;
    }
    // The choice lands only on the flow whose detail it was.
    request.onSelect = [live = alive, self = this, trading, flow](const std::string& id) {
        const UI::TradeTradingView* open = self->tradingView.Get();
        if (*live && !self->IsDisposed() && flow && open && !open->Closed() && trading->TradingViewModel() == flow)
            trading->SelectItem(id);
    };
    RequestItemDetail(std::move(request));
}

}  // namespace Tamsine::Trade
