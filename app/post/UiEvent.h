/*
 * Gives each action on a post a fixed number and hands the same names to the engine's enum macro.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Post {

// Everything a user can press on a post in the viewer.
enum class UiEvent : std::int32_t {
    // The numbers are spelled out and spaced, so an event can be added between two groups without
    // shifting the others.
    None = 0,
    TapPost = 1,
    OpenOwnerProfile = 10,
    OpenGuestProfile = 11,
    Like = 20,
    Mashup = 30,
    MashupLimit = 31,
    Mix = 32,
    MixLimit = 33,
    OpenLikeList = 40,
    OpenOriginPostCollabList = 50,
    OpenSelfMashUpList = 51,
    OpenSelfMixList = 52,
    Option = 60,
    Inventory = 70,
    Share = 80,
    EditProfile = 90,
    Comment = 100,
    Favorite = 110,
    OpenTrendList = 120,
    OpenRelationUser = 130,
    OpenFollowList = 140,
    OpenPresent = 150,
    OpenFanList = 160,
    OpenNewArrivalList = 170,
};
// The names are listed by hand, so a new enumerator has to be added here too.
ENGINE_ENUM(UiEvent, None, TapPost, OpenOwnerProfile, OpenGuestProfile, Like, Mashup, MashupLimit, Mix, MixLimit,
            OpenLikeList, OpenOriginPostCollabList, OpenSelfMashUpList, OpenSelfMixList, Option, Inventory, Share,
            EditProfile, Comment, Favorite, OpenTrendList, OpenRelationUser, OpenFollowList, OpenPresent, OpenFanList,
            OpenNewArrivalList)

}  // namespace Tamsine::Post
