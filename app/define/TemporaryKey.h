#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The keys of the app's in-memory store (Tamsine::TemporaryData). The values skip 4.
enum class TemporaryKey : std::int32_t {
    None = 0,
    Review = 1,
    DisplayTimeForActivityPop = 2,
    FanManageStatus = 3,
    FromCreateAccount = 5,
    AutoSignedIn = 6,
    TitleToHome = 7,
    SecondTrialPostData = 8,
    FromSecondTrialPost = 9,
};
ENGINE_ENUM(TemporaryKey, None, Review, DisplayTimeForActivityPop, FanManageStatus, FromCreateAccount, AutoSignedIn,
            TitleToHome, SecondTrialPostData, FromSecondTrialPost)

}  // namespace Tamsine
