#pragma once

#include <cstdint>
#include <string>

namespace Tamsine::Present {

// Whether and how one item can be sent as a present, as the present screens work it out.
struct PresentSendDisplayInfo {
    std::string ItemId;
    std::int32_t Price = 0;
    bool CanPresent = false;
    // The account is too young to send presents.
    bool IsPresentRestricted = false;
    // Every one the user owns is worn.
    bool IsAvatarInUse = false;
    std::int32_t RequiredAccountAgeInDays = 0;
};

}  // namespace Tamsine::Present
