#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/savedata/record/AtelierDraftData.h"
#include "app/savedata/record/CaptionDraftData.h"
#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {

// A saved draft of a whole post (PostDraftAccessor's record). A rental draft is one whose
// RentalShopId is neither unset nor empty; it has a single picture.
struct PostDraftData {
    std::int32_t Id = 0;
    // Local times; the zero date-time until set.
    Engine::DateTime CreatedAt = Engine::DateTime::MinValue;
    Engine::DateTime UpdatedAt = Engine::DateTime::MinValue;
    // PNG file bytes.
    std::optional<std::vector<std::uint8_t>> ThumbnailBin;
    UI::NewPostType CurrentType = UI::NewPostType::None;
    bool IsMashUp = false;
    bool IsMix = false;
    std::optional<std::string> CollabPostId;
    Tamsine::Coord::EditMode EditMode = Tamsine::Coord::EditMode::AvatarOrRoom;
    std::vector<AtelierDraftData> AtelierDraftDataList;
    std::optional<std::string> RentalShopId;
    std::map<std::string, std::int64_t> UseRentalShopItemIdAndAvatarIdDict;
    // When the rented items expire; the zero date-time means never.
    Engine::DateTime RentalExpireDate = Engine::DateTime::MinValue;
    std::optional<SaveData::CaptionDraftData> CaptionDraftData;

    static constexpr auto Fields() {
        using T = PostDraftData;
        return std::make_tuple(Field("Id", &T::Id), Field("CreatedAt", &T::CreatedAt),
                               Field("UpdatedAt", &T::UpdatedAt), Field("ThumbnailBin", &T::ThumbnailBin),
                               Field("CurrentType", &T::CurrentType), Field("IsMashUp", &T::IsMashUp),
                               Field("IsMix", &T::IsMix), Field("CollabPostId", &T::CollabPostId),
                               Field("EditMode", &T::EditMode), Field("AtelierDraftDataList", &T::AtelierDraftDataList),
                               Field("RentalShopId", &T::RentalShopId),
                               Field("UseRentalShopItemIdAndAvatarIdDict", &T::UseRentalShopItemIdAndAvatarIdDict),
                               Field("RentalExpireDate", &T::RentalExpireDate),
                               Field("CaptionDraftData", &T::CaptionDraftData));
    }

    friend bool operator==(const PostDraftData&, const PostDraftData&) = default;
};

}  // namespace Tamsine::SaveData
