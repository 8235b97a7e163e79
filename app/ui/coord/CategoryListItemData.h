#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/ui/coord/CategoryListItem.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// The record of one tab of the category tab bar; the owner decides order, names and badges.
class CategoryListItemData {
public:
    using SelectAction = std::function<void(pb::ItemCategory)>;

    CategoryListItemData(pb::ItemCategory itemCategory, std::string name, SelectAction select,
                         CategoryListItem::BadgeType badgeType)
        : ItemCategory(itemCategory), Name(std::move(name)), Select(std::move(select)), BadgeType(badgeType) {}

    pb::ItemCategory ItemCategory;
    std::string Name;
    SelectAction Select;
    CategoryListItem::BadgeType BadgeType;
};

}  // namespace Tamsine::UI
