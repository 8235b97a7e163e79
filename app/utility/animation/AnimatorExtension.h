#pragma once

#include <string>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Animator;
}

namespace Tamsine {

// Playing an animator's states and awaiting them. The conditions are checked once per frame; an
// animator whose object is gone or inactive counts as not playing, so a wait ends when its object
// is deactivated or destroyed. A cancelled token ends a wait as a cancelled task. Main thread only.
class AnimatorExtension {
public:
    // Whether the layer's current state has a normalized time below endNormalized; false for a
    // missing animator or one whose object is not active in the hierarchy.
    static bool IsPlaying(const Engine::Animator* animator, int layerIndex = 0, float endNormalized = 1.0f);

    // Plays the state from startNormalized at `speed` (the animator's speed) and completes once
    // its normalized time reaches endNormalized. An inactive animator is not touched: the task
    // is complete at once.
    static Engine::Task<void> PlayAsync(Engine::Animator* animator, const std::string& stateName, float speed = 1.0f,
                                        int layer = 0, float startNormalized = 0.0f, float endNormalized = 1.0f,
                                        Engine::CancellationToken token = {});
    static Engine::Task<void> PlayAsync(Engine::Animator* animator, int stateNameHash, float speed = 1.0f, int layer = 0,
                                        float startNormalized = 0.0f, float endNormalized = 1.0f,
                                        Engine::CancellationToken token = {});

    // Completes once the layer's current state is no longer stateName (at once when it is not).
    static Engine::Task<void> WaitAsync(Engine::Animator* animator, const std::string& stateName, int layer = 0,
                                        Engine::CancellationToken token = {});
};

}  // namespace Tamsine
