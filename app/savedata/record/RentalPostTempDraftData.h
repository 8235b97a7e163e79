#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CaptionDraftData.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The working draft of a post made with a rental shop's items, one per shop and always a single
// picture (RentalPostTempDraftAccessor's record).
struct RentalPostTempDraftData {
    std::int32_t Id = 0;
    std::int32_t DraftId = 0;
    // The store's lookup key, compared exactly.
    std::optional<std::string> ShopId;
    // Rented item id to the id of the avatar wearing it.
    std::map<std::string, std::int64_t> UseRentalShopItemIdAndAvatarIdDict;
    std::vector<CoordItemDraftData> CoordItemDraftDataList;
    std::optional<SaveData::CoordRoomDraftData> CoordRoomDraftData;
    std::vector<DecoDraftData> DecoDraftDataList;
    std::vector<AvatarMoverUnit> AvatarMoverUnitList;
    std::optional<SaveData::CaptionDraftData> CaptionDraftData;

    static constexpr auto Fields() {
        using T = RentalPostTempDraftData;
        return std::make_tuple(Field("Id", &T::Id), Field("DraftId", &T::DraftId), Field("ShopId", &T::ShopId),
                               Field("UseRentalShopItemIdAndAvatarIdDict", &T::UseRentalShopItemIdAndAvatarIdDict),
                               Field("CoordItemDraftDataList", &T::CoordItemDraftDataList),
                               Field("CoordRoomDraftData", &T::CoordRoomDraftData),
                               Field("DecoDraftDataList", &T::DecoDraftDataList),
                               Field("AvatarMoverUnitList", &T::AvatarMoverUnitList),
                               Field("CaptionDraftData", &T::CaptionDraftData));
    }

    friend bool operator==(const RentalPostTempDraftData&, const RentalPostTempDraftData&) = default;
};

}  // namespace Tamsine::SaveData
