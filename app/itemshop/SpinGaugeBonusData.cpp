#include "app/itemshop/SpinGaugeBonusData.h"

#include <algorithm>

#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"

namespace Tamsine::ItemShop {
namespace {

// Tenths as sent; below 0 reads as 0.
float FromTenths(std::int32_t tenths) { return static_cast<float>(std::max(tenths, 0)) / 10.0f; }

}  // namespace

SpinGaugeBonusData::SpinGaugeBonusData(const pb::ShopSpinGauge* status) {
    // Without a maximum the gauge could never fill: it is shown as absent.
    if (!status || !status->is_enable() || status->max_count() <= 0) return;
    enable = true;
    currentCount.SetValue(FromTenths(status->current_count()));
    previousCount = currentCount.Value();
    max = FromTenths(status->max_count());
    hasReward.SetValue(status->has_reward());
    hasBonusFlag.SetValue(status->has_bonus());
    bonusEnd = TimeUtility::ServerTimeToUtcDateTime(status->bonus_end_time());
    rate = FromTenths(status->bonus_rate());
    if (!status->has_bonus()) return;
    // The first tick past the end clears the flag and ends the timer. The handlers hold only what
    // they change, so a late tick never reaches a destroyed record.
    const Engine::DateTime end = bonusEnd;
    disposables.Add(Engine::Rx::Timer(1.0, 1.0)
                        .Where([end](std::int64_t) { return end < TimeUtility::UtcNow(); })
                        .Take(1)
                        .Subscribe([flag = hasBonusFlag](std::int64_t) mutable { flag.SetValue(false); }));
}

SpinGaugeBonusData::~SpinGaugeBonusData() { Dispose(); }

void SpinGaugeBonusData::Update(const pb::ShopSpinGauge* status) {
    if (!status || disposed) return;
    previousCount = currentCount.Value();
    currentCount.SetValue(FromTenths(status->current_count()));
    hasReward.SetValue(status->has_reward());
}

void SpinGaugeBonusData::Dispose() {
    if (disposed) return;
    disposed = true;
    disposables.Dispose();
    currentCount.Dispose();
    hasReward.Dispose();
    hasBonusFlag.Dispose();
}

}  // namespace Tamsine::ItemShop
