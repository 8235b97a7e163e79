#include "app/trade/TradePresenter.h"

#include <memory>

namespace Tamsine::Trade {

// Opens nothing yet: the trading screen's flow comes here.
Engine::Task<void> TradePresenter::OpenTradingViewAsync(std::shared_ptr<const TradeTopSearchViewModel>) {
    return Engine::Tasks::CompletedTask();
}

}  // namespace Tamsine::Trade
