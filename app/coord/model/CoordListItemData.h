#pragma once

#include <string>
#include <utility>

#include "app/ui/parts/Item.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// One entry of the outfit item grid. Only its option flags change after it is made.
class CoordListItemData {
public:
    CoordListItemData(std::string itemId, pb::ItemCategory category, ItemShow showFlag)
        : itemId_(std::move(itemId)), category_(category), showFlag_(showFlag) {}

    const std::string& ItemId() const { return itemId_; }
    pb::ItemCategory Category() const { return category_; }
    ItemShow ShowFlag() const { return showFlag_; }
    bool HasOptions(ItemShow flags) const { return (showFlag_ & flags) == flags; }

    void AddOptions(ItemShow flags) { showFlag_ = showFlag_ | flags; }
    void RemoveOptions(ItemShow flags) { showFlag_ = showFlag_ & ~flags; }

private:
    std::string itemId_;
    pb::ItemCategory category_;
    ItemShow showFlag_;
};

}  // namespace Tamsine::UI
