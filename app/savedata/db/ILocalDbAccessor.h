#pragma once

#include "app/savedata/ActivityTimestampAccessor.h"
#include "app/savedata/ChatMessageAccessor.h"
#include "app/savedata/draft/ItemSortAccessor.h"
#include "app/savedata/LocalPushCacheAccessor.h"
#include "app/savedata/NotificationDataAccessor.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/SelfPostLikeCountAccessor.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/savedata/StampHistoryAccessor.h"
#include "app/savedata/StampSearchHistoryAccessor.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::SaveData {

// The typed accessors of the per-user local database. Each is made on its first request and the
// same object is returned afterwards; it lives as long as the database accessor and always works
// on the file current at its call.
class ILocalDbAccessor {
public:
    virtual ~ILocalDbAccessor() = default;

    virtual SaveData::StampHistoryAccessor& StickerHistory() = 0;                  // cap 100
    virtual SaveData::StampSearchHistoryAccessor& CoordStickerSearchHistory() = 0;  // cap 50
    virtual SaveData::StampSearchHistoryAccessor& StickerSearchHistory() = 0;       // cap 50
    virtual SaveData::StampHistoryAccessor& GifHistory() = 0;                      // cap 8
    virtual SaveData::StampSearchHistoryAccessor& GifSearchHistory() = 0;           // cap 50
    virtual SaveData::ChatMessageAccessor& ChatMessageAccessor() = 0;
    virtual SaveData::SimpleStringAccessor& ViewedPostIdsHistory() = 0;
    virtual SaveData::ActivityTimestampAccessor& ActivityTimestampAccessor() = 0;
    virtual SaveData::TutorialData::TutorialDataAccessor& TutorialDataAccessor() = 0;
    virtual SaveData::NotificationDataAccessor& NotificationDataAccessor() = 0;
    virtual SaveData::TrackEventCountAccessor& TrackEventCountAccessor() = 0;
    virtual SaveData::PromptData::PromptDataAccessor& PromptDataAccessor() = 0;
    virtual SaveData::SimpleStringAccessor& NewGetItemIdCache() = 0;
    virtual SaveData::LocalPushCacheAccessor& LocalPushCacheAccessor() = 0;
    virtual SaveData::SimpleStringAccessor& HideCampaignIdAccessor() = 0;
    virtual SaveData::SelfPostLikeCountAccessor& SelfPostLikeCountAccessor() = 0;
    virtual SaveData::ItemSortAccessor& CoordItemSortAccessor() = 0;
};

}  // namespace Tamsine::SaveData
