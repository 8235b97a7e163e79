#include "app/trade/TradePresenter.h"

#include <memory>

namespace Tamsine::Trade {

// Opens nothing yet: the history entry screen's flow comes here.
Engine::Task<void> TradePresenter::OpenHistoryViewAsync(std::shared_ptr<const TradeTopHistoryViewModel>) {
    return Engine::Tasks::CompletedTask();
}

}  // namespace Tamsine::Trade
