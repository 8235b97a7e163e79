#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/utility/IToggleModel.h"
#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// One row of an activity: one acting user, or the users past the first ten in one combined row.
class ActivityListItem {
public:
    // Picks the row's kind icon and which buttons it shows.
    enum class ActivityType : std::int32_t {
        None = 0,
        Comment = 1,
        Like = 2,
        Mashup = 3,
        Mix = 4,
        FollowMany = 5,
        Follow = 6,
        Fan = 7,
        CommentLike = 8,
    };
    // Marks rows about comments on a news notice or a schedule.
    enum class RightIconType : std::int32_t {
        None = 0,
        NewsCommentReply = 1,
        NewsCommentLike = 2,
        ScheduleCommentReply = 3,
        ScheduleCommentLike = 4,
    };

    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string activityId, bool isNew, std::string activityUserMid,
             std::vector<std::string> thumbUrls, std::string userName, bool fanOfMySelf, std::string description,
             std::int64_t timeStamp, Engine::DateTime activityTime, std::string postThumbUrl, ActivityType activityType,
             RightIconType rightIconType, std::shared_ptr<IToggleModel> followToggle)
            : AsyncListItemData(id),
              activityId(std::move(activityId)),
              isNew(isNew),
              activityUserMid(std::move(activityUserMid)),
              thumbUrls(std::move(thumbUrls)),
              userName(std::move(userName)),
              fanOfMySelf(fanOfMySelf),
              description(std::move(description)),
              timeStamp(timeStamp),
              activityTime(activityTime),
              postThumbUrl(std::move(postThumbUrl)),
              activityType(activityType),
              rightIconType(rightIconType),
              followToggle(std::move(followToggle)) {}

        const std::string activityId;
        const bool isNew;
        // Empty on a combined row.
        const std::string activityUserMid;
        // One picture per user of the row, in the users' order; an entry may be empty.
        const std::vector<std::string> thumbUrls;
        const std::string userName;
        const bool fanOfMySelf;
        const std::string description;
        // Unix ms as the server sent it.
        const std::int64_t timeStamp;
        const Engine::DateTime activityTime;
        const std::string postThumbUrl;
        const ActivityType activityType;
        const RightIconType rightIconType;
        // The user's following toggle on a follow row of one user; null otherwise.
        const std::shared_ptr<IToggleModel> followToggle;
    };
};

}  // namespace Tamsine::UI::Notification
