#pragma once

#include <cstdint>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of an item on the wish list the user has come to own.
class ActivityListWishItem {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        explicit Data(std::uint64_t id) : AsyncListItemData(id) {}
    };
};

}  // namespace Tamsine::UI::Notification
