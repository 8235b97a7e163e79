#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The kinds of local notification, one channel each. The local database stores them as their
// integer values.
enum class LocalPushType : std::int32_t {
    Unknown = 0,
    Plumetta = 1,
    TicketExpire = 2,
    NewLikeChallenge = 3,
};
ENGINE_ENUM(LocalPushType, Unknown, Plumetta, TicketExpire, NewLikeChallenge)

}  // namespace Tamsine
