#pragma once

#include "engine/core/Object.h"

namespace Engine {

class Animator;
class AnimatorStateInfo;

// Code attached to a state, or to a whole layer (then it hears every state of it). Each animator
// makes its own instances when it takes on a controller and drops (destroys) them when it changes
// controller or is destroyed. The hooks run within the animator's update: entering a state (the
// one a cross-fade goes to enters when the fade starts), every update while the state plays (both
// sides of a cross-fade get it), and leaving it (the side a cross-fade leaves, when the fade ends).
class StateMachineBehaviour : public Object {
public:
    StateMachineBehaviour();
    ~StateMachineBehaviour() override;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

}  // namespace Engine
