#include "app/avatar/animation/FacialAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/avatar/animation/FacialStateMachine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

FacialAnimation::FacialAnimation(Engine::Transform* rootBone, AnimationClipResolver animationClipResolver)
    : variableClipName_{VariableClipNames[0], VariableClipNames[1]},
      variableStateName_{VariableStateNames[0], VariableStateNames[1]},
      rootBone_(rootBone),
      animationClipResolver_(std::move(animationClipResolver)) {
    Engine::Animator* animator = rootBone ? rootBone->gameObject()->GetComponent<Engine::Animator>() : nullptr;
    rootAnimator_ = animator;
    if (animator) {
        rootAnimOverride_ = Engine::AnimatorOverrideController::Create(animator->runtimeAnimatorController());
        animator->SetRuntimeAnimatorController(rootAnimOverride_);
        // The animator makes its behaviours when it takes on a controller: look for ours afterwards.
        stateBehaviour_ = animator->GetBehaviour<FacialStateMachine>();
    }
    for (std::size_t i = 0; i < variableStateName_.size(); ++i)
        variableStateNameId_[i] = Engine::Animator::StringToHash(variableStateName_[i]);
}

FacialAnimation::~FacialAnimation() { Dispose(); }

Engine::Animator* FacialAnimation::RootAnimator() const { return rootAnimator_.Get(); }
FacialStateMachine* FacialAnimation::StateBehaviour() const { return stateBehaviour_.Get(); }

std::shared_ptr<Engine::AnimationClip> FacialAnimation::GetAnimationClip(AvatarFacialAnimationType type) const {
    return animationClipResolver_ ? animationClipResolver_(type) : nullptr;
}

void FacialAnimation::Play(AvatarFacialAnimationType animation, float blendTime, bool loop, FinishCallback onFinish) {
    if (animation == lastPlayType_ && lastPlayLoop_ && loop) return;
    auto clip = GetAnimationClip(animation);
    // Recorded before the clip starts: a callback that comes at once may already ask for the next.
    lastPlayType_ = animation;
    lastPlayLoop_ = loop;
    ExecClip(std::move(clip), blendTime, loop, std::move(onFinish));
}

void FacialAnimation::ExecClip(std::shared_ptr<Engine::AnimationClip> clip, float blendTime, bool loop,
                               FinishCallback onFinish) {
    animDisposer_.Dispose();
    animDisposer_ = {};
    Engine::Animator* animator = rootAnimator_.Get();
    FacialStateMachine* behaviour = stateBehaviour_.Get();
    Engine::Transform* bone = rootBone_.Get();
    // Nothing to play, or nothing to report its end: the face keeps its pose, and whoever waits
    // for the end hears of it now instead of never.
    if (!clip || !animator || !behaviour || !bone) {
        if (onFinish) onFinish();
        return;
    }
    animator->SetEnabled(true);
    ChangeClip(clip, blendTime);
    animDisposer_ = Engine::TakeUntilDestroy(behaviour->OnLoopEndObservable(), *bone)
                        .Take(1)
                        .Subscribe([this, clip, loop, onFinish = std::move(onFinish)](Engine::Rx::Unit) {
                            if (loop) {
                                ExecClip(clip, 0, true, nullptr);
                            } else if (onFinish) {
                                // Copied: the callback may start another clip, which drops this handler.
                                const FinishCallback finish = onFinish;
                                finish();
                            }
                        });
}

void FacialAnimation::ChangeClip(std::shared_ptr<Engine::AnimationClip> clip, float blendTime) {
    if (pause_) return;
    Engine::Animator* animator = rootAnimator_.Get();
    if (!animator || !rootAnimOverride_) return;
    const std::string& slot = variableClipName_[static_cast<std::size_t>(nextStateNo_)];
    if (!rootAnimOverride_->GetClip(slot)) {
        Engine::Debug::LogWarning("The head animator has no clip slot " + slot + ".");
        return;
    }
    rootAnimOverride_->SetClip(slot, std::move(clip));
    animator->Update(0);
    const int state = variableStateNameId_[static_cast<std::size_t>(nextStateNo_)];
    if (blendTime > 0) {
        animator->CrossFadeInFixedTime(state, blendTime);
    } else {
        // From the clip's start, also when the state is still the one a cross-fade leaves.
        for (int layer = 0; layer < animator->layerCount(); ++layer) animator->Play(state, layer, 0);
    }
    nextStateNo_ = 1 - nextStateNo_;
}

void FacialAnimation::PlayPause(std::shared_ptr<Engine::AnimationClip> clip, float normalizeTime) {
    // A one-shot waiting for its end must not hear the seek pass the frozen clip's loop end.
    animDisposer_.Dispose();
    animDisposer_ = {};
    ChangeClip(clip, 0);
    pause_ = true;
    normalizeTime_ = normalizeTime;
    if (playPauseCancellation_) playPauseCancellation_->Cancel();
    playPauseCancellation_ = std::make_unique<Engine::CancellationTokenSource>();
    PlayPauseAsync(std::move(clip), playPauseCancellation_->Token()).Forget();
}

int FacialAnimation::PlayPauseStepLimit(const Engine::AnimationClip* clip) {
    const float length = clip ? clip->length() : 0;
    if (!(length > 0) || !std::isfinite(length)) return 1;
    // A long clip is sought no further than this in one frame.
    constexpr double MaxSteps = 4096;
    return static_cast<int>(std::min(std::ceil(static_cast<double>(length) / PlayPauseStep), MaxSteps)) + 1;
}

Engine::Task<void> FacialAnimation::PlayPauseAsync(std::shared_ptr<Engine::AnimationClip> clip,
                                                   Engine::CancellationToken token) {
    try {
        co_await Engine::Tasks::NextFrame(token);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    Engine::Animator* animator = rootAnimator_.Get();
    if (!animator) co_return;
    // The seek moves only a clip that runs: at speed 0, switched off or without a clip the state's
    // time never reaches the target, so it would never end.
    if (clip && animator->enabled() && animator->speed() != 0) {
        // The clip's state has not been updated when no frame ran since it started: without this
        // step the seek would read the time of the state before it.
        const std::weak_ptr<bool> alive = alive_;
        animator->Update(0);
        if (alive.expired()) co_return;
        const int limit = PlayPauseStepLimit(clip.get());
        for (int step = 0; step < limit; ++step) {
            FacialStateMachine* behaviour = stateBehaviour_.Get();
            if (!behaviour || !rootAnimator_ || behaviour->NormalizedTime() >= normalizeTime_) break;
            animator->Update(PlayPauseStep);
            if (alive.expired()) co_return;
        }
    }
    if (rootAnimator_) {
        if (!speedBeforePlayPause_) speedBeforePlayPause_ = animator->speed();
        animator->SetSpeed(0);
    }
}

void FacialAnimation::Pause(bool pause) {
    pause_ = pause;
    Engine::Animator* animator = rootAnimator_.Get();
    if (!animator) return;
    animator->SetEnabled(!pause);
    // The end of a pause also ends a PlayPause freeze.
    if (!pause && speedBeforePlayPause_) animator->SetSpeed(*std::exchange(speedBeforePlayPause_, std::nullopt));
}

void FacialAnimation::SetPlaySpeed(float speed) {
    speedBeforePlayPause_.reset();
    if (Engine::Animator* animator = rootAnimator_.Get()) animator->SetSpeed(speed);
}

float FacialAnimation::GetPlaySpeed() const {
    const Engine::Animator* animator = rootAnimator_.Get();
    return animator ? animator->speed() : 0;
}

void FacialAnimation::Dispose() {
    animDisposer_.Dispose();
    animDisposer_ = {};
    if (playPauseCancellation_) {
        playPauseCancellation_->Cancel();
        playPauseCancellation_.reset();
    }
}

}  // namespace Tamsine
