#pragma once

#include <cstdint>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of a reached achievement; a tap opens the achievement screen.
class ActivityListAchievementItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };
};

}  // namespace Tamsine::UI::Notification
