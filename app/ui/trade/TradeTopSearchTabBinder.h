#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::Trade {
class TradeTopSearchModel;
}

namespace Tamsine::UI {

class TradeTopSearchView;

// Drives the search tab's view from the search model the way the trade presenter does: the switch
// and the filter label follow the model, the empty block follows loading and the row count, the
// list's end loads the next page and the switch button reloads with the other setting. Row taps
// and the filter pull-down are left to the owner. The model must outlive the binder; the view may
// go first.
class TradeTopSearchTabBinder {
public:
    // `token` is handed to the loads the view's taps start; cancel it when the screen goes.
    TradeTopSearchTabBinder(TradeTopSearchView* view, Trade::TradeTopSearchModel* model, Engine::CancellationToken token);
    ~TradeTopSearchTabBinder();
    TradeTopSearchTabBinder(const TradeTopSearchTabBinder&) = delete;
    TradeTopSearchTabBinder& operator=(const TradeTopSearchTabBinder&) = delete;

    // Selecting the tab: the first page, then the list bound to the model's rows.
    Engine::Task<void> Open(Engine::CancellationToken token);
    // Ends every subscription; a running Open no longer binds.
    void Dispose();

private:
    static Engine::Task<void> OpenCore(std::shared_ptr<bool> alive, TradeTopSearchTabBinder* self,
                                       Engine::CancellationToken token);
    static Engine::Task<void> AskMoreNextFrame(std::shared_ptr<bool> alive, TradeTopSearchTabBinder* self);
    void ShowNoItem();

    Engine::ObjectRef<TradeTopSearchView> view;
    Trade::TradeTopSearchModel* model;
    Engine::CancellationToken token;
    Engine::CompositeDisposable subscriptions;
    int countAtLoadStart = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UI
