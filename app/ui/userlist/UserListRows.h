#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

// Where a hashtag row comes from.
enum class TagDataType : std::int32_t { Normal = 0, History = 1, Campaign = 2 };

// The records of the hashtag lists' rows. Several lists may show one record; each
// subscribes to its subjects and drops those subscriptions when it rebuilds.
struct UserListHashTagItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    UserListHashTagItemData(std::uint64_t id, std::int64_t tagId, std::string tagName, std::int64_t tagCount,
                            bool canDelete, TagDataType tagDataType, bool isHideCampaign)
        : AsyncListItemData(id),
          tagId(tagId),
          tagName(std::move(tagName)),
          tagCount(tagCount),
          canDelete(canDelete),
          tagDataType(tagDataType),
          IsHideCampaign(isHideCampaign) {}

    const std::int64_t tagId;
    const std::string tagName;
    const std::int64_t tagCount;
    const bool canDelete;
    const TagDataType tagDataType;
    // A campaign row the user has hidden.
    bool IsHideCampaign;
    void SetHideCampaign() { IsHideCampaign = true; }
    // A cell emits when the row (its delete button) is tapped.
    Engine::Rx::Subject<Engine::Rx::Unit> OnSelectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> OnDeleteSubject;
};

// The explanation under a campaign tag.
struct UserListHashTagCampaignItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    UserListHashTagCampaignItemData(std::uint64_t id, std::string detailText, std::string newsId)
        : AsyncListItemData(id), detailText(std::move(detailText)), newsId(std::move(newsId)) {}
    const std::string detailText;
    // May be empty.
    const std::string newsId;
};

}  // namespace Tamsine::UI
