#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CaptionDraftData.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/RecordFields.h"

namespace Tamsine::SaveData {

// The working draft of one picture of the post being edited (PostTempDraftAccessor's record).
struct PostTempDraftData {
    // Selects the constructor that copies a working draft as a new document.
    struct CopyAsNew {};

    std::int32_t Id = 0;
    // The saved draft this copy belongs to; 0 until the post is saved.
    std::int32_t DraftId = 0;
    UI::NewPostType CurrentType = UI::NewPostType::None;
    bool IsMashUp = false;
    bool IsMix = false;
    std::optional<std::string> CollabPostId;
    Tamsine::Coord::EditMode EditMode = Tamsine::Coord::EditMode::AvatarOrRoom;
    std::int32_t PostIndex = 0;
    std::vector<CoordItemDraftData> CoordItemDraftDataList;
    std::optional<SaveData::CoordRoomDraftData> CoordRoomDraftData;
    std::vector<DecoDraftData> DecoDraftDataList;
    std::vector<AvatarMoverUnit> AvatarMoverUnitList;
    std::optional<SaveData::CaptionDraftData> CaptionDraftData;

    PostTempDraftData() = default;
    // Everything but Id and DraftId, which stay 0, so that writing it makes a new document. (The
    // ordinary copy keeps both: records travel by value.)
    PostTempDraftData(const PostTempDraftData& source, CopyAsNew) : PostTempDraftData(source) {
        Id = 0;
        DraftId = 0;
    }

    static constexpr auto Fields() {
        using T = PostTempDraftData;
        return std::make_tuple(Field("Id", &T::Id), Field("DraftId", &T::DraftId),
                               Field("CurrentType", &T::CurrentType), Field("IsMashUp", &T::IsMashUp),
                               Field("IsMix", &T::IsMix), Field("CollabPostId", &T::CollabPostId),
                               Field("EditMode", &T::EditMode), Field("PostIndex", &T::PostIndex),
                               Field("CoordItemDraftDataList", &T::CoordItemDraftDataList),
                               Field("CoordRoomDraftData", &T::CoordRoomDraftData),
                               Field("DecoDraftDataList", &T::DecoDraftDataList),
                               Field("AvatarMoverUnitList", &T::AvatarMoverUnitList),
                               Field("CaptionDraftData", &T::CaptionDraftData));
    }

    friend bool operator==(const PostTempDraftData&, const PostTempDraftData&) = default;
};

}  // namespace Tamsine::SaveData
