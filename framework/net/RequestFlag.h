#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Net {

// What a call wants from the client core; a flag set.
enum class RequestFlag : std::int32_t {
    None = 0,
    // The core's loading flag is on while the call waits or is in flight.
    Loading = 1,
    // A transport failure without a server detail counts as a system error (shown, then retried
    // or cleared) instead of a controllable one.
    Retryable = 2,
    // The registry skips its check for an equal pending call.
    AllowDuplicate = 4,
    Default = 3,
    All = 7,
};
ENGINE_ENUM(RequestFlag, None, Loading, Retryable, AllowDuplicate, Default, All)

constexpr RequestFlag operator|(RequestFlag a, RequestFlag b) {
    return static_cast<RequestFlag>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr RequestFlag operator&(RequestFlag a, RequestFlag b) {
    return static_cast<RequestFlag>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr RequestFlag operator~(RequestFlag a) { return static_cast<RequestFlag>(~static_cast<std::int32_t>(a)); }

}  // namespace Brivel::Net
