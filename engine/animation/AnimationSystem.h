#pragma once

// Internal to engine/animation: the per-frame run of animators and animation graphs.

#include <cstddef>
#include <vector>

#include "engine/core/ExactFrameDelta.h"
#include "engine/core/PlayerLoop.h"

namespace Engine {

class Animator;

namespace Detail {

// In the frame's Animation phase: every animator that is switched on and active in the hierarchy,
// in creation order, then every playing animation graph.
class AnimationSystem {
public:
    static AnimationSystem& Instance();

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    AnimationSystem();
    void Run();

    std::vector<Animator*> animators_;  // null: removed during a run
    int running_ = 0;
    ExactFrameDelta frameDelta_;
    PlayerLoopRegistration update_;
    PlayerLoopRegistration shutdown_;
};

}  // namespace Detail
}  // namespace Engine
