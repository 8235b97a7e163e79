#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"

namespace Tamsine::SaveData {

// The collections of the per-user local database; each is named by its member's name (the chat
// cache: one collection per partner, "ChatMessage_" and the partner's mid).
enum class LocalDbCollectionName : std::int32_t {
    Version = 0,
    StickerHistory = 1,
    CoordStickerSearchHistory = 2,
    StickerSearchHistory = 3,
    GifHistory = 4,
    GifSearchHistory = 5,
    ChatMessage = 6,
    ViewedPostIds = 7,
    ActivityNotify = 8,
    Notification = 9,
    Tutorial = 10,
    PostDraftV2 = 11,
    PostDraftListV2 = 12,
    RentalPostDraftV2 = 13,
    TrackEventCount = 14,
    PromptData = 15,
    CoordResetSetting = 16,
    CoordResetState = 17,
    CoordPostSetting = 18,
    CoordItemSort = 19,
    NewGetItemIdCache = 20,
    LocalPushCache = 21,
    HideCampaignId = 22,
    SelfPostLikeCount = 23,
};
ENGINE_ENUM(LocalDbCollectionName, Version, StickerHistory, CoordStickerSearchHistory, StickerSearchHistory, GifHistory,
            GifSearchHistory, ChatMessage, ViewedPostIds, ActivityNotify, Notification, Tutorial, PostDraftV2,
            PostDraftListV2, RentalPostDraftV2, TrackEventCount, PromptData, CoordResetSetting, CoordResetState,
            CoordPostSetting, CoordItemSort, NewGetItemIdCache, LocalPushCache, HideCampaignId, SelfPostLikeCount)

class LocalDbCollectionNameExtension {
public:
    // The collection's name: the member's name, followed by "_" and the sub-key when there is one.
    static std::string ToKey(LocalDbCollectionName name, std::string_view subKey = {});
};

}  // namespace Tamsine::SaveData
