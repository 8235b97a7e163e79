#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The answer to the app-tracking permission request.
enum class AuthorizationTrackingStatus : std::int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};
ENGINE_ENUM(AuthorizationTrackingStatus, NotDetermined, Restricted, Denied, Authorized)

}  // namespace Tamsine
