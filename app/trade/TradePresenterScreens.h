#pragma once

#include <memory>

#include "engine/rx/Disposable.h"

namespace Tamsine {
class AbstractSubLayer;
}
namespace Tamsine::UI {
class CurrencyItem;
}
namespace Tamsine::User {
class IReadOnlyUserTicketModel;
class IReadOnlyUserWalletModel;
}  // namespace Tamsine::User

namespace Tamsine::Trade {

// The subscriptions of one open trade screen, held in the presenter's collection `owner`. They end
// as soon as the screen starts closing or is destroyed (and with the collection), so a screen on
// its way out answers no model stream while a fresh one of its kind may already be open. The
// collection drops its entry when they end.
std::shared_ptr<Engine::CompositeDisposable> TieToScreen(AbstractSubLayer& screen,
                                                         const std::shared_ptr<Engine::CompositeDisposable>& owner);

// The balance display of the listing and trading screens: the diamond balance only. The ticket
// count made for it leaves the ticket model's streams with `lifetime`.
void SetupDiamondCurrency(UI::CurrencyItem* currency, const User::IReadOnlyUserWalletModel* wallet,
                          const User::IReadOnlyUserTicketModel* ticket, Engine::CompositeDisposable& lifetime);

}  // namespace Tamsine::Trade
