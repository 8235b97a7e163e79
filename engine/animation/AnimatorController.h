#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/RuntimeAnimatorController.h"

namespace Engine {

// Layers of state machines over clips, and the parameters their transitions test. Built in code:
//
//     auto controller = AnimatorController::Create("Door");
//     controller->AddParameter("Open", AnimatorControllerParameterType::Trigger);
//     auto& machine = controller->AddLayer("Base Layer").stateMachine();
//     auto& closed = machine.AddState("Closed", closedClip);
//     auto& opening = machine.AddState("Opening", openingClip);
//     closed.AddTransition(opening).AddCondition(AnimatorConditionMode::If, 0, "Open");
class AnimatorController final : public RuntimeAnimatorController {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create.
    AnimatorController(Passkey, std::string name);
    ~AnimatorController() override;

    static std::shared_ptr<AnimatorController> Create(std::string name = {});

    const std::vector<std::unique_ptr<AnimatorControllerLayer>>& layers() const { return layers_; }
    // ArgumentException for an empty name or one already taken.
    AnimatorControllerLayer& AddLayer(std::string name);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    // ArgumentException for an empty name or one already taken.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    // Null when missing.
    const AnimatorControllerParameter* FindParameter(int nameHash) const;

    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
    const AnimatorController* stateMachines() const override { return this; }
    std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const override {
        return original;
    }
    std::uint64_t structureStamp() const override { return structureStamp_; }
    std::uint64_t clipStamp() const override { return clipStamp_; }

    // Called by the parts of the controller when they change.
    void StructureChanged();
    void ClipsChanged();

private:
    std::vector<std::unique_ptr<AnimatorControllerLayer>> layers_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::uint64_t structureStamp_;
    std::uint64_t clipStamp_;
};

}  // namespace Engine
