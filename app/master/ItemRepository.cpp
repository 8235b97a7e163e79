/*
 * Answers item lookups by walking the sub-tables of MapRepository in first-seen order. Lookups by
 * id hash the id once, probe each sub-table and pass over unreleased rows, while lookups by type
 * or category scan every row and ignore release. The returned pointers share ownership, so a later
 * Update or Clear does not free rows a caller still holds.
 */
#include "app/master/ItemRepository.h"

#include <algorithm>

#include "app/master/RepositoryUtility.h"

namespace Tamsine::Master {

// An id held by two sub-tables appears twice.
std::vector<std::string> ItemRepository::Keys() const {
    std::vector<std::string> keys;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows()) keys.push_back(row->ItemId());
    return keys;
}

IItemMaster::ItemData ItemRepository::GetOrDefault(std::string_view id) const {
    ItemData result;
    // The result of TryGet can be ignored, since it sets null on a miss.
    TryGet(id, result);
    return result;
}

std::vector<IItemMaster::ItemData> ItemRepository::GetOrDefault(const std::vector<pb::ItemType>& itemTypes) const {
    std::vector<ItemData> rows;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows())
            if (std::find(itemTypes.begin(), itemTypes.end(), row->Type()) != itemTypes.end()) rows.push_back(row);
    return rows;
}

std::vector<IItemMaster::ItemData> ItemRepository::GetOrDefault(const std::vector<pb::ItemCategory>& itemTypes) const {
    std::vector<ItemData> rows;
    for (const auto& table : Tables())
        for (const auto& row : table->Rows())
            if (std::find(itemTypes.begin(), itemTypes.end(), row->Category()) != itemTypes.end()) rows.push_back(row);
    return rows;
}

bool ItemRepository::TryGet(std::string_view id, ItemData& result) const {
    const std::size_t hash = Table::HashOf(id);
    for (const auto& table : Tables()) {
        const auto* row = table->Find(id, hash);
        // An unreleased row does not end the search: if the first sub-table holds the id
        // unreleased and the second holds it released, the second row is returned.
        if (row && RepositoryUtility::CheckRelease((*row)->StartedTime())) {
            result = *row;
            return true;
        }
    }
    result = nullptr;
    return false;
}

}  // namespace Tamsine::Master
