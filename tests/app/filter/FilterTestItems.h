/*
 * Builds the inputs of filter tests: list records from short descriptions, and master rows put
 * into a test master. A test describes its items as TestItem values, turns them into the filter's
 * list type with MakeItems, and compares a result as one string through Ids. Records and rows are
 * tied by the item id alone, so a test that sets a category on one side has to set it on the other
 * too.
 */
#pragma once

// Small item sets for the filter: list records with their counts, and master rows beside them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/filter/IFilter.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/RowItemMaster.h"

namespace FilterTesting {

struct TestItem {
    std::string id;
    pb::ItemCategory category = pb::DRESS;
    int count = 1;
    std::int64_t acquired = 0;
    std::int64_t started = 0;
    std::int64_t lastUse = 0;
};

// MakeItems uses the defaults here, so a rental or themed item has to be made by calling this
// directly.
inline std::shared_ptr<Tamsine::UI::CoordListItemData> MakeItem(const TestItem& item, bool isRental = false,
                                                                 std::vector<pb::ItemMaster::ThemeInfo> themes = {}) {
    // The call passes started before acquired, the reverse of their order in TestItem; both are
    // 64-bit integers, so a swap would still compile.
    return std::make_shared<Tamsine::UI::CoordListItemData>(
        item.id, std::move(themes), item.category, pb::ItemRarity::N, Engine::Rx::ReactiveProperty<int>(item.count),
        item.started, item.acquired, item.lastUse, Engine::Rx::ReactiveProperty<bool>(false), Tamsine::ItemShow::Bg,
        isRental, false);
}

inline Tamsine::Filter::IFilter::Items MakeItems(const std::vector<TestItem>& testItems) {
    Tamsine::Filter::IFilter::Items items;
    for (const TestItem& item : testItems) items.push_back(MakeItem(item));
    return items;
}

inline void PutRow(TestSupport::RowItemMaster& master, const std::string& id, const std::string& name,
                   pb::ItemRarity::Enum rarity, bool canPresent = true, bool isInit = false,
                   pb::ItemCategory category = pb::DRESS) {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_name(name);
    data.set_rarity(rarity);
    data.set_can_present(canPresent);
    data.set_is_init_item(isInit);
    data.set_category(category);
    master.Put(std::move(data));
}

inline std::string Ids(const Tamsine::Filter::IFilter::Items& items) {
    std::string ids;
    // The comma is left out while the text is empty: items a and b give "a,b", and no items give
    // "".
    for (const auto& item : items) ids += (ids.empty() ? "" : ",") + item->ItemId();
    return ids;
}

}  // namespace FilterTesting
