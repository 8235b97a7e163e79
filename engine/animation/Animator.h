#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class RuntimeAnimatorController;

namespace Detail {
class AnimationBindingTable;
class AnimationSystem;
struct PlayableGraphData;
}  // namespace Detail

// Normal runs on game time (scaled, stops at time scale 0); UnscaledTime on unscaled time.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };
ENGINE_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// Plays a controller's layers of states on its GameObject's hierarchy: every frame, in the frame's
// Animation phase, each layer advances its state (and a cross-fade in progress), takes the first
// transition whose conditions hold, and the clips' curves are blended and written to the bound
// properties; then state behaviours hear of entered, updated and left states, and the clips' timed
// events that were passed go to the AnimationEventTargets on this GameObject.
//
// A switched-off animator (or one on an inactive object) keeps its states and advances only
// through Update(deltaTime), which works whether it is switched on or not. Every property some
// clip of the controller animates is written each update: a state that does not animate it puts
// it back to the value it had when first bound. Play and CrossFade take effect at once for the
// state queries; the state's pose, hooks and events follow at the next update.
//
// States are named by name ("Idle"), by "<layer>.<state>" ("Base Layer.Idle") or by the hash of
// either (StringToHash). A layer of -1 means the first layer that has the state. Main thread only.
class Animator final : public Behaviour {
public:
    static constexpr float Unset = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    // The CRC-32 of the UTF-8 text, as a signed 32-bit number; the same in every run.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts over: parameters take their defaults, every layer enters its default state at time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // Multiplies every state's speed; negative plays backwards.
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // A controller with at least one layer is set.
    bool isInitialized() const;
    // An animation graph output drives this animator: its controller still advances but the
    // graph's pose is the one written.
    bool hasBoundPlayables() const;

    // --- layers (ArgumentOutOfRangeException for an index outside 0..layerCount-1)
    int layerCount() const;
    std::string GetLayerName(int layerIndex) const;
    // -1 when missing.
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    // The first layer always weighs 1.
    void SetLayerWeight(int layerIndex, float weight);

    // --- parameters (a missing parameter, or one of another type, logs a warning; gets give 0)
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    // Bools and triggers.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // --- playing states (a missing state logs a warning and changes nothing)
    // Switches to the state at once at `normalizedTime`; Unset keeps the time of a state already
    // playing and starts another at 0. Ends a cross-fade in progress.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = Unset) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateNameHash, int layer = -1, float normalizedTime = Unset);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = Unset) {
        PlayInFixedTime(StringToHash(stateName), layer, fixedTime);
    }
    void PlayInFixedTime(int stateNameHash, int layer = -1, float fixedTime = Unset);
    // Fades from the playing state to this one over cycles of the playing state, starting it at
    // `normalizedTimeOffset` (Unset: 0). A duration of 0 or less switches at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Unset) {
        CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = Unset);
    // The same over seconds, starting the state `fixedTimeOffset` seconds in.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0) {
        CrossFadeInFixedTime(StringToHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset);
    }
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    // --- what layers play (ArgumentOutOfRangeException for an index outside 0..layerCount-1)
    // During a cross-fade the current state is the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The state a cross-fade goes to; empty when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layerIndex) const;
    bool HasState(int layerIndex, int stateId) const;

    // Advances by `deltaTime` seconds (times the speed) and writes the pose, switched on or not.
    void Update(float deltaTime);
    // Puts every bound property back to its default, binds the hierarchy afresh and starts over.
    void Rebind();

    // This animator's instances of the controller's behaviours.
    template <class T>
    T* GetBehaviour() const;
    template <class T>
    std::vector<T*> GetBehaviours() const;

protected:
    void OnDestroyObject() override;

private:
    friend class Detail::AnimationSystem;
    friend struct Detail::PlayableGraphData;
    struct Runtime;

    Runtime& State() const;
    // Index of the parameter, or -1 (after a warning) when missing or of another kind.
    int ParameterIndex(int id, std::string_view name, bool (*kindFits)(AnimatorControllerParameterType)) const;
    std::vector<StateMachineBehaviour*> AllBehaviours() const;
    Detail::AnimationBindingTable& Bindings() const;
    // The frame loop's update, for animators switched on.
    void FrameUpdate(double deltaTime);
    void Advance(double deltaTime, bool writePose);

    std::shared_ptr<RuntimeAnimatorController> controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    mutable std::unique_ptr<Runtime> runtime_;
    bool registered_ = false;
};

template <class T>
T* Animator::GetBehaviour() const {
    for (StateMachineBehaviour* behaviour : AllBehaviours())
        if (auto* match = dynamic_cast<T*>(behaviour)) return match;
    return nullptr;
}

template <class T>
std::vector<T*> Animator::GetBehaviours() const {
    std::vector<T*> matches;
    for (StateMachineBehaviour* behaviour : AllBehaviours())
        if (auto* match = dynamic_cast<T*>(behaviour)) matches.push_back(match);
    return matches;
}

}  // namespace Engine
