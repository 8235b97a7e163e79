#pragma once

#include <cstdint>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of gifts waiting in the gift box.
class ActivityListGiftItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::int32_t giftCount) : AsyncListItemData(id), giftCount(giftCount) {}
        const std::int32_t giftCount;
    };
};

}  // namespace Tamsine::UI::Notification
