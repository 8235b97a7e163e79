#pragma once

#include <string>

#include "app/user/IClearable.h"
#include "engine/core/Decimal.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/wallet.pb.h"

namespace Tamsine::User {

class IReadOnlyUserWalletModel {
public:
    virtual ~IReadOnlyUserWalletModel() = default;
    virtual Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> PaidPrimaryCoin() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> FreePrimaryCoin() const = 0;
    // A new property on every call: paid + free, following both.
    virtual Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> TotalPrimaryCoin() const = 0;
};

// The diamond balances, replaced by every server answer that carries a whole wallet. Main thread.
class UserWalletModel final : public IReadOnlyUserWalletModel, public IClearable {
public:
    Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> PaidPrimaryCoin() const override { return paid_; }
    Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> FreePrimaryCoin() const override { return free_; }
    Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> TotalPrimaryCoin() const override;
    Engine::Decimal GetTotalCoin() const;

    // Nothing for a null wallet.
    void UpdateCoin(const pb::Wallet* wallet);
    // Empty, blank or unparsable texts count as 0.
    void UpdateCoin(const std::string& paid, const std::string& free);
    // The paid balance first, then the free one.
    void UpdateCoin(Engine::Decimal paid, Engine::Decimal free);
    void Clear() override { UpdateCoin(Engine::Decimal(), Engine::Decimal()); }

private:
    Engine::Rx::ReactiveProperty<Engine::Decimal> paid_{Engine::Decimal()};
    Engine::Rx::ReactiveProperty<Engine::Decimal> free_{Engine::Decimal()};
};

}  // namespace Tamsine::User
