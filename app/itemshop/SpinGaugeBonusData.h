#pragma once

#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/shop.pb.h"

namespace Tamsine::ItemShop {

// A shop's spin gauge. The server counts in tenths; the record holds the values divided by 10 (a
// count of 35 reads 3.5). Counts and rates below 0 read as 0; a gauge without a maximum is
// disabled. While a bonus runs, a timer on the frame clock checks its end once a second. Main
// thread only.
class SpinGaugeBonusData {
public:
    // status may be null: a detail without a gauge, which is disabled.
    explicit SpinGaugeBonusData(const pb::ShopSpinGauge* status);
    ~SpinGaugeBonusData();
    SpinGaugeBonusData(const SpinGaugeBonusData&) = delete;
    SpinGaugeBonusData& operator=(const SpinGaugeBonusData&) = delete;

    // After a draw or a reward: the current count becomes the previous one, then the count and the
    // reward flag follow status. Nothing for a null status; the rest stays as built.
    void Update(const pb::ShopSpinGauge* status);
    // Stops the bonus timer and completes the three reactive values.
    void Dispose();

    bool isEnable() const { return enable; }
    float maxCount() const { return max; }
    Engine::DateTime bonusEndTime() const { return bonusEnd; }
    float bonusRate() const { return rate; }

    Engine::Rx::ReadOnlyReactiveProperty<float> currentCountRp() const { return currentCount; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> hasRewardRp() const { return hasReward; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> hasBonusRp() const { return hasBonusFlag; }
    float CurrentCount() const { return currentCount.Value(); }
    // The count before the last Update; at first the count as built.
    float PreviousCount() const { return previousCount; }
    bool HasReward() const { return hasReward.Value(); }
    bool hasBonus() const { return hasBonusFlag.Value(); }

private:
    Engine::Rx::ReactiveProperty<float> currentCount{0.0f};
    Engine::Rx::ReactiveProperty<bool> hasReward{false};
    Engine::Rx::ReactiveProperty<bool> hasBonusFlag{false};
    bool enable = false;
    float previousCount = 0.0f;
    float max = 0.0f;
    Engine::DateTime bonusEnd{};
    float rate = 0.0f;
    Engine::CompositeDisposable disposables;
    bool disposed = false;
};

}  // namespace Tamsine::ItemShop
