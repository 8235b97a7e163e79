/*
 * Opens the entry screen of one past trade and wires its buttons for as long as that screen lives.
 * The given row is handed to the history model, and the view is bound to the entry the model makes
 * from it. A receipt goes through PlayRewardAnim, which runs the server call and then a forced
 * reload of the History tab, while receipt errors come back on their own stream as pop-ups. Item
 * details, profiles and chats leave through the presenter's request streams.
 */
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"
#include "app/trade/TradePresenterScreens.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/trade/TradeHistoryView.h"
#include "app/ui/trade/TradeTopView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserItemData.h"
#include "engine/core/Debug.h"
#include "engine/rx/Observable.h"
#include "engine/scene/Component.h"

namespace Tamsine::Trade {

namespace {

// The receipt, then the reload of the history list whatever its answer; the items go on as they
// came.
Engine::Task<std::vector<UserItemChange>> ReceiveThenReload(TradeHistoryModel* history, Engine::CancellationToken token,
                                                            std::function<void()> reloadHistory) {
    std::vector<UserItemChange> received;
    {
        // A throw out of the await skips the reload; an empty list does not. The inner block
        // destroys the finished task before the reload starts.
        Engine::Task<std::vector<UserItemChange>> receiving = history->ReceiveAsync(token);
        received = co_await receiving;
    }
    reloadHistory();
    co_return received;
}

}  // namespace

Engine::Task<void> TradePresenter::OpenHistoryViewAsync(std::shared_ptr<const TradeTopHistoryViewModel> vm) {
    return OpenHistoryCore(alive, this, std::move(vm));
}

Engine::Task<void> TradePresenter::OpenHistoryCore(Live live, TradePresenter* self,
                                                   std::shared_ptr<const TradeTopHistoryViewModel> vm) {
    // Clear replaces the presenter's collection, so comparing this copy with the member after the
    // wait shows whether a Clear came in between.
    const std::shared_ptr<Engine::CompositeDisposable> keep = self->subscriptions;
    if (!vm || self->IsDisposed() || !self->layer) co_return;
    UI::TradeHistoryView* view = nullptr;
    try {
        UI::TradeHistoryView::RegisterTemplate();
        Engine::Task<UI::TradeHistoryView*> adding =
            self->layer->AddFirstAsync<UI::TradeHistoryView>(LayerType::Back, SubLayerType::TradeHistoryView, keep);
        // The presenter can be destroyed during this wait, which is why the check after it reads
        // live before touching self. A failed opening is logged and leaves view null, so it ends
        // at that same check.
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The trade history entry did not open: ") + error.what());
    }
    // The entry of a history screen already open stays as it is: that screen is bound to it.
    if (!*live || self->IsDisposed() || !view || view->Closed() || keep != self->subscriptions || keep->IsDisposed())
        co_return;

    TradeHistoryModel* history = &self->model.HistoryModel();
    history->InitViewModel(*vm);
    const std::shared_ptr<const IReadOnlyTradeHistoryViewModel> entry = history->HistoryViewModel();
    if (!entry) {
        view->Close(true);
        co_return;
    }
    view->SetViewModel(entry);
    const Engine::ObjectRef<UI::TradeHistoryView> ref(view);
    self->historyView = ref;

    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const std::shared_ptr<Engine::CompositeDisposable> wiring = TieToScreen(*view, keep);

    wiring->Add(view->OnBackObservable().Subscribe([ref](Engine::Rx::Unit) {
        if (UI::TradeHistoryView* open = ref.Get(); open && !open->Closed()) open->Close(false);
    }));
    wiring->Add(view->OnReceiveObservable().Subscribe([live, self, history, entry, token](Engine::Rx::Unit) {
        // A receipt is sent only while the model still holds the entry this screen shows.
        if (history->HistoryViewModel() != entry) return;
        // Only a completed trade brings a new item; a return brings back what was listed.
        const bool playGetAnim = entry->TradeStatus() == pb::TradeHistoryStatus::COMPLETED;
        // Runs after the server's answer, when the presenter or the top screen may be gone. It
        // also switches the top screen to History if another tab was showing.
        std::function<void()> reload = [live, self] {
            if (!*live || self->IsDisposed()) return;
            if (UI::TradeTopView* top = self->TopView()) top->SetTabType(UI::TradeTopView::TabType::History, true);
        };
        // PlayRewardAnim notes the balances before it runs this lambda, so the receipt has to
        // start inside it; started earlier, the count could begin from balances that already
        // include the reward.
        self->PlayRewardAnim([history, token, reload] { return ReceiveThenReload(history, token, reload); },
                             playGetAnim)
            .Forget();
    }));
    wiring->Add(view->OpenItemDetailObservable().Subscribe([self](const std::string& itemId) {
        OpenItemDetailData request;
        request.itemId = itemId;
        self->RequestItemDetail(std::move(request));
    }));
    wiring->Add(view->OpenProfileObservable().Subscribe([self, entry](Engine::Rx::Unit) {
        if (const auto& user = entry->TradedUserProfile()) self->RequestProfile(user->Basic().Mid());
    }));
    wiring->Add(view->OpenDmObservable().Subscribe([self, entry](Engine::Rx::Unit) {
        if (const auto& user = entry->TradedUserProfile()) self->RequestDm(user->Basic().Mid());
    }));
    wiring->Add(history->ReceiveErrorObservable().Subscribe(
        [self](TradeHistoryModel::ReceiveResult result) { self->OpenHistoryErrorPopup(result).Forget(); }));
}

}  // namespace Tamsine::Trade
