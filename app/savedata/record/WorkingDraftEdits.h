#pragma once

// The edits the two working-draft stores share. A working draft (ordinary or rental) has the
// same avatar, placement, decoration, room and caption members; each edit works on a record in
// memory and the store writes the whole document back.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CaptionDraftData.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/savedata/db/TypedCollection.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::SaveData::WorkingDraftEdits {

// The first document in key order that `matches`, edited by `edit` and written back; nothing
// (and no write) when there is none.
template <class Record, class Match, class Edit>
void EditFirst(TypedCollection<Record> collection, const Match& matches, const Edit& edit) {
    for (auto& record : collection.FindAll()) {
        if (!matches(record)) continue;
        edit(record);
        collection.Upsert(record);
        return;
    }
}

// The given avatars: a stored one takes the given item ids and shown flag and keeps its face
// values; a new one is appended as given. Avatars left out stay.
inline void MergeItemEntries(std::vector<CoordItemDraftData>& stored, const std::vector<CoordItemDraftData>& given) {
    for (const auto& entry : given) {
        const auto found = std::find_if(stored.begin(), stored.end(),
                                        [&](const CoordItemDraftData& s) { return s.AvatarId == entry.AvatarId; });
        if (found == stored.end()) {
            stored.push_back(entry);
        } else {
            found->AvatarItemIdList = entry.AvatarItemIdList;
            found->IsShow = entry.IsShow;
        }
    }
}

// Placements: `copy` takes the merged fields into a stored unit of the same avatar; a new
// avatar's unit is appended whole.
inline void MergePlacements(std::vector<AvatarMoverUnit>& stored, const std::vector<AvatarMoverUnit>& given,
                            const std::function<void(AvatarMoverUnit& into, const AvatarMoverUnit& from)>& copy) {
    for (const auto& unit : given) {
        const auto found = std::find_if(stored.begin(), stored.end(),
                                        [&](const AvatarMoverUnit& s) { return s.AvatarId == unit.AvatarId; });
        if (found == stored.end()) stored.push_back(unit);
        else copy(*found, unit);
    }
}

// The face record of (avatar, category), made with all values 0 when missing; nothing when the
// avatar has no item entry in the picture.
inline FaceCacheDraftData* FaceRecord(std::vector<CoordItemDraftData>& entries, std::int64_t avatarId,
                                      pb::ItemCategory category) {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const CoordItemDraftData& e) { return e.AvatarId == avatarId; });
    if (entry == entries.end()) return nullptr;
    auto& faces = entry->FaceCacheDraftDataList;
    const auto face =
        std::find_if(faces.begin(), faces.end(), [&](const FaceCacheDraftData& f) { return f.Category == category; });
    if (face != faces.end()) return &*face;
    FaceCacheDraftData created;
    created.Category = category;
    faces.push_back(created);
    return &faces.back();
}

// Both options on the picture's room record; a picture without one gets an empty record.
template <class Record>
void SetFilterOptions(Record& record, const std::optional<Tamsine::Coord::PostBlurOptionData>& blur,
                      const std::optional<Tamsine::Coord::PostFilterOptionData>& filter) {
    if (!record.CoordRoomDraftData) record.CoordRoomDraftData.emplace();
    record.CoordRoomDraftData->PostBlurOptionData = blur;
    record.CoordRoomDraftData->PostFilterOptionData = filter;
}

template <class Record>
CaptionDraftData& CaptionOf(Record& record) {
    if (!record.CaptionDraftData) record.CaptionDraftData.emplace();
    return *record.CaptionDraftData;
}

template <class Record>
void RemoveAvatarFrom(Record& record, std::int64_t avatarId) {
    std::erase_if(record.CoordItemDraftDataList, [&](const CoordItemDraftData& e) { return e.AvatarId == avatarId; });
    std::erase_if(record.AvatarMoverUnitList, [&](const AvatarMoverUnit& u) { return u.AvatarId == avatarId; });
}

}  // namespace Tamsine::SaveData::WorkingDraftEdits
