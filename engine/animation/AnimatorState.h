#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorStateTransition.h"

namespace Engine {

class AnimationClip;
class AnimatorController;
class AnimatorControllerLayer;
class StateMachineBehaviour;

using StateMachineBehaviourFactory = std::function<std::shared_ptr<StateMachineBehaviour>()>;

// A named state of a layer: the clip it plays (its motion), how fast, the transitions out of it
// and the behaviours attached to it. Made by AnimatorStateMachine::AddState.
class AnimatorState {
public:
    AnimatorState(AnimatorController* controller, AnimatorControllerLayer* layer, std::string name);
    ~AnimatorState();
    AnimatorState(const AnimatorState&) = delete;
    AnimatorState& operator=(const AnimatorState&) = delete;

    const std::string& name() const { return name_; }
    int nameHash() const { return nameHash_; }
    // The hash of "<layer name>.<state name>".
    int fullPathHash() const { return fullPathHash_; }
    AnimatorControllerLayer& layer() const { return *layer_; }

    // Null: the state plays nothing for one second per cycle.
    const std::shared_ptr<AnimationClip>& motion() const { return motion_; }
    void SetMotion(std::shared_ptr<AnimationClip> clip);
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }

    const std::vector<std::unique_ptr<AnimatorStateTransition>>& transitions() const { return transitions_; }
    // ArgumentException for a state of another controller.
    AnimatorStateTransition& AddTransition(AnimatorState& destination);
    AnimatorStateTransition& AddExitTransition();

    // Each animator makes its own instance with `factory`.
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
    std::string name_;
    int nameHash_;
    int fullPathHash_;
    std::shared_ptr<AnimationClip> motion_;
    float speed_ = 1;
    std::vector<std::unique_ptr<AnimatorStateTransition>> transitions_;
    std::vector<StateMachineBehaviourFactory> behaviours_;
};

}  // namespace Engine
