/*
 * Builds a controller as a tree of layers, state machines, states and transitions, and stamps
 * changes so that users can notice them. Layers, states and transitions are owned through
 * unique_ptr, so references to them and the raw back pointers the parts keep stay good while
 * siblings are added; parameters are plain vector elements and can move. A new layer, state,
 * behaviour or parameter reports to StructureChanged, a new motion to ClipsChanged, and both draw
 * from one counter. Building runs from the top down: a transition needs its destination state to
 * exist already.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <atomic>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"

namespace Engine {

// --- RuntimeAnimatorController

RuntimeAnimatorController::RuntimeAnimatorController(std::string name) : Object(std::move(name)) {}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

// One counter serves every controller in the process, so a later stamp is larger than any earlier
// one, whichever object took it. Override controllers rely on this when they take the larger of
// two stamps.
std::uint64_t RuntimeAnimatorController::NextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    // The increment comes first, so the first stamp handed out is 1.
    return ++counter;
}

// --- AnimatorControllerParameter

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// --- AnimatorState

AnimatorState::AnimatorState(AnimatorController* controller, AnimatorControllerLayer* layer, std::string name)
    : controller_(controller),
      layer_(layer),
      name_(std::move(name)),
      nameHash_(Animator::StringToHash(name_)),
      fullPathHash_(Animator::StringToHash(layer->name() + "." + name_)) {}

AnimatorState::~AnimatorState() = default;

void AnimatorState::SetMotion(std::shared_ptr<AnimationClip> clip) {
    motion_ = std::move(clip);
    // Only the clip stamp moves: the states stay the same and just one of their clips differs. A
    // null clip is accepted and leaves the state without a motion.
    controller_->ClipsChanged();
}

AnimatorStateTransition& AnimatorState::AddTransition(AnimatorState& destination) {
    if (destination.controller_ != controller_)
        throw ArgumentException("A transition must stay within its controller.", "destination");
    // The layer is compared by address. A state may be its own destination, since it passes both
    // checks.
    if (&destination.layer() != layer_)
        throw ArgumentException("A transition must stay within its layer.", "destination");
    transitions_.push_back(std::make_unique<AnimatorStateTransition>(&destination, false));
    return *transitions_.back();
}

AnimatorStateTransition& AnimatorState::AddExitTransition() {
    // An exit transition has no destination state; the null pointer and the true flag mark it.
    transitions_.push_back(std::make_unique<AnimatorStateTransition>(nullptr, true));
    return *transitions_.back();
}

void AnimatorState::AddStateMachineBehaviour(StateMachineBehaviourFactory factory) {
    if (!factory) throw ArgumentNullException("factory");
    behaviours_.push_back(std::move(factory));
    controller_->StructureChanged();
}

// --- AnimatorStateMachine

AnimatorStateMachine::AnimatorStateMachine(AnimatorController* controller, AnimatorControllerLayer* layer)
    : controller_(controller), layer_(layer) {}

AnimatorStateMachine::~AnimatorStateMachine() = default;

AnimatorState& AnimatorStateMachine::AddState(std::string name, std::shared_ptr<AnimationClip> motion) {
    if (name.empty()) throw ArgumentException("A state needs a name.", "name");
    // Hashed before the name is moved into the state below. Comparing hashes also refuses a
    // different name with the same CRC-32, which lookups by hash could not tell apart.
    const int hash = Animator::StringToHash(name);
    for (const auto& state : states_)
        if (state->nameHash() == hash)
            throw ArgumentException("The layer '" + layer_->name() + "' already has a state '" + name + "'.", "name");
    states_.push_back(std::make_unique<AnimatorState>(controller_, layer_, std::move(name)));
    AnimatorState& added = *states_.back();
    // The first state added becomes the default until SetDefaultState picks another.
    if (!defaultState_) defaultState_ = &added;
    if (motion) added.SetMotion(std::move(motion));
    // Comes after SetMotion, so both stamps end up equal even when the motion has just moved the
    // clip stamp alone.
    controller_->StructureChanged();
    return added;
}

AnimatorState* AnimatorStateMachine::FindState(int hash) const {
    // Accepts the hash of "Idle" as well as of "Base Layer.Idle". The earliest added state wins if
    // several match.
    for (const auto& state : states_)
        if (state->nameHash() == hash || state->fullPathHash() == hash) return state.get();
    return nullptr;
}

void AnimatorStateMachine::SetDefaultState(AnimatorState& state) {
    if (&state.layer() != layer_) throw ArgumentException("The default state must be one of the layer's.", "state");
    defaultState_ = &state;
}

AnimatorStateTransition& AnimatorStateMachine::AddAnyStateTransition(AnimatorState& destination) {
    if (&destination.layer() != layer_)
        throw ArgumentException("A transition must stay within its layer.", "destination");
    anyStateTransitions_.push_back(std::make_unique<AnimatorStateTransition>(&destination, false));
    return *anyStateTransitions_.back();
}

void AnimatorStateMachine::AddStateMachineBehaviour(StateMachineBehaviourFactory factory) {
    if (!factory) throw ArgumentNullException("factory");
    behaviours_.push_back(std::move(factory));
    controller_->StructureChanged();
}

// --- AnimatorControllerLayer

AnimatorControllerLayer::AnimatorControllerLayer(AnimatorController* controller, std::string name)
    : controller_(controller), name_(std::move(name)), stateMachine_(controller, this) {}

AnimatorControllerLayer::~AnimatorControllerLayer() = default;

// --- AnimatorController

AnimatorController::AnimatorController(Passkey, std::string name)
    : RuntimeAnimatorController(std::move(name)), structureStamp_(NextStamp()), clipStamp_(structureStamp_) {}

AnimatorController::~AnimatorController() = default;

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    // Passkey is private to the class, so outside code cannot name it to call the public
    // constructor that make_shared needs.
    return std::make_shared<AnimatorController>(Passkey(), std::move(name));
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    if (name.empty()) throw ArgumentException("A layer needs a name.", "name");
    // Layer names are compared as text, not by hash as states and parameters are.
    for (const auto& layer : layers_)
        if (layer->name() == name)
            throw ArgumentException("The controller already has a layer '" + name + "'.", "name");
    layers_.push_back(std::make_unique<AnimatorControllerLayer>(this, std::move(name)));
    StructureChanged();
    return *layers_.back();
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    if (name.empty()) throw ArgumentException("A parameter needs a name.", "name");
    const int hash = Animator::StringToHash(name);
    for (const auto& parameter : parameters_)
        if (parameter.nameHash() == hash)
            throw ArgumentException("The controller already has a parameter '" + name + "'.", "name");
    parameters_.emplace_back(std::move(name), type);
    StructureChanged();
    // The reference points into the vector, so set the defaults through it before the next
    // AddParameter, which may reallocate.
    return parameters_.back();
}

const AnimatorControllerParameter* AnimatorController::FindParameter(int nameHash) const {
    // Each name is hashed again on every call, so the cost grows with the number of parameters.
    for (const auto& parameter : parameters_)
        if (parameter.nameHash() == nameHash) return &parameter;
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Lists each clip once, in order of first use, and skips states without a motion: states
    // playing A, B, nothing and A give A, B.
    for (const auto& layer : layers_)
        for (const auto& state : layer->stateMachine().states())
            if (state->motion() && std::find(clips.begin(), clips.end(), state->motion()) == clips.end())
                clips.push_back(state->motion());
    return clips;
}

void AnimatorController::StructureChanged() {
    // A structure change counts as a clip change too, so both stamps take the same new value. From
    // 5 and 5, ClipsChanged could give 5 and 6, and StructureChanged then 7 and 7.
    structureStamp_ = NextStamp();
    clipStamp_ = structureStamp_;
}

void AnimatorController::ClipsChanged() { clipStamp_ = NextStamp(); }

}  // namespace Engine
