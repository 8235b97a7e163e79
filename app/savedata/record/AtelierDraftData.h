/*
 * Holds the avatars, room, placements and decorations of one picture as a record embedded in a
 * saved post draft, with no key of its own.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// One picture of a saved draft.
struct AtelierDraftData {
    std::int32_t PostIndex = 0;
    std::vector<CoordItemDraftData> CoordItemDraftDataList;
    std::optional<SaveData::CoordRoomDraftData> CoordRoomDraftData;
    // None and an empty list are different values here, and operator== tells them apart; loading
    // into a rental working draft turns none into empty.
    std::optional<std::vector<AvatarMoverUnit>> AvatarMoverUnitList;
    std::optional<std::vector<DecoDraftData>> DecoDraftDataList;

    // The names given here are the stored ones, so renaming one cuts it off from data already
    // written.
    static constexpr auto Fields() {
        using T = AtelierDraftData;
        return std::make_tuple(Field("PostIndex", &T::PostIndex),
                               Field("CoordItemDraftDataList", &T::CoordItemDraftDataList),
                               Field("CoordRoomDraftData", &T::CoordRoomDraftData),
                               Field("AvatarMoverUnitList", &T::AvatarMoverUnitList),
                               Field("DecoDraftDataList", &T::DecoDraftDataList));
    }

    friend bool operator==(const AtelierDraftData&, const AtelierDraftData&) = default;
};

}  // namespace Tamsine::SaveData
