#include "app/coord/FaceParam.h"

#include <functional>

namespace Tamsine::Coord {

namespace {

// Order matters: (1, 2) and (2, 1) fold to different values.
std::size_t CombineFaceParam(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t FaceParam::GetHashCode() const {
    std::size_t hash = 0;
    const std::hash<std::int32_t> number;
    for (std::int32_t step : EyeOffset) hash = CombineFaceParam(hash, number(step));
    for (std::int32_t value : {EyebrowOffset, NoseOffset, LipOffset}) hash = CombineFaceParam(hash, number(value));
    hash = CombineFaceParam(hash, std::hash<bool>()(IsEyebrowOnHair));
    for (std::int32_t value : {HairBrightness, HeadScale, EyeColorTint}) hash = CombineFaceParam(hash, number(value));
    return hash;
}

}  // namespace Tamsine::Coord
