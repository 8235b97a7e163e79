#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/savedata/record/FaceCacheDraftData.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// One avatar in one picture: its items in the editor's order (skin last) and its face values,
// at most one record per category.
struct CoordItemDraftData {
    std::int64_t AvatarId = 0;
    bool IsShow = false;
    std::vector<std::string> AvatarItemIdList;
    std::vector<FaceCacheDraftData> FaceCacheDraftDataList;

    static constexpr auto Fields() {
        using T = CoordItemDraftData;
        return std::make_tuple(Field("AvatarId", &T::AvatarId), Field("IsShow", &T::IsShow),
                               Field("AvatarItemIdList", &T::AvatarItemIdList),
                               Field("FaceCacheDraftDataList", &T::FaceCacheDraftDataList));
    }

    friend bool operator==(const CoordItemDraftData&, const CoordItemDraftData&) = default;
};

}  // namespace Tamsine::SaveData
