/*
 * Groups a picture's room items with its blur and filter options, so that assigning the record
 * replaces all three together.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The room and the picture effects of one picture.
struct CoordRoomDraftData {
    std::optional<std::vector<std::string>> RoomItemIdList;
    // The type is written with its namespace because the member has the same name.
    std::optional<Tamsine::Coord::PostBlurOptionData> PostBlurOptionData;
    std::optional<Tamsine::Coord::PostFilterOptionData> PostFilterOptionData;

    // A new member has to be listed here too, or it is compared by operator== but not stored.
    static constexpr auto Fields() {
        using T = CoordRoomDraftData;
        return std::make_tuple(Field("RoomItemIdList", &T::RoomItemIdList),
                               Field("PostBlurOptionData", &T::PostBlurOptionData),
                               Field("PostFilterOptionData", &T::PostFilterOptionData));
    }

    friend bool operator==(const CoordRoomDraftData&, const CoordRoomDraftData&) = default;
};

}  // namespace Tamsine::SaveData
