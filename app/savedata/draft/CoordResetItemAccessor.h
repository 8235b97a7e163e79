#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::SaveData::Coord {

// The outfit editor's item reset switch of each category that has one (the editor's default reset
// table), keyed by the category's value; a category never stored has the table's default.
// Database failures reach the caller. Main thread only.
class CoordResetItemAccessor {
public:
    struct ResetSetting {
        // The category's value.
        std::int32_t Id = 0;
        pb::ItemCategory Category = pb::ITEM_CATEGORY_NONE;
        // The item reset clears this category.
        bool IsOn = false;

        static constexpr auto Fields() {
            return std::make_tuple(Field("Id", &ResetSetting::Id), Field("Category", &ResetSetting::Category),
                                   Field("IsOn", &ResetSetting::IsOn));
        }

        friend bool operator==(const ResetSetting&, const ResetSetting&) = default;
    };

    explicit CoordResetItemAccessor(CollectionProvider<ResetSetting> getCollection)
        : getCollection(std::move(getCollection)) {}

    std::vector<ResetSetting> GetAll() const;
    std::optional<ResetSetting> Get(pb::ItemCategory category) const;
    // Ignored for a category without a switch.
    void SaveSetting(pb::ItemCategory category, bool isOn);
    void DeleteAll();

    const CollectionProvider<ResetSetting> getCollection;
};

}  // namespace Tamsine::SaveData::Coord
