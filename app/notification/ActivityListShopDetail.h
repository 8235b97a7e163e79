#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI::Notification {

// The activity list's notice of a shop whose first draw is free; a tap opens that shop.
class ActivityListShopDetail {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        // The shop id comes first, as the server's notice names it.
        Data(std::string shopId, std::uint64_t id) : AsyncListItemData(id), shopId(std::move(shopId)) {}
        const std::string& ShopId() const { return shopId; }

    private:
        std::string shopId;
    };
};

}  // namespace Tamsine::UI::Notification
