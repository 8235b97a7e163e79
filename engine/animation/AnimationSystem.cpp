#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableGraphData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace Engine::Detail {
namespace {

// After the task system has abandoned pending awaits (order 0).
constexpr int shutdownOrder = 50;

}  // namespace

AnimationSystem& AnimationSystem::Instance() {
    // Leaked on purpose: animators may be destroyed while statics are torn down.
    static auto* system = new AnimationSystem;
    return *system;
}

AnimationSystem::AnimationSystem()
    : update_(PlayerLoop::Register(
          FramePhase::Animation, [this] { Run(); }, 0, PlayerLoopLifetime::Process)),
      shutdown_(Application::OnShutdown(
          [this] {
              PlayableGraphData::DestroyAll();
              // Frame time starts again from zero.
              frameDelta_.Reset();
          },
          shutdownOrder)) {}

void AnimationSystem::Add(Animator* animator) { animators_.push_back(animator); }

void AnimationSystem::Remove(Animator* animator) {
    // During a run the slot becomes a hole, closed when the run ends.
    if (running_ > 0)
        std::replace(animators_.begin(), animators_.end(), animator, static_cast<Animator*>(nullptr));
    else
        std::erase(animators_, animator);
}

void AnimationSystem::Run() {
    const auto [gameDelta, unscaledDelta] = frameDelta_.Next();

    // Animators made or destroyed by hooks during the run: new ones wait for the next frame; gone
    // ones are skipped.
    ++running_;
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (!animator || !animator->IsAlive() || !animator->enabled()) continue;
        GameObject* node = animator->gameObject();
        if (!node || !node->activeInHierarchy()) continue;
        try {
            animator->FrameUpdate(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDelta
                                                                                             : gameDelta);
        } catch (...) {
            Debug::LogException(std::current_exception(), animator);
        }
    }
    if (--running_ == 0) std::erase(animators_, nullptr);
    PlayableGraphData::UpdateAll(gameDelta, unscaledDelta);
}

}  // namespace Engine::Detail
