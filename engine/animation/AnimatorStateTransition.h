#pragma once

#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Engine {

class AnimatorState;

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENGINE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

// One test of a parameter: If / IfNot for bools and triggers, Greater / Less for floats and ints,
// Equals / NotEqual for ints. A test of the wrong kind for its parameter, or of a parameter the
// controller lacks, never holds.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    AnimatorCondition() = default;
    AnimatorCondition(AnimatorConditionMode mode, float threshold, std::string parameter)
        : mode(mode), parameter(std::move(parameter)), threshold(threshold) {}
};

// A way out of a state (or out of any state of a layer): it is taken when all its conditions hold
// and, with an exit time, once the state's normalised time has reached the exit time (each cycle,
// for an exit time below 1 on a looping state). It then cross-fades to its destination over its
// duration (seconds when fixed, else cycles of the state it leaves), starting the destination at
// `offset` (normalised). An exit transition goes back to the layer's default state. A transition
// with neither conditions nor an exit time is never taken. Triggers its conditions test are
// cleared when it is taken.
class AnimatorStateTransition {
public:
    AnimatorStateTransition(AnimatorState* destination, bool isExit) : destination_(destination), isExit_(isExit) {}

    // Null for an exit transition.
    AnimatorState* destinationState() const { return destination_; }
    bool isExit() const { return isExit_; }

    const std::vector<AnimatorCondition>& conditions() const { return conditions_; }
    void AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter) {
        conditions_.emplace_back(mode, threshold, std::move(parameter));
    }
    void ClearConditions() { conditions_.clear(); }

    bool hasExitTime() const { return hasExitTime_; }
    void SetHasExitTime(bool value) { hasExitTime_ = value; }
    float exitTime() const { return exitTime_; }
    void SetExitTime(float value) { exitTime_ = value; }
    bool hasFixedDuration() const { return hasFixedDuration_; }
    void SetHasFixedDuration(bool value) { hasFixedDuration_ = value; }
    float duration() const { return duration_; }
    void SetDuration(float value) { duration_ = value; }
    float offset() const { return offset_; }
    void SetOffset(float value) { offset_ = value; }
    // Any-state transitions only: whether it may restart the state it leads to while that plays.
    bool canTransitionToSelf() const { return canTransitionToSelf_; }
    void SetCanTransitionToSelf(bool value) { canTransitionToSelf_ = value; }

private:
    AnimatorState* destination_;
    bool isExit_;
    std::vector<AnimatorCondition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1;
    bool hasFixedDuration_ = true;
    float duration_ = 0;
    float offset_ = 0;
    bool canTransitionToSelf_ = true;
};

}  // namespace Engine
