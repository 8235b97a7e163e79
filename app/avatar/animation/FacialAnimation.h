#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AnimationClip;
class Animator;
class AnimatorOverrideController;
class Transform;
}  // namespace Engine

namespace Tamsine {

class FacialStateMachine;

// Plays whole-face clips on the head bone's animator. Its controller has two states whose clip
// slots are replaced at run time; each new clip, and each restart of a looping one, goes into the
// state not used last, so that a restart is a real state change and the loop-end report of the
// state behaviour starts afresh. Made by the avatar's SetupComponent; main thread.
class FacialAnimation {
public:
    using AnimationClipResolver = std::function<std::shared_ptr<Engine::AnimationClip>(AvatarFacialAnimationType)>;
    using FinishCallback = std::function<void()>;

    // The clip slots of the head controller and the states holding them, in the same order.
    static constexpr std::array<const char*, 2> VariableClipNames{"Facial_0_None", "Facial_9_Wait"};
    static constexpr std::array<const char*, 2> VariableStateNames{"VariableAction1", "VariableAction2"};
    // The time step PlayPause advances the head by while it seeks.
    static constexpr float PlayPauseStep = 0.016f;

    // `rootBone` is the head bone, carrying the animator with the two states and the behaviour.
    FacialAnimation(Engine::Transform* rootBone, AnimationClipResolver animationClipResolver);
    ~FacialAnimation();
    FacialAnimation(const FacialAnimation&) = delete;
    FacialAnimation& operator=(const FacialAnimation&) = delete;

    // The clip of that type from its start, looping or once; `onFinish` follows a clip played
    // once. Asking again for the type looping while it already loops changes nothing. A type
    // without a clip calls `onFinish` at once and leaves the face as it is.
    void Play(AvatarFacialAnimationType animation, float blendTime, bool loop, FinishCallback onFinish);
    // Puts the clip into the next state and switches to it (cross-fading over `blendTime` seconds
    // when positive). Nothing while paused.
    void ChangeClip(std::shared_ptr<Engine::AnimationClip> clip, float blendTime);
    // Shows the clip stopped at a normalised time: it seeks over the next frames, then freezes the
    // head until Pause(false).
    void PlayPause(std::shared_ptr<Engine::AnimationClip> clip, float normalizeTime);
    // Stores the flag and switches the head animator off while paused, on otherwise.
    void Pause(bool pause);
    void SetPlaySpeed(float speed);
    float GetPlaySpeed() const;
    // The lookup's clip, null without one.
    std::shared_ptr<Engine::AnimationClip> GetAnimationClip(AvatarFacialAnimationType type) const;
    // Ends the loop-end subscription and a seek in progress.
    void Dispose();

    std::int32_t NextStateNo() const { return nextStateNo_; }
    AvatarFacialAnimationType LastPlayType() const { return lastPlayType_; }
    bool LastPlayLoop() const { return lastPlayLoop_; }
    bool IsPaused() const { return pause_; }
    float NormalizeTime() const { return normalizeTime_; }
    Engine::Animator* RootAnimator() const;
    FacialStateMachine* StateBehaviour() const;
    const std::shared_ptr<Engine::AnimatorOverrideController>& RootAnimOverride() const { return rootAnimOverride_; }

private:
    void ExecClip(std::shared_ptr<Engine::AnimationClip> clip, float blendTime, bool loop, FinishCallback onFinish);
    Engine::Task<void> PlayPauseAsync(std::shared_ptr<Engine::AnimationClip> clip, Engine::CancellationToken token);
    // Steps PlayPause takes at most for the clip: its length over the step, and one more.
    static int PlayPauseStepLimit(const Engine::AnimationClip* clip);

    std::array<std::string, 2> variableClipName_;
    std::array<std::string, 2> variableStateName_;
    std::array<int, 2> variableStateNameId_{};
    std::int32_t nextStateNo_ = 1;
    Engine::ObjectRef<Engine::Transform> rootBone_;
    Engine::ObjectRef<Engine::Animator> rootAnimator_;
    std::shared_ptr<Engine::AnimatorOverrideController> rootAnimOverride_;
    Engine::ObjectRef<FacialStateMachine> stateBehaviour_;
    AnimationClipResolver animationClipResolver_;
    Engine::Disposable animDisposer_;
    AvatarFacialAnimationType lastPlayType_ = AvatarFacialAnimationType::NONE;
    bool lastPlayLoop_ = false;
    bool pause_ = false;
    float normalizeTime_ = 0;
    std::unique_ptr<Engine::CancellationTokenSource> playPauseCancellation_;
    // The speed a PlayPause froze, given back when the pause ends.
    std::optional<float> speedBeforePlayPause_;
    // Gone with this object: a seek step may destroy the avatar that owns it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
