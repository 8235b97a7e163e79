#include "app/ui/trade/TradeTopSearchTabBinder.h"

#include <algorithm>

#include "app/trade/TradeTopSearchModel.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

TradeTopSearchTabBinder::TradeTopSearchTabBinder(TradeTopSearchView* view, Trade::TradeTopSearchModel* model,
                                                 Engine::CancellationToken token)
    : view(view), model(model), token(token) {
    if (!view || !model) return;
    Engine::ObjectRef<TradeTopSearchView> viewRef(view);
    subscriptions.Add(model->OnlyCanTrade().Subscribe([viewRef](bool isOn) {
        if (TradeTopSearchView* shown = viewRef.Get()) shown->SetFilterToggle(isOn);
    }));
    subscriptions.Add(model->IsFilterApplied().Subscribe([viewRef](bool isApplied) {
        if (TradeTopSearchView* shown = viewRef.Get()) shown->SetFilterApplied(isApplied);
    }));
    subscriptions.Add(model->IsLoading().Subscribe([this](bool isLoading) {
        ShowNoItem();
        // The rows of a page come in while it still loads, so the list's end reached by them asks
        // for more in vain: ask again once the page is in. Only after a page that added rows, so
        // the end of the listings or a failure does not ask forever.
        const int count = this->model->DataList().Count();
        if (isLoading) {
            countAtLoadStart = count;
            return;
        }
        if (count > countAtLoadStart) AskMoreNextFrame(alive, this).Forget();
    }));
    subscriptions.Add(model->DataList().ObserveCountChanged().Subscribe([this](int count) {
        // A reload empties the list first: its rows count from there.
        countAtLoadStart = std::min(countAtLoadStart, count);
        ShowNoItem();
    }));
    subscriptions.Add(view->OnMoreLoadObservable().Subscribe([this](Engine::Rx::Unit) {
        this->model->LoadSearchAsync(false, this->token).Forget();
    }));
    subscriptions.Add(view->OnChangeOnlyCanTradeObservable().Subscribe([this](Engine::Rx::Unit) {
        this->model->ChangeOnlyCanTrade();
        this->model->LoadSearchAsync(true, this->token).Forget();
    }));
}

TradeTopSearchTabBinder::~TradeTopSearchTabBinder() { Dispose(); }

void TradeTopSearchTabBinder::Dispose() {
    *alive = false;
    subscriptions.Dispose();
}

void TradeTopSearchTabBinder::ShowNoItem() {
    TradeTopSearchView* shown = view.Get();
    if (!shown) return;
    shown->SetNoItem(!model->IsLoading().Value() && model->DataList().Count() == 0);
}

Engine::Task<void> TradeTopSearchTabBinder::AskMoreNextFrame(std::shared_ptr<bool> alive, TradeTopSearchTabBinder* self) {
    // After the list has laid the new rows out, and outside the loading flag's publish.
    auto next = Engine::Tasks::NextFrame(self->token);
    co_await next;
    if (!*alive) co_return;
    TradeTopSearchView* shown = self->view.Get();
    if (shown && !self->model->IsLoading().Value() && shown->IsListEndShown())
        self->model->LoadSearchAsync(false, self->token).Forget();
}

Engine::Task<void> TradeTopSearchTabBinder::Open(Engine::CancellationToken openToken) {
    return OpenCore(alive, this, openToken);
}

Engine::Task<void> TradeTopSearchTabBinder::OpenCore(std::shared_ptr<bool> alive, TradeTopSearchTabBinder* self,
                                                     Engine::CancellationToken token) {
    if (!*alive) co_return;
    Engine::Task<void> loading = self->model->LoadSearchAsync(true, token);
    co_await loading;
    if (!*alive) co_return;
    if (TradeTopSearchView* shown = self->view.Get()) shown->Reload(self->model->DataList());
}

}  // namespace Tamsine::UI
