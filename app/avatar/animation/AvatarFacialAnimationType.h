/*
 * Numbers the whole-face clips and registers the names that the built-in clip table is enumerated
 * from; number and name both go into a clip's name.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine {

// The whole-face clips the head bone can play; the built-in clip table maps some of them to clips.
enum class AvatarFacialAnimationType : std::int32_t {
    NONE = 0,
    LOOK_AROUND = 1,
    NOTICE_SMILE = 2,
    SURPRISED = 3,
    SHY_SMILE = 4,
    AWAKENING = 5,
    SLEEPY = 6,
    SMILE = 7,
    PUCKER = 8,
    WAIT = 9,
    YAWN = 10,
    YAWN_SMALL = 11,
    WINK_SMILE = 12,
    SIGH_WORRIED = 13,
    ANXIOUS_LOOK_AROUND = 14,
    SHY_GLANCE = 15,
    SURPRISED_SHY_SMILE = 16,
    UMM = 17,
    ANXIOUS = 18,
    HAPPY_MOOD = 19,
    LEFT_WINK_SMILE = 20,
    // The built-in table ends at LEFT_WINK_SMILE (20), so 21 to 25 get no clip from it.
    SUCK_BLOOD_FACE1 = 21,
    SUCK_BLOOD_FACE2 = 22,
    SUCK_BLOOD_FACE3 = 23,
    SUCK_BLOOD_FACE4 = 24,
    SUCK_BLOOD_FACE5 = 25,
};
// A new enumerator has to be added here as well: MakeResolver walks the registered members, and
// ClipName writes "?" for a value without a name.
ENGINE_ENUM(AvatarFacialAnimationType, NONE, LOOK_AROUND, NOTICE_SMILE, SURPRISED, SHY_SMILE, AWAKENING, SLEEPY, SMILE,
            PUCKER, WAIT, YAWN, YAWN_SMALL, WINK_SMILE, SIGH_WORRIED, ANXIOUS_LOOK_AROUND, SHY_GLANCE,
            SURPRISED_SHY_SMILE, UMM, ANXIOUS, HAPPY_MOOD, LEFT_WINK_SMILE, SUCK_BLOOD_FACE1, SUCK_BLOOD_FACE2,
            SUCK_BLOOD_FACE3, SUCK_BLOOD_FACE4, SUCK_BLOOD_FACE5)

}  // namespace Tamsine
