#pragma once

// The wall time the tools hand to a client core that talks to an in-process local server: the
// engine clock's wall time (the test clock's, under one), in Unix milliseconds.

#include <cstdint>

#include "engine/core/Clock.h"
#include "framework/net/ITime.h"

namespace Tools {

inline std::int64_t WallUnixMillis() {
    return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
}

class WallTime final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override { return WallUnixMillis(); }
};

}  // namespace Tools
