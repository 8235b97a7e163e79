#pragma once

#include <cstdint>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's line between the fixed notices and the activities.
class ActivityListLineItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };
};

}  // namespace Tamsine::UI::Notification
