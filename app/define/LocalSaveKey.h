#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The keys of the app's preference store (Tamsine::UserPrefs). The values skip 10.
enum class LocalSaveKey : std::int32_t {
    None = 0,
    Mid = 1,
    MasterChecksum = 2,
    FcmToken = 3,
    JwtToken = 4,
    Uid = 5,
    UserId = 6,
    UserName = 7,
    Language = 8,
    ShowedAndroidNotificationRequest = 9,
    Vibration = 11,
    IsSignedUp = 12,
};
ENGINE_ENUM(LocalSaveKey, None, Mid, MasterChecksum, FcmToken, JwtToken, Uid, UserId, UserName, Language,
            ShowedAndroidNotificationRequest, Vibration, IsSignedUp)

}  // namespace Tamsine
