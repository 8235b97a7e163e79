#pragma once

#include <cstdint>
#include <tuple>

#include "app/savedata/record/RecordFields.h"
#include "engine/core/Vector3.h"

namespace Tamsine::SaveData {

// The placement of one avatar in one picture. A copy carries all six fields.
struct AvatarMoverUnit {
    std::int64_t AvatarId = 0;
    // Front-to-back order in the picture, -1 when hidden.
    std::int32_t AvatarIndex = 0;
    Engine::Vector3 AvatarPos;
    Engine::Vector3 AvatarRotate;
    float AvatarScale = 1.0f;
    // About the axis facing the viewer.
    float AvatarHeadRotate = 0;

    static constexpr auto Fields() {
        using T = AvatarMoverUnit;
        return std::make_tuple(Field("AvatarId", &T::AvatarId), Field("AvatarIndex", &T::AvatarIndex),
                               Field("AvatarPos", &T::AvatarPos), Field("AvatarRotate", &T::AvatarRotate),
                               Field("AvatarScale", &T::AvatarScale), Field("AvatarHeadRotate", &T::AvatarHeadRotate));
    }

    friend bool operator==(const AvatarMoverUnit&, const AvatarMoverUnit&) = default;
};

}  // namespace Tamsine::SaveData
