#pragma once

namespace Engine {

// One key of an AnimationCurve: a value at a time and the slopes (value per second) with which the
// curve arrives at it and leaves it. An infinite slope makes the segment on that side a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float time, float value) : time(time), value(value) {}
    Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace Engine
