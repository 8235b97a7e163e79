#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AnimationClip;
class AnimatorController;

// What an animator plays: a controller, or an override controller that swaps clips of one.
// Controllers are assets shared by the animators that play them.
class RuntimeAnimatorController : public Object {
public:
    explicit RuntimeAnimatorController(std::string name);
    ~RuntimeAnimatorController() override;

    // The clips its states play (after overrides), each once, in state order.
    virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;
    // The layers, states and parameters; null when there are none (an override of nothing).
    virtual const AnimatorController* stateMachines() const = 0;
    // The clip that plays where a state's motion is `original`.
    virtual std::shared_ptr<AnimationClip> ResolveClip(const std::shared_ptr<AnimationClip>& original) const = 0;
    // Stamps from one process-wide counter: the first changes with layers, states, parameters and
    // behaviours (animators start over), the second also with any clip change (animators bind the
    // new clips and go on).
    virtual std::uint64_t structureStamp() const = 0;
    virtual std::uint64_t clipStamp() const = 0;

protected:
    static std::uint64_t NextStamp();
};

}  // namespace Engine
