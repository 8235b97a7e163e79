/*
 * Pulls face options into their permitted ranges and folds them into a hash. ClampToEditorRange
 * changes the object in place, so a hash taken before it can differ from one taken after; clamp
 * first where the hash serves as a key.
 */
#include "app/coord/FaceParam.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Debug.h"

namespace Tamsine::Coord {

namespace {

// Order matters: (1, 2) and (2, 1) fold to different values.
std::size_t CombineFaceParam(std::size_t seed, std::size_t value) {
    // The constant makes a 0 folded into a seed of 0 give something other than 0, so leading zeros
    // still count.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

bool FaceParam::ClampToEditorRange() {
    std::string changed;
    // Notes each changed step as old and new value: 12 in a range of -10 to 10 adds "EyeScale 12
    // -> 10". The range's min must not exceed its max, or std::clamp is undefined.
    auto clamp = [&changed](const char* field, std::int32_t& step, StepRange range) {
        const std::int32_t clamped = std::clamp(step, range.min, range.max);
        if (clamped == step) return;
        changed += (changed.empty() ? "" : ", ") + std::string(field) + " " + std::to_string(step) + " -> " +
                   std::to_string(clamped);
        step = clamped;
    };
    clamp("EyeScale", EyeOffset[0], EyeScaleRange);
    clamp("EyePositionY", EyeOffset[1], PositionRange);
    clamp("EyeDistance", EyeOffset[2], EyeDistanceRange);
    clamp("EyebrowOffset", EyebrowOffset, PositionRange);
    clamp("NoseOffset", NoseOffset, PositionRange);
    clamp("LipOffset", LipOffset, PositionRange);
    clamp("HairBrightness", HairBrightness, HairBrightnessRange);
    clamp("HeadScale", HeadScale, HeadScaleRange);
    clamp("EyeColorTint", EyeColorTint, EyeColorTintRange);
    if (changed.empty()) return false;
    Engine::Debug::LogWarning("Face options outside the editor's range are drawn within it: " + changed);
    return true;
}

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
