#pragma once

#include <cstdint>

#include "framework/net/ITime.h"

namespace Tamsine {

// The client core's clock for its token-expiry test: the app's server-adjusted clock.
class NetworkTime final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override;
};

}  // namespace Tamsine
