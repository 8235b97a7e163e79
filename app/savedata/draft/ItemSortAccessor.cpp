/*
 * Each save wipes the collection and inserts one new document, so reading the first document finds
 * the kept order; an empty pair list still leaves a document with UseSortData true.
 */
#include "app/savedata/draft/ItemSortAccessor.h"

namespace Tamsine::SaveData {

std::optional<ItemSortAccessor::Data> ItemSortAccessor::GetData() const { return getCollection().Query().First(); }

void ItemSortAccessor::ClearData() { getCollection().DeleteAll(); }

void ItemSortAccessor::SetData(const std::vector<SortPair>& dict) {
    auto collection = getCollection();
    collection.DeleteAll();
    Data data;
    for (const auto& [sortType, sort] : dict) data.SortDataList.push_back(ItemSortData{sortType, sort});
    data.UseSortData = true;
    collection.Insert(data);
}

}  // namespace Tamsine::SaveData
