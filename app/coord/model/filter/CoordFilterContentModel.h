#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tamsine::Coord::Filter {

// The options of one tab of the filter screen, in display order.
class CoordFilterContentModel {
public:
    struct ItemData {
        std::string id;
        std::string name;

        friend bool operator==(const ItemData&, const ItemData&) = default;
    };

    explicit CoordFilterContentModel(std::vector<ItemData> itemDataList) : itemDataList(std::move(itemDataList)) {}

    const std::vector<ItemData>& ItemDataList() const { return itemDataList; }

private:
    std::vector<ItemData> itemDataList;
};

}  // namespace Tamsine::Coord::Filter
