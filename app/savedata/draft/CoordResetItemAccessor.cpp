/*
 * Stores one switch per item category, using the category's number as the document key. Reads
 * return only what has been stored, so the caller has to supply the default for a missing
 * category.
 */
#include "app/savedata/draft/CoordResetItemAccessor.h"

#include <algorithm>

#include "app/coord/Define.h"

namespace Tamsine::SaveData::Coord {

std::vector<CoordResetItemAccessor::ResetSetting> CoordResetItemAccessor::GetAll() const {
    return getCollection().FindAll();
}

std::optional<CoordResetItemAccessor::ResetSetting> CoordResetItemAccessor::Get(pb::ItemCategory category) const {
    return getCollection().FindById(static_cast<std::int32_t>(category));
}

void CoordResetItemAccessor::SaveSetting(pb::ItemCategory category, bool isOn) {
    const auto& table = Tamsine::Coord::Define::DefaultResetItem;
    const auto entry =
        std::find_if(table.begin(), table.end(), [&](const auto& switchOf) { return switchOf.first == category; });
    // Categories outside the default table are dropped here, before the database is touched.
    if (entry == table.end()) return;
    auto collection = getCollection();
    const auto key = static_cast<std::int32_t>(category);
    // On a first save the record gets the category's number as its Id, so Upsert stores it where
    // Get will look for it.
    ResetSetting setting = collection.FindById(key).value_or(ResetSetting{key, category, entry->second});
    setting.IsOn = isOn;
    collection.Upsert(setting);
}

void CoordResetItemAccessor::DeleteAll() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData::Coord
