#pragma once

#include <cstdint>

namespace Tamsine::UI {

// A category tab of the outfit item list.
class CategoryListItem {
public:
    // The tab's badge, combined as bits.
    enum class BadgeType : std::int32_t { None = 0, New = 1, Rental = 2 };
};

constexpr CategoryListItem::BadgeType operator|(CategoryListItem::BadgeType a, CategoryListItem::BadgeType b) {
    return static_cast<CategoryListItem::BadgeType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace Tamsine::UI
