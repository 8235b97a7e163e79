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

constexpr const char* LeaveTradingText = "トレード手続きを終了します";
constexpr const char* TradeConfirmText = "トレードします";
constexpr const char* UnselectLabel = "選択解除";
constexpr const char* SelectLabel = "選択";
constexpr const char* AllWornText = "全て着用中のため送れません";

std::shared_ptr<const TradeWishItemInfo> FindWanted(const IReadOnlyTradeTradingViewModel& flow,
                                                     const std::string& itemId) {
    for (const auto& wanted : flow.WishItemMasterDataList())
        if (wanted && wanted->ItemMasterData() && wanted->ItemMasterData()->ItemId() == itemId) return wanted;
    return nullptr;
}

}  // namespace

Engine::Task<void> TradePresenter::OpenTradingViewAsync(std::shared_ptr<const TradeTopSearchViewModel> vm) {
    const std::shared_ptr<bool> live = alive;
    const std::shared_ptr<Engine::CompositeDisposable> keep = disposable;
    if (!vm || disposed || !layer || !model.TradeInfo()) co_return;
    UI::TradeTradingView* view = nullptr;
    try {
        UI::TradeTradingView::RegisterTemplate();
        Engine::Task<UI::TradeTradingView*> adding =
            layer->AddFirstAsync<UI::TradeTradingView>(LayerType::Back, SubLayerType::TradeTradingView, keep);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The trading screen did not open: ") + error.what());
    }
    // The flow of a trading screen already open stays as it is: its screen is bound to it.
    if (!*live || disposed || !view || view->Closed() || keep != disposable || keep->IsDisposed()) co_return;
    const auto info = model.TradeInfo();
    if (!info) {
        view->Close(true);
        co_return;
    }

    TradeTradingModel* trading = &model.TradingModel();
    trading->InitViewModel(*vm, info->TradeFee());
    const std::shared_ptr<const IReadOnlyTradeTradingViewModel> flow = trading->TradingViewModel();
    if (!flow) {
        view->Close(true);
        co_return;
    }
    view->SetViewModel(flow, !info->IsTradeRestricted(), setting ? setting->PresentRestrictDays() : 0);

    const Engine::ObjectRef<UI::TradeTradingView> ref(view);
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const std::shared_ptr<Engine::CompositeDisposable> wiring = TieToScreen(*view, keep);
    TradePresenter* self = this;
    const auto current = [live, self, trading, flow, ref] {
        const UI::TradeTradingView* open = ref.Get();
        return *live && !self->disposed && open && !open->Closed() && trading->TradingViewModel() == flow;
    };

    wiring->Add(view->OnBackObservable().Subscribe([self, trading, flow, current](Engine::Rx::Unit) {
        const TradeStepType step = flow->TradeStep().Value();
        if (step == TradeStepType::Confirm) {
            trading->DecreaseTradeStep();
        } else if (step == TradeStepType::SelectItem) {
            if (flow->SelectedItemId().Value().empty()) {
                trading->DecreaseTradeStep();
                return;
            }
            self->OpenConfirmPopup({}, LeaveTradingText, [trading, flow, current] {
                if (current() && flow->TradeStep().Value() == TradeStepType::SelectItem) trading->DecreaseTradeStep();
            });
        }
    }));
    wiring->Add(view->OnNextObservable().Subscribe([self, trading, flow, current, token](Engine::Rx::Unit) {
        if (flow->TradeStep().Value() != TradeStepType::Confirm) {
            trading->IncreaseTradeStepAsync(token).Forget();
            return;
        }
        self->OpenConfirmPopup({}, TradeConfirmText, [self, trading, flow, current, token] {
            if (!current() || flow->TradeStep().Value() != TradeStepType::Confirm) return;
            self->PlayRewardAnim([trading, token] { return trading->IncreaseTradeStepAsync(token); }, true);
        });
    }));
    wiring->Add(view->OnOpenProfileObservable().Subscribe([self, flow](Engine::Rx::Unit) {
        if (const auto& lister = flow->ListingUserProfile()) self->RequestProfile(lister->Basic().Mid());
    }));
    wiring->Add(view->OpenItemDetailObservable().Subscribe(
        [self, trading, flow, current](const std::pair<std::string, bool>& tapped) {
            const std::string& itemId = tapped.first;
            OpenItemDetailData request;
            request.itemId = itemId;
            if (!tapped.second) {
                request.interactable = true;
                self->RequestItemDetail(std::move(request));
                return;
            }
            const std::shared_ptr<const TradeWishItemInfo> wanted = FindWanted(*flow, itemId);
            const bool chosen = flow->SelectedItemId().Value() == itemId;
            request.interactable = wanted && wanted->CanTrade();
            request.footerButtonLabel = chosen ? UnselectLabel : SelectLabel;
            if (wanted && !chosen && wanted->IsAvatarInUse()) {
                request.interactable = false;
                request.footerButtonLabel = AllWornText;
            }
            request.onSelect = [trading, current](const std::string& id) {
                if (current()) trading->SelectItem(id);
            };
            self->RequestItemDetail(std::move(request));
        }));
    wiring->Add(
        view->UnselectItemObservable().Subscribe([trading](const std::string& itemId) { trading->SelectItem(itemId); }));
    wiring->Add(trading->OnLackCoinObservable().Subscribe([self](Engine::Rx::Unit) { self->OpenShortPopup(); }));
    wiring->Add(trading->TradeErrorObservable().Subscribe(
        [self](TradeTradingModel::TradeResult result) { self->OpenTradingErrorPopup(result); }));
    wiring->Add(Engine::Rx::Observable<TradeStepType>(flow->TradeStep()).Subscribe([ref](TradeStepType step) {
        if (step == TradeStepType::SelectItem || step == TradeStepType::Confirm) return;
        if (UI::TradeTradingView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    }));
    // The new entry comes before the step moves on to Complete and closes this screen.
    wiring->Add(trading->OnTradeHistoryObservable().Subscribe([live, self](const pb::TradeHistoryInfo& entry) {
        if (!*live || self->disposed) return;
        self->OpenHistoryViewAsync(self->model.TopHistoryModel().ConvertViewModel(entry)).Forget();
        if (!*live || self->disposed) return;
        if (UI::TradeTopView* top = self->topView.Get(); top && !top->Closed())
            top->SetTabType(UI::TradeTopView::TabType::History, false);
    }));
    if (wiring->IsDisposed()) co_return;

    SetupDiamondCurrency(view->CurrencyItem(), wallet, ticket, *wiring);
}

}  // namespace Tamsine::Trade
