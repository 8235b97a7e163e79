/*
 * Keeps item rows in one ordered map and answers lookups from it, by id or by scanning the rows.
 * Adding wraps the protobuf data in a const shared row, so a row obtained through All() stays
 * alive after a later add replaces it. Lists come out in ascending id order, whatever the order of
 * adding.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"

namespace Tools {

// The item master of a probe scene: the rows it is given, by id, with the lookups by type and
// category the screens use.
class ProbeItemMaster final : public Tamsine::Master::IItemMaster {
public:
    // Replaces the row of the same id.
    void Add(pb::ItemMaster::Data data) {
        // Copied first: the right side of the assignment below runs before the key and moves data
        // away.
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
    // An empty list finds nothing, and a type listed twice still yields each row once.
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>& types) const override {
        std::vector<ItemData> found;
        for (const auto& [id, row] : rows_)
            if (std::find(types.begin(), types.end(), row->Type()) != types.end()) found.push_back(row);
        return found;
    }
    std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>& categories) const override {
        std::vector<ItemData> found;
        for (const auto& [id, row] : rows_)
            if (std::find(categories.begin(), categories.end(), row->Category()) != categories.end()) found.push_back(row);
        return found;
    }
    bool TryGet(std::string_view id, ItemData& result) const override {
        // A miss overwrites the caller's earlier value with null.
        result = GetOrDefault(id);
        return result != nullptr;
    }
    std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> All() const override {
        std::vector<std::shared_ptr<const Tamsine::Proto::ItemMasterRow>> all;
        for (const auto& [id, row] : rows_) all.push_back(row);
        return all;
    }

private:
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const Tamsine::Proto::ItemMasterRow>, std::less<>> rows_;
};

}  // namespace Tools
