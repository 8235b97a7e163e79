/*
 * Builds the draft list afresh on each call from `step` alone, so lists made for different steps
 * differ only in their dress ids.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/savedata/draft/PostTempDraftAccessor.h"

namespace DraftBenchSite {

// Two shown avatars, each in twelve items and a skin with face settings; `step` varies the dress.
inline std::vector<Tamsine::SaveData::CoordItemDraftData> Avatars(int step) {
    using namespace Tamsine::SaveData;
    std::vector<CoordItemDraftData> avatars;
    for (std::int64_t avatarId : {101, 202}) {
        CoordItemDraftData entry;
        entry.AvatarId = avatarId;
        entry.IsShow = true;
        // The number is not padded: item 11 at step 9 gives T00011-A-2-dress, and steps seven
        // apart give equal ids.
        for (int item = 0; item < 12; ++item)
            entry.AvatarItemIdList.push_back("T000" + std::to_string(item) + "-A-" + std::to_string(step % 7) + "-dress");
        entry.AvatarItemIdList.push_back("C00001-A-001-skin");
        entry.FaceCacheDraftDataList = {FaceCacheDraftData{pb::EYE, 1, 2, 3, 0, 0, false, 4},
                                        FaceCacheDraftData{pb::EYEBROW, -1, 0, 0, 0, 0, true, 0},
                                        FaceCacheDraftData{pb::HAIR, 0, 0, 0, 3, 0, false, 0}};
        // The move is harmless because each avatar starts from a new `entry`.
        avatars.push_back(std::move(entry));
    }
    return avatars;
}

}  // namespace DraftBenchSite
