#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "app/avatar/animation/AvatarAnimationType.h"

namespace Tamsine {

// Names of the body animations as the content knows them.
class AvatarAnimationTypeExtension {
public:
    static constexpr std::string_view DEFAULT_ANIMATION = "SpecialWait";
    static constexpr std::array<std::pair<AvatarAnimationType, std::string_view>, 5> AvatarAnimationTypeToNames{{
        {AvatarAnimationType::IDLE, "Idle"},
        {AvatarAnimationType::ACTION1, "Action_01"},
        {AvatarAnimationType::ACTION2, "Action_02"},
        {AvatarAnimationType::ACTION3, "Action_03"},
        {AvatarAnimationType::ACTION4, "Action_04"},
    }};

    // The mapped name, DEFAULT_ANIMATION for a type without one.
    static std::string_view ToName(AvatarAnimationType type);
    // The enumeration member's own name ("ACTION1"); "" for a value outside it.
    static std::string_view MemberName(AvatarAnimationType type);
    // The member of that name; false for an unknown one.
    static bool TryParse(std::string_view name, AvatarAnimationType& type);
};

}  // namespace Tamsine
