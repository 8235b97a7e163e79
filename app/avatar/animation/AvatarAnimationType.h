/*
 * Numbers the body animations from 0 without gaps, because the values index the member-name table
 * in AvatarAnimationTypeExtension.cpp.
 */
#pragma once

#include <cstdint>

namespace Tamsine {

// The body animations an avatar can play.
enum class AvatarAnimationType : std::int32_t {
    IDLE = 0,
    CHARM = 1,
    TREAT_0 = 2,
    TREAT_1 = 3,
    TREAT_2 = 4,
    TREAT_3 = 5,
    TREAT_4 = 6,
    TREAT_5 = 7,
    TREAT_6 = 8,
    TREAT_7 = 9,
    TREAT_8 = 10,
    TREAT_9 = 11,
    SHARING = 12,
    // The five SUCK_BLOOD values must stay consecutive: their companion face is found by offset,
    // 15 - 13 = 2 for SUCK_BLOOD3.
    SUCK_BLOOD1 = 13,
    SUCK_BLOOD2 = 14,
    SUCK_BLOOD3 = 15,
    SUCK_BLOOD4 = 16,
    SUCK_BLOOD5 = 17,
    SHARING_IDLE = 18,
    ACTION1 = 19,
    ACTION2 = 20,
    ACTION3 = 21,
    ACTION4 = 22,
    K_ACTION1 = 23,
};

}  // namespace Tamsine
