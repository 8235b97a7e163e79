/*
 * Converts body animation types to content names and to and from member names, by searching or
 * indexing small constant tables.
 */
#include "app/avatar/animation/AvatarAnimationTypeExtension.h"

#include <cstddef>

namespace Tamsine {
namespace {

// Position is the enumeration value, so the order must follow AvatarAnimationType: ACTION1 is 19
// and stands at index 19. A new member needs its name here and a larger array size.
constexpr std::array<std::string_view, 24> AvatarAnimationTypeMemberNames{
    "IDLE",        "CHARM",       "TREAT_0",     "TREAT_1",     "TREAT_2",      "TREAT_3",
    "TREAT_4",     "TREAT_5",     "TREAT_6",     "TREAT_7",     "TREAT_8",      "TREAT_9",
    "SHARING",     "SUCK_BLOOD1", "SUCK_BLOOD2", "SUCK_BLOOD3", "SUCK_BLOOD4",  "SUCK_BLOOD5",
    "SHARING_IDLE", "ACTION1",    "ACTION2",     "ACTION3",     "ACTION4",      "K_ACTION1",
};

}  // namespace

std::string_view AvatarAnimationTypeExtension::ToName(AvatarAnimationType type) {
    for (const auto& [member, name] : AvatarAnimationTypeToNames)
        if (member == type) return name;
    return DEFAULT_ANIMATION;
}

// A negative value becomes a very large index when cast to size_t, so the one bound check rejects
// it too.
std::string_view AvatarAnimationTypeExtension::MemberName(AvatarAnimationType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < AvatarAnimationTypeMemberNames.size() ? AvatarAnimationTypeMemberNames[index] : std::string_view{};
}

// The match is exact, including case, and takes member names, not those of ToName: "ACTION1" gives
// 19, "Action_01" fails. On failure type is left unchanged.
bool AvatarAnimationTypeExtension::TryParse(std::string_view name, AvatarAnimationType& type) {
    for (std::size_t i = 0; i < AvatarAnimationTypeMemberNames.size(); ++i) {
        if (AvatarAnimationTypeMemberNames[i] != name) continue;
        type = static_cast<AvatarAnimationType>(i);
        return true;
    }
    return false;
}

}  // namespace Tamsine
