#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"

namespace TestSupport {

// An item master over the rows a test or benchmark puts in, by id; no lookups by type or
// category. Every row is released, whatever the clock says.
class RowItemMaster : public Tamsine::Master::IItemMaster {
public:
    // Replaces the row of the same id.
    void Put(pb::ItemMaster::Data data) {
        std::string id = data.item_id();
        rows_[std::move(id)] = Tamsine::Proto::ItemMasterRow::Create(std::move(data));
    }

    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [id, row] : rows_) keys.push_back(id);
        return keys;
    }
    ItemData GetOrDefault(std::string_view id) const override {
        const auto row = rows_.find(id);
        return row == rows_.end() ? nullptr : row->second;
    }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>&) const override { return {}; }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>&) const override { return {}; }
    bool TryGet(std::string_view id, ItemData& result) const override {
        result = GetOrDefault(id);
        return result != nullptr;
    }
    std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> All() const override {
        std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> rows;
        for (const auto& [id, row] : rows_) rows.push_back(row);
        return rows;
    }

private:
    std::map<std::string, std::shared_ptr<const Tamsine::Proto::ItemMasterRow>, std::less<>> rows_;
};

}  // namespace TestSupport
