#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Tamsine::Coord {

// The face options of one avatar, in steps.
struct FaceParam {
    // Eye scale step, eye Y step, eye distance step.
    std::array<std::int32_t, 3> EyeOffset{};
    std::int32_t EyebrowOffset = 0;
    std::int32_t NoseOffset = 0;
    std::int32_t LipOffset = 0;
    bool IsEyebrowOnHair = false;
    std::int32_t HairBrightness = 0;
    std::int32_t HeadScale = 0;
    std::int32_t EyeColorTint = 0;

    FaceParam() = default;
    FaceParam(std::array<std::int32_t, 3> eyeOffset, std::int32_t eyebrowOffset, std::int32_t noseOffset,
              std::int32_t lipOffset, bool isEyebrowOnHair, std::int32_t hairBrightness, std::int32_t headScale,
              std::int32_t eyeColorTint)
        : EyeOffset(eyeOffset),
          EyebrowOffset(eyebrowOffset),
          NoseOffset(noseOffset),
          LipOffset(lipOffset),
          IsEyebrowOnHair(isEyebrowOnHair),
          HairBrightness(hairBrightness),
          HeadScale(headScale),
          EyeColorTint(eyeColorTint) {}

    static FaceParam DefaultFaceParam() { return {}; }

    // Every field in order folded into one value; equal options hash alike (part of the avatar
    // thumbnail cache key).
    std::size_t GetHashCode() const;

    friend bool operator==(const FaceParam&, const FaceParam&) = default;
};

}  // namespace Tamsine::Coord

template <>
struct std::hash<Tamsine::Coord::FaceParam> {
    std::size_t operator()(const Tamsine::Coord::FaceParam& faceParam) const noexcept {
        return faceParam.GetHashCode();
    }
};
