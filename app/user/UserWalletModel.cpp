/*
 * Holds the paid and free balances as two reactive values and derives the total from them. The
 * wallet and text forms of UpdateCoin end in the Decimal one, the single place that sets the
 * balances.
 */
#include "app/user/UserWalletModel.h"

#include "app/utility/text/DecimalExtension.h"
#include "engine/rx/Observable.h"

namespace Tamsine::User {

Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> UserWalletModel::TotalPrimaryCoin() const {
    // Built from the values alone: a handle kept in the chain would keep the balances alive.
    const Engine::Rx::Observable<Engine::Decimal> paid = paid_;
    const Engine::Rx::Observable<Engine::Decimal> free = free_;
    return paid.CombineLatest(free, [](const Engine::Decimal& a, const Engine::Decimal& b) { return a + b; })
        .ToReadOnlyReactiveProperty();
}

Engine::Decimal UserWalletModel::GetTotalCoin() const { return paid_.Value() + free_.Value(); }

void UserWalletModel::UpdateCoin(const pb::Wallet* wallet) {
    if (wallet) UpdateCoin(wallet->primary_paid_coin(), wallet->primary_free_coin());
}

void UserWalletModel::UpdateCoin(const std::string& paid, const std::string& free) {
    UpdateCoin(DecimalExtension::ParseDecimal(paid), DecimalExtension::ParseDecimal(free));
}

void UserWalletModel::UpdateCoin(Engine::Decimal paid, Engine::Decimal free) {
    // The two sets notify separately, so a follower of the total can see a sum in between: from 10
    // + 5 to 20 + 0 it may pass 25 before 20.
    paid_.SetValue(paid);
    free_.SetValue(free);
}

}  // namespace Tamsine::User
