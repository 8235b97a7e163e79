/*
 * Numbers the events that the home bars' taps are published as, four of which also identify the
 * footer's tabs. The values are explicit, so the order of the lines does not matter, but a changed
 * number does.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Tamsine::Home {

// The home scene's navigation events. Senders and receivers compare the numbers.
enum class UiEvent : std::int32_t {
    // A value-initialized UiEvent is zero and so reads as Unknown, not as Home.
    Unknown = 0,
    Home = 10,
    Shop = 20,
    NewPost = 30,
    Notice = 40,
    DirectMessage = 50,
    MeetUp = 60,
    OpenSelfProfile = 70,
    OpenAchievement = 80,
    OpenAchievementHistory = 81,
    Share = 90,
    OpenFollowingList = 100,
    OpenFollowerList = 110,
    OpenMeetUpFilter = 120,
    Inventory = 130,
    OpenMenu = 140,
    OpenFavoritePost = 150,
    OpenChallenge = 160,
    OpenTrend = 170,
    OpenWishList = 180,
    OpenRecommend = 190,
    OpenGiftBox = 200,
    OpenPresent = 210,
    OpenMyFanMember = 220,
    OpenMyFanRequest = 230,
    OpenFanList = 240,
    Setting = 250,
    OpenNewArrivalList = 260,
    // The numbers have gaps, such as 270, so they cannot serve as array indexes.
    OpenTrade = 280,
    OpenTradeHistory = 290,
};
// The names are repeated here, so a new event must be added in both lists.
ENGINE_ENUM(UiEvent, Unknown, Home, Shop, NewPost, Notice, DirectMessage, MeetUp, OpenSelfProfile, OpenAchievement,
            OpenAchievementHistory, Share, OpenFollowingList, OpenFollowerList, OpenMeetUpFilter, Inventory, OpenMenu,
            OpenFavoritePost, OpenChallenge, OpenTrend, OpenWishList, OpenRecommend, OpenGiftBox, OpenPresent,
            OpenMyFanMember, OpenMyFanRequest, OpenFanList, Setting, OpenNewArrivalList, OpenTrade, OpenTradeHistory)

}  // namespace Tamsine::Home
