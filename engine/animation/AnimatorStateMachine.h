#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorState.h"

namespace Engine {

// The states of one layer, the one it starts in, and the transitions that may leave any state.
class AnimatorStateMachine {
public:
    AnimatorStateMachine(AnimatorController* controller, AnimatorControllerLayer* layer);
    ~AnimatorStateMachine();
    AnimatorStateMachine(const AnimatorStateMachine&) = delete;
    AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

    const std::vector<std::unique_ptr<AnimatorState>>& states() const { return states_; }
    // The first state added becomes the default one. ArgumentException for an empty name or one
    // the layer already has.
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr);
    // By name hash or "<layer>.<state>" hash; null when missing.
    AnimatorState* FindState(int hash) const;

    // Null only while the layer has no state.
    AnimatorState* defaultState() const { return defaultState_; }
    // ArgumentException for a state of another layer.
    void SetDefaultState(AnimatorState& state);

    const std::vector<std::unique_ptr<AnimatorStateTransition>>& anyStateTransitions() const {
        return anyStateTransitions_;
    }
    // ArgumentException for a state of another controller.
    AnimatorStateTransition& AddAnyStateTransition(AnimatorState& destination);

    // Behaviours that hear every state of the layer.
    void AddStateMachineBehaviour(StateMachineBehaviourFactory factory);
    template <class T, class... Args>
    void AddStateMachineBehaviour(Args... args) {
        AddStateMachineBehaviour(
            [args...]() -> std::shared_ptr<StateMachineBehaviour> { return std::make_shared<T>(args...); });
    }
    const std::vector<StateMachineBehaviourFactory>& behaviours() const { return behaviours_; }

private:
    AnimatorController* controller_;
    AnimatorControllerLayer* layer_;
    std::vector<std::unique_ptr<AnimatorState>> states_;
    AnimatorState* defaultState_ = nullptr;
    std::vector<std::unique_ptr<AnimatorStateTransition>> anyStateTransitions_;
    std::vector<StateMachineBehaviourFactory> behaviours_;
};

}  // namespace Engine
