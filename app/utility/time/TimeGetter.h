#pragma once

#include <cstdint>

#include "framework/core/ITime.h"

namespace Tamsine {

// The server clock for libraries that take a Brivel::ITime.
class TimeGetter final : public Brivel::ITime {
public:
    std::int64_t GetUnixMillis() override;
};

}  // namespace Tamsine
