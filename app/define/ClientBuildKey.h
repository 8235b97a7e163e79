#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The build variants of the app.
enum class ClientBuildKey : std::int32_t {
    Production = 0,
    Develop = 1,
    Daily = 2,
    Beta = 3,
    Purchase = 4,
};
ENGINE_ENUM(ClientBuildKey, Production, Develop, Daily, Beta, Purchase)

}  // namespace Tamsine
