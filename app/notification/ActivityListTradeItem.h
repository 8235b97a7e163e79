#pragma once

#include <cstdint>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's trade notice: an offer made to the user, a completed or an expired trade.
class ActivityListTradeItem {
public:
    enum class ActivityType : std::int32_t { ForMe = 0, Completed = 1, Expired = 2 };

    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, ActivityType activityType) : AsyncListItemData(id), activityType(activityType) {}
        const ActivityType activityType;
    };
};

}  // namespace Tamsine::UI::Notification
