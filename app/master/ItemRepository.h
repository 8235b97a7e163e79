/*
 * Binds the generic row-table repository to item rows: ItemMasterKind supplies the payload member,
 * row type and row key, and ItemRepository adds the item queries on top.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IItemMaster.h"
#include "app/master/MapRepository.h"
#include "app/network/proto/ItemMasterRow.h"

namespace Tamsine::Master {

struct ItemMasterKind {
    using Row = Proto::ItemMasterRow;
    // Matched as a prefix of table names, so a table called "ItemMaster_2" would land here too, as
    // a sub-table of its own.
    static constexpr const char* Key = "ItemMaster";
    static constexpr pb::MasterData::DataCase Case = pb::MasterData::kItem;
    // On a message without an item payload, mutable_item creates one and switches data_case to
    // kItem. CreateMasterData relies on this even for a table with no rows.
    static auto& Rows(pb::MasterData& table) { return *table.mutable_item()->mutable_data_list(); }
    static std::shared_ptr<const Row> MakeRow(pb::ItemMaster::Data&& data) { return Row::Create(std::move(data)); }
    // Refers into the row, so it is valid only while the row lives.
    static const std::string& RowKey(const Row& row) { return row.ItemId(); }
    static const pb::ItemMaster::Data& Data(const Row& row) { return row.Row(); }
};

// Item rows by item id; an id may stand in several sub-tables, and a row counts for lookups by id
// only once it is released.
class ItemRepository final : public MapRepository<ItemMasterKind>, public IItemMaster {
public:
    std::vector<std::string> Keys() const override;
    ItemData GetOrDefault(std::string_view id) const override;
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>& itemTypes) const override;
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>& itemTypes) const override;
    bool TryGet(std::string_view id, ItemData& result) const override;
    std::vector<std::shared_ptr<const Proto::ItemMasterRow>> All() const override { return AllRows(); }
};

}  // namespace Tamsine::Master
