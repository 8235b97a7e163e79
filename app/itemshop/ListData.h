#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "proto/shop.pb.h"

namespace Tamsine::ItemShop {

// One entry of a shop list. Only the wish mark changes after it is built.
class ListData {
public:
    // A summary without a model post, or one whose picture address is not a web address, gets an
    // empty thumbUrl (the cell shows its none picture).
    ListData(const pb::ShopSummary& info, bool isRentalTutorial);

    const std::string shopId;
    const std::string shopName;
    const pb::ShopType shopType;
    // Milliseconds since 1970-01-01 UTC on the server clock; endTime 0: no end.
    const std::int64_t startTime;
    const std::int64_t endTime;
    const bool isNew;
    const bool isCompleted;
    // Every slot of the shop gives two items.
    const bool isGachaW;
    const bool isReprint;
    Engine::Rx::ReactiveProperty<bool> hasWishItem;
    const std::vector<pb::ShopBadge> badges;
    const std::string thumbUrl;
    // This entry carries the rental tutorial.
    const bool isRentalTutorial;
};

}  // namespace Tamsine::ItemShop
