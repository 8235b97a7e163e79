#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/filter/FilterDefine.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The item list sort order the user chose to keep: one document at most. Database failures reach
// the caller. Main thread only.
class ItemSortAccessor {
public:
    // One sort key and its direction.
    struct ItemSortData {
        Filter::FilterDefine::SortType SortType = Filter::FilterDefine::SortType::AcquisitionTime;
        Filter::FilterDefine::Sort Sort = Filter::FilterDefine::Sort::None;

        static constexpr auto Fields() {
            return std::make_tuple(Field("SortType", &ItemSortData::SortType), Field("Sort", &ItemSortData::Sort));
        }

        friend bool operator==(const ItemSortData&, const ItemSortData&) = default;
    };

    struct Data {
        std::int32_t Id = 0;
        std::vector<ItemSortData> SortDataList;
        // The kept order applies; true in every document the store writes.
        bool UseSortData = false;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &Data::Id), Field("SortDataList", &Data::SortDataList),
                                   Field("UseSortData", &Data::UseSortData));
        }

        friend bool operator==(const Data&, const Data&) = default;
    };

    using SortPair = std::pair<Filter::FilterDefine::SortType, Filter::FilterDefine::Sort>;

    explicit ItemSortAccessor(CollectionProvider<Data> getCollection) : getCollection(std::move(getCollection)) {}

    std::optional<Data> GetData() const;
    void ClearData();
    // Replaces whatever is kept by one document of the pairs, in the given order.
    void SetData(const std::vector<SortPair>& dict);

    const CollectionProvider<Data> getCollection;
};

}  // namespace Tamsine::SaveData
