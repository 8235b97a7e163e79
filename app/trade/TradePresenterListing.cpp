#include "app/trade/TradePresenter.h"

namespace Tamsine::Trade {

// Opens nothing yet: the listing screen's flow comes here.
Engine::Task<void> TradePresenter::OpenListingViewAsync() { return Engine::Tasks::CompletedTask(); }

}  // namespace Tamsine::Trade
