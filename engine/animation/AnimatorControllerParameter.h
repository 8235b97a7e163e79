#pragma once

#include <string>

#include "engine/core/EnumInfo.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENGINE_ENUM(AnimatorControllerParameterType, Float, Int, Bool, Trigger)

// A named value of a controller that transitions test; each animator keeps its own values,
// starting from the defaults. A trigger is a bool that the transition it fires clears.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    AnimatorControllerParameter() = default;
    AnimatorControllerParameter(std::string name, AnimatorControllerParameterType type)
        : name(std::move(name)), type(type) {}

    int nameHash() const;
};

}  // namespace Engine
