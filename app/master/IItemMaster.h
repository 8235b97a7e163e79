#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/network/proto/ItemMasterRow.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Master {

// The item rows. Lists are snapshots taken at the call; a row stays valid while it is held.
class IItemMaster {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;

    virtual ~IItemMaster() = default;

    // The id of every row of every sub-table, released or not.
    virtual std::vector<std::string> Keys() const = 0;
    // The released row of that id, or null.
    virtual ItemData GetOrDefault(std::string_view id) const = 0;
    // Every row of one of these types, released or not.
    virtual std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemType>& itemTypes) const = 0;
    // Every row of one of these categories, released or not.
    virtual std::vector<ItemData> GetOrDefault(const std::vector<pb::ItemCategory>& itemTypes) const = 0;
    // The first released row of that id in sub-table order; false and null when none.
    virtual bool TryGet(std::string_view id, ItemData& result) const = 0;
    virtual std::vector<std::shared_ptr<const Proto::ItemMasterRow>> All() const = 0;
};

}  // namespace Tamsine::Master
