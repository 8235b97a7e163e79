#pragma once

#include <cstdint>
#include <tuple>

#include "app/savedata/record/RecordFields.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::SaveData {

// One avatar's face option steps for one face part; only some fields mean something for each
// part (eye: Scale, PositionY, EyeDistance, EyeColorTint; eyebrow: PositionY, IsEyeblowOnHair;
// nose and lip: PositionY; hair: Brightness; face line: HeadScale).
struct FaceCacheDraftData {
    pb::ItemCategory Category = pb::ITEM_CATEGORY_NONE;
    std::int32_t PositionY = 0;
    std::int32_t Scale = 0;
    std::int32_t EyeDistance = 0;
    std::int32_t Brightness = 0;
    std::int32_t HeadScale = 0;
    // Stored under this spelling.
    bool IsEyeblowOnHair = false;
    std::int32_t EyeColorTint = 0;

    static constexpr auto Fields() {
        using T = FaceCacheDraftData;
        return std::make_tuple(Field("Category", &T::Category), Field("PositionY", &T::PositionY),
                               Field("Scale", &T::Scale), Field("EyeDistance", &T::EyeDistance),
                               Field("Brightness", &T::Brightness), Field("HeadScale", &T::HeadScale),
                               Field("IsEyeblowOnHair", &T::IsEyeblowOnHair), Field("EyeColorTint", &T::EyeColorTint));
    }

    friend bool operator==(const FaceCacheDraftData&, const FaceCacheDraftData&) = default;
};

}  // namespace Tamsine::SaveData
