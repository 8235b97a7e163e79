/*
 * Starts animator states and turns their progress into awaitable tasks by polling. The name
 * overload of PlayAsync hashes the name and forwards to the hash overload, whose wait repeats
 * IsPlaying; WaitAsync polls the state's name instead and starts nothing. Both waits hold an
 * ObjectRef rather than a raw pointer, since the animator may be destroyed between checks.
 */
#include "app/utility/animation/AnimatorExtension.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {
namespace {

bool AnimatorIsShown(const Engine::Animator* animator) {
    if (!animator) return false;
    const Engine::GameObject* object = animator->gameObject();
    return object && object->activeInHierarchy();
}

}  // namespace

bool AnimatorExtension::IsPlaying(const Engine::Animator* animator, int layerIndex, float endNormalized) {
    if (!AnimatorIsShown(animator)) return false;
    // Normalized time counts in lengths of the state, so with endNormalized 1.0 a reading of 0.4
    // is still playing and 1.0 is not. Which state it is goes unchecked: whatever the layer is
    // currently in decides the result.
    return animator->GetCurrentAnimatorStateInfo(layerIndex).normalizedTime() < endNormalized;
}

Engine::Task<void> AnimatorExtension::PlayAsync(Engine::Animator* animator, const std::string& stateName, float speed,
                                                int layer, float startNormalized, float endNormalized,
                                                Engine::CancellationToken token) {
    return PlayAsync(animator, Engine::Animator::StringToHash(stateName), speed, layer, startNormalized, endNormalized,
                     std::move(token));
}

Engine::Task<void> AnimatorExtension::PlayAsync(Engine::Animator* animator, int stateNameHash, float speed, int layer,
                                                float startNormalized, float endNormalized,
                                                Engine::CancellationToken token) {
    if (!AnimatorIsShown(animator)) return Engine::Tasks::CompletedTask();
    // The speed applies to the whole animator and is not put back when the wait ends, so later
    // states keep it.
    animator->SetSpeed(speed);
    animator->Play(stateNameHash, layer, startNormalized);
    const Engine::ObjectRef<Engine::Animator> played(animator);
    return Engine::Tasks::WaitWhile([played, layer, endNormalized] { return IsPlaying(played.Get(), layer, endNormalized); },
                                    std::move(token));
}

Engine::Task<void> AnimatorExtension::WaitAsync(Engine::Animator* animator, const std::string& stateName, int layer,
                                                Engine::CancellationToken token) {
    if (!AnimatorIsShown(animator)) return Engine::Tasks::CompletedTask();
    const Engine::ObjectRef<Engine::Animator> watched(animator);
    return Engine::Tasks::WaitWhile(
        [watched, layer, stateName] {
            const Engine::Animator* current = watched.Get();
            // Only the name decides, so a state that has reached its end but is still current
            // keeps the wait going.
            return current && current->GetCurrentAnimatorStateInfo(layer).IsName(stateName);
        },
        std::move(token));
}

}  // namespace Tamsine
