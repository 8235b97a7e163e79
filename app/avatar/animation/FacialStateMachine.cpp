/*
 * Tells subscribers when the clip in one of the two head states is about to end. Entering a state
 * stores its clip's length and rearms the report; each update compares the state's time with a
 * threshold made from that length and reports once. FacialAnimation subscribes to restart a
 * looping clip or to call its finish callback, and reads the recorded time while it seeks.
 */
#include "app/avatar/animation/FacialStateMachine.h"

#include "app/avatar/animation/FacialAnimation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"

namespace Tamsine {

FacialStateMachine::FacialStateMachine()
    : variableAction1NameHash_(Engine::Animator::StringToHash(FacialAnimation::VariableStateNames[0])) {}

FacialStateMachine::~FacialStateMachine() = default;

// Any state other than the first counts as index 1, so the controller should hold just the two.
int FacialStateMachine::IndexOf(const Engine::AnimatorStateInfo& stateInfo) const {
    return stateInfo.shortNameHash() == variableAction1NameHash_ ? 0 : 1;
}

void FacialStateMachine::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                                      int layerIndex) {
    onStateEnterSubject_.OnNext(stateInfo);
    const int index = IndexOf(stateInfo);
    // Both flags are cleared, so the state entered can report again even if it did so on its last
    // turn.
    isLoopEnd_ = {false, false};
    // A state a cross-fade goes to enters while the state being left still counts as current:
    // its length is that of the clip it enters with, not of the one fading out.
    const bool entersByFade = animator.IsInTransition(layerIndex) &&
                              animator.GetNextAnimatorStateInfo(layerIndex).fullPathHash() == stateInfo.fullPathHash();
    const auto clips = entersByFade ? animator.GetNextAnimatorClipInfo(layerIndex)
                                    : animator.GetCurrentAnimatorClipInfo(layerIndex);
    // With several clips the last one's length stays; with none, the slot keeps its earlier
    // length.
    for (const Engine::AnimatorClipInfo& info : clips)
        if (info.clip) clipLengthArray_[static_cast<std::size_t>(index)] = info.clip->length();
}

void FacialStateMachine::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                                       int layerIndex) {
    // Recorded ahead of the early returns, so the time stays current during a cross-fade and after
    // the loop end was reported.
    normalizedTime_ = stateInfo.normalizedTime();
    // No end is reported during a cross-fade; if the clip passes its threshold meanwhile, the
    // first update after the fade reports it.
    if (animator.IsInTransition(layerIndex)) return;
    const auto index = static_cast<std::size_t>(IndexOf(stateInfo));
    if (isLoopEnd_[index]) return;
    // The end is reported one frame's time early, so that the next clip can start before this one
    // runs over. At 60 frames per second a 2 s clip has the threshold 1 - (1/60)/2, about 0.992. A
    // target rate of zero or below falls back to the default.
    const int configured = Engine::Application::targetFrameRate();
    const float frameRate = configured > 0 ? static_cast<float>(configured) : DefaultFrameRate;
    // A clip of length 0 gives minus infinity: its loop end comes at the first update.
    const float threshold = 1.0f - (1.0f / frameRate) / clipLengthArray_[index];
    if (stateInfo.normalizedTime() >= threshold) {
        // Set before the report, since a subscriber may start another clip and update the animator
        // from within OnNext. Set afterwards, it could let the end be reported twice or undo the
        // clearing done by a state entered meanwhile.
        isLoopEnd_[index] = true;
        onLoopEndSubject_.OnNext(Engine::Rx::Unit{});
    }
}

void FacialStateMachine::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo& stateInfo, int) {
    onStateExitSubject_.OnNext(stateInfo);
}

Engine::Rx::Observable<Engine::AnimatorStateInfo> FacialStateMachine::OnStateEnterObservable() const {
    return onStateEnterSubject_.AsObservable();
}
Engine::Rx::Observable<Engine::Rx::Unit> FacialStateMachine::OnLoopEndObservable() const {
    return onLoopEndSubject_.AsObservable();
}
Engine::Rx::Observable<Engine::AnimatorStateInfo> FacialStateMachine::OnStateExitObservable() const {
    return onStateExitSubject_.AsObservable();
}

}  // namespace Tamsine
