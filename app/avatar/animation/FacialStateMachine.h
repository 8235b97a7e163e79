#pragma once

#include <array>

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

// The head animator's state behaviour: it reports, once per state entry, that the playing facial
// clip is one frame (at the app's target frame rate) from its end, so that a looping face can
// restart in the other state before the clip wraps. Not during a cross-fade. Main thread.
class FacialStateMachine final : public Engine::StateMachineBehaviour {
public:
    // The loop-end threshold's frame rate when the app sets none (0 or less).
    static constexpr float DefaultFrameRate = 60;

    FacialStateMachine();
    ~FacialStateMachine() override;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    Engine::Rx::Observable<Engine::AnimatorStateInfo> OnStateEnterObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnLoopEndObservable() const;
    Engine::Rx::Observable<Engine::AnimatorStateInfo> OnStateExitObservable() const;

    // The state's normalised time at the last update.
    float NormalizedTime() const { return normalizedTime_; }
    void SetNormalizedTime(float value) { normalizedTime_ = value; }

    // Per state (0: "VariableAction1", 1: any other): whether its loop end was reported since it
    // was entered, and the length of the clip it entered with.
    const std::array<bool, 2>& IsLoopEnd() const { return isLoopEnd_; }
    const std::array<float, 2>& ClipLengthArray() const { return clipLengthArray_; }

private:
    int IndexOf(const Engine::AnimatorStateInfo& stateInfo) const;

    int variableAction1NameHash_;
    std::array<bool, 2> isLoopEnd_{false, false};
    std::array<float, 2> clipLengthArray_{0, 0};
    Engine::Rx::Subject<Engine::AnimatorStateInfo> onStateEnterSubject_;
    Engine::Rx::Subject<Engine::Rx::Unit> onLoopEndSubject_;
    float normalizedTime_ = 0;
    Engine::Rx::Subject<Engine::AnimatorStateInfo> onStateExitSubject_;
};

}  // namespace Tamsine
