#pragma once

#include <string>

#include "engine/animation/AnimatorStateMachine.h"
#include "engine/core/EnumInfo.h"

namespace Engine {

// How a layer meets the layers below it: Override blends its pose over theirs by its weight;
// Additive adds the change of its clips from their first frame, scaled by its weight.
enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };
ENGINE_ENUM(AnimatorLayerBlendingMode, Override, Additive)

// A layer of a controller: its state machine, the weight animators start it at (the first layer
// always weighs 1) and its blending. A layer only changes the properties its playing clips animate.
class AnimatorControllerLayer {
public:
    AnimatorControllerLayer(AnimatorController* controller, std::string name);
    ~AnimatorControllerLayer();
    AnimatorControllerLayer(const AnimatorControllerLayer&) = delete;
    AnimatorControllerLayer& operator=(const AnimatorControllerLayer&) = delete;

    const std::string& name() const { return name_; }
    AnimatorStateMachine& stateMachine() { return stateMachine_; }
    const AnimatorStateMachine& stateMachine() const { return stateMachine_; }
    AnimatorController& controller() const { return *controller_; }

    float defaultWeight() const { return defaultWeight_; }
    void SetDefaultWeight(float value) { defaultWeight_ = value; }
    AnimatorLayerBlendingMode blendingMode() const { return blendingMode_; }
    void SetBlendingMode(AnimatorLayerBlendingMode mode) { blendingMode_ = mode; }

private:
    AnimatorController* controller_;
    std::string name_;
    AnimatorStateMachine stateMachine_;
    float defaultWeight_ = 1;
    AnimatorLayerBlendingMode blendingMode_ = AnimatorLayerBlendingMode::Override;
};

}  // namespace Engine
