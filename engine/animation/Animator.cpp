/*
 * Runs animator controllers: plays their states, takes transitions, blends the clips and writes
 * the resulting pose. Queries and requests go through State(), which first brings the Runtime in
 * line with the controller's stamps. Play and CrossFade change only a layer's current and next
 * states and queue notices. Advance then works in a fixed order: move time, choose transitions,
 * sample and blend, write the pose, and finally call behaviours and deliver events. Those
 * callbacks may call back into the animator, so Advance first gathers them in local lists.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/animation/AnimationBindingTable.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PlayableGraphData.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Byte table of the reflected CRC-32, so that StringToHash handles a whole byte per lookup. Entry
// 128, for example, shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Being constexpr, the table is filled at compile time and is ready even for hashes taken during
// static initialisation.
constexpr auto crcTable = MakeCrcTable();

enum class NoticeKind { Enter, Update, Exit };

// A behaviour callback still to be made. `info` is a snapshot from when the notice was queued, so
// a listener sees the state as it was then, even if the layer has moved on.
struct Notice {
    NoticeKind kind;
    int layer;
    const AnimatorState* state;
    int serial;
    AnimatorStateInfo info;
};

// One run of a state on a layer.
struct PlayingState {
    const AnimatorState* state = nullptr;
    // Tells two runs of the same state apart; QueueExit matches on it.
    int serial = 0;
    // Seconds into the state (clip seconds), growing past the end; `previous` before the last step.
    double time = 0;
    double previous = 0;
    // Events and exit times at `time` itself are still due (a fresh start or jump).
    bool fresh = true;
    // The last step began fresh: it covered `previous` itself.
    bool includesPrevious = false;
};

// A layer plays one state, or two during a fade. Outside a fade `next` is empty; when a fade ends,
// `next` moves into `current`.
struct LayerRuntime {
    PlayingState current;
    PlayingState next;  // the state a cross-fade goes to, when `next.state`
    // Fixed fades count animator seconds; the others count the left state's own seconds.
    bool fadeFixed = true;
    double fadeElapsed = 0;
    double fadeDuration = 0;
    // The duration in the caller's own unit, seconds or cycles, kept only for reporting;
    // `fadeDuration` is the converted value that the fade runs on.
    float fadeDurationAsGiven = 0;
    // Layer 0 stays at 1: StartOver sets it so and SetLayerWeight leaves it alone.
    float weight = 1;
    // Enters and exits from Play and CrossFade, heard at the next update.
    std::vector<Notice> pending;
    // Behaviours of the layer's state machine itself; those of single states are in
    // Runtime::stateBehaviours.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

// One slot per kind of value; the parameter's declared type decides which is used. Triggers share
// `boolValue` with bools.
struct ParameterValue {
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
};

// Negative infinity marks a time the caller left out. Any other value, NaN included, counts as
// given.
bool IsUnset(float time) { return std::isinf(time) && time < 0; }

// Type checks handed to ParameterIndex. Only GetBool uses the one that accepts two types.
bool FitsFloat(AnimatorControllerParameterType t) { return t == AnimatorControllerParameterType::Float; }
bool FitsInt(AnimatorControllerParameterType t) { return t == AnimatorControllerParameterType::Int; }
bool FitsBool(AnimatorControllerParameterType t) { return t == AnimatorControllerParameterType::Bool; }
bool FitsTrigger(AnimatorControllerParameterType t) { return t == AnimatorControllerParameterType::Trigger; }
bool FitsBoolOrTrigger(AnimatorControllerParameterType t) { return FitsBool(t) || FitsTrigger(t); }

// Advance may still hold shared pointers to these behaviours while it calls them, so clearing the
// list need not free them; its IsAlive check is what skips the destroyed ones.
void DestroyBehaviours(std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours) {
    for (auto& behaviour : behaviours) Object::DestroyImmediate(behaviour.get());
    behaviours.clear();
}

}  // namespace

// Everything the animator derives from its controller, plus the play state. EnsureBound rebuilds
// or refreshes it when the stamps differ from the controller's.
struct Animator::Runtime {
    std::uint64_t structureStamp = 0;
    std::uint64_t clipStamp = 0;
    // Borrowed from the controller, as are the state pointers in the layers and in the map below,
    // so all of them must be cleared together when the controller changes.
    const AnimatorController* machines = nullptr;
    std::vector<LayerRuntime> layers;
    // Parallel to `values` and to the controller's parameters(): index i means the same parameter
    // in all three.
    std::vector<int> parameterHashes;
    std::vector<ParameterValue> values;
    std::map<const AnimatorState*, std::vector<std::shared_ptr<StateMachineBehaviour>>> stateBehaviours;
    // Clear leaves the table alone, so its root outlives a change of controller.
    Detail::AnimationBindingTable table;
    // Channels some clip of the controller animates: written every update. Bound at the first
    // update after a change, so that a hierarchy built after the controller was set is found.
    std::vector<int> writeSet;
    bool writeSetDirty = true;
    // Clear does not reset this, so runs started after a rebuild do not reuse the serials of
    // earlier ones.
    int nextSerial = 1;

    void EnsureBound(Animator& animator);
    void StartOver(Animator& animator);
    void BindClips(Animator& animator);
    void EnsureWriteSet(Animator& animator);
    void Clear();

    // Resolved anew on each call instead of being stored, so a changed clip reaches states that
    // are already playing. Null without a state, motion or controller.
    std::shared_ptr<AnimationClip> ClipOf(const Animator& animator, const AnimatorState* state) const {
        return state && state->motion() && animator.controller_ ? animator.controller_->ResolveClip(state->motion())
                                                                : nullptr;
    }
    // Greater than zero in every case: a state with no clip, or with an empty one, counts as one
    // second long. Callers can therefore divide by it, and such a state's cycles equal seconds.
    double LengthOf(const Animator& animator, const AnimatorState* state) const {
        auto clip = ClipOf(animator, state);
        return clip && clip->length() > 0 ? clip->length() : 1.0;
    }
    // Normalized time is not wrapped: 3 seconds into a 2 second clip is reported as 1.5.
    AnimatorStateInfo Info(const Animator& animator, const PlayingState& playing) const {
        if (!playing.state) return {};
        auto clip = ClipOf(animator, playing.state);
        const double length = LengthOf(animator, playing.state);
        return AnimatorStateInfo(playing.state->nameHash(), playing.state->fullPathHash(),
                                 static_cast<float>(playing.time / length), static_cast<float>(length),
                                 playing.state->speed(), animator.speed_, clip && clip->isLooping());
    }
    // Share of the incoming state, from 0 to 1; the state being left has the rest. 0.1 s into a
    // 0.4 s fade gives 0.25. Without a next state it is 0.
    float FadeWeight(const LayerRuntime& layer) const {
        if (!layer.next.state || layer.fadeDuration <= 0) return layer.next.state ? 1.0f : 0.0f;
        return static_cast<float>(std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0, 1.0));
    }
    // `previous` equals `time` and `fresh` is set, so the first step also covers the starting
    // moment itself, including an event placed exactly there.
    PlayingState Start(const AnimatorState* state, double time) {
        PlayingState playing;
        playing.state = state;
        playing.serial = nextSerial++;
        playing.time = time;
        playing.previous = time;
        playing.fresh = true;
        return playing;
    }
    // Queues the notice of leaving `playing`; a state entered and left between two updates is
    // never heard of at all.
    void QueueExit(const Animator& animator, LayerRuntime& layer, int layerIndex, const PlayingState& playing) {
        // Lets callers pass `next` without first checking whether a fade is running.
        if (!playing.state) return;
        // Matched by serial rather than by state, since one state can have several runs queued.
        auto entered = std::find_if(layer.pending.begin(), layer.pending.end(), [&](const Notice& n) {
            return n.kind == NoticeKind::Enter && n.serial == playing.serial;
        });
        // Play A and then Play B before the next update, for example, removes A's unheard enter
        // and queues no exit for it; only the enter of B is left.
        if (entered != layer.pending.end()) {
            layer.pending.erase(entered);
            return;
        }
        layer.pending.push_back(
            Notice{NoticeKind::Exit, layerIndex, playing.state, playing.serial, Info(animator, playing)});
    }
    void QueueEnter(const Animator& animator, LayerRuntime& layer, int layerIndex, const PlayingState& playing) {
        layer.pending.push_back(
            Notice{NoticeKind::Enter, layerIndex, playing.state, playing.serial, Info(animator, playing)});
    }
};

// --- binding

void Animator::Runtime::Clear() {
    // Behaviours are destroyed explicitly before their containers are emptied. The write set needs
    // no dirty mark here, because StartOver sets one through BindClips.
    for (auto& layer : layers) DestroyBehaviours(layer.behaviours);
    for (auto& [state, behaviours] : stateBehaviours) DestroyBehaviours(behaviours);
    stateBehaviours.clear();
    layers.clear();
    parameterHashes.clear();
    values.clear();
    writeSet.clear();
    machines = nullptr;
    structureStamp = 0;
    clipStamp = 0;
}

// Called by State() on each access, so it must be cheap when nothing has changed: then it comes
// down to a few comparisons.
void Animator::Runtime::EnsureBound(Animator& animator) {
    // The constructor does not set the root; it is taken here once the animator has a transform.
    if (!table.hasRoot() && animator.transform()) table.Reset(animator.transform());
    if (!animator.controller_) {
        // The controller was taken away. The test keeps later calls from clearing an already empty
        // runtime again.
        if (machines || !layers.empty()) Clear();
        return;
    }
    // A structural change covers a clip change too, since StartOver ends in BindClips; hence the
    // else.
    if (structureStamp != animator.controller_->structureStamp())
        StartOver(animator);
    else if (clipStamp != animator.controller_->clipStamp())
        BindClips(animator);
}

// Builds the runtime afresh: parameters and layer weights take the controller's defaults and each
// layer begins its default state at time 0. Whatever was playing is lost.
void Animator::Runtime::StartOver(Animator& animator) {
    Clear();
    machines = animator.controller_->stateMachines();
    // Stored even when there are no state machines; otherwise EnsureBound would start over on
    // every call.
    structureStamp = animator.controller_->structureStamp();
    if (machines) {
        for (const auto& parameter : machines->parameters()) {
            parameterHashes.push_back(parameter.nameHash());
            values.push_back(ParameterValue{parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
        }
        const auto& controllerLayers = machines->layers();
        layers.resize(controllerLayers.size());
        for (std::size_t i = 0; i < controllerLayers.size(); ++i) {
            const AnimatorStateMachine& machine = controllerLayers[i]->stateMachine();
            LayerRuntime& layer = layers[i];
            // The base layer has full weight whatever the controller says.
            layer.weight = i == 0 ? 1.0f : controllerLayers[i]->defaultWeight();
            for (const auto& factory : machine.behaviours())
                if (auto behaviour = factory()) layer.behaviours.push_back(std::move(behaviour));
            for (const auto& state : machine.states())
                for (const auto& factory : state->behaviours())
                    if (auto behaviour = factory()) stateBehaviours[state.get()].push_back(std::move(behaviour));
            // A machine without a default state leaves the layer empty, and Advance passes over it
            // while it has no current state.
            if (machine.defaultState()) {
                layer.current = Start(machine.defaultState(), 0);
                QueueEnter(animator, layer, static_cast<int>(i), layer.current);
            }
        }
    }
    BindClips(animator);
}

// A clip change keeps the playing states and their times, because ClipOf looks clips up on every
// use. Only the set of written channels has to be worked out again.
void Animator::Runtime::BindClips(Animator& animator) {
    clipStamp = animator.controller_->clipStamp();
    writeSetDirty = true;
}

void Animator::Runtime::EnsureWriteSet(Animator& animator) {
    // Without a root the dirty mark stays set, so the next update tries again.
    if (!writeSetDirty || !animator.controller_ || !table.hasRoot()) return;
    writeSetDirty = false;
    writeSet.clear();
    for (const auto& clip : animator.controller_->animationClips())
        for (int channel : table.ChannelsOf(*clip))
            if (channel >= 0) writeSet.push_back(channel);
    // Several clips may animate the same channel. Channel lists {4, 2} and {2, -1} end up as {2,
    // 4}, the negative one having been skipped above.
    std::sort(writeSet.begin(), writeSet.end());
    writeSet.erase(std::unique(writeSet.begin(), writeSet.end()), writeSet.end());
}

// --- Animator

Animator::Animator() : runtime_(std::make_unique<Runtime>()) {
    // Creation registers the animator at once. `registered_` makes sure that it is removed only
    // once, by OnDestroyObject or the destructor, whichever comes first.
    Detail::AnimationSystem::Instance().Add(this);
    registered_ = true;
}

Animator::~Animator() {
    if (registered_) Detail::AnimationSystem::Instance().Remove(this);
}

// Destroying the object ends its updates and its behaviours here, without waiting for the
// destructor.
void Animator::OnDestroyObject() {
    if (registered_) {
        registered_ = false;
        Detail::AnimationSystem::Instance().Remove(this);
    }
    runtime_->Clear();
    Behaviour::OnDestroyObject();
}

// Standard CRC-32 of the name's bytes, so case matters. The empty name gives 0, and about half of
// all names give a negative int: "123456789" hashes to 0xCBF43926, which is -873187034.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) crc = crcTable[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// The one way in for readers and writers alike. It is const because queries use it too, yet it may
// rebuild the runtime; hence the cast.
Animator::Runtime& Animator::State() const {
    runtime_->EnsureBound(const_cast<Animator&>(*this));
    return *runtime_;
}

Detail::AnimationBindingTable& Animator::Bindings() const {
    Runtime& rt = State();
    if (!rt.table.hasRoot() && transform()) rt.table.Reset(transform());
    return rt.table;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    // Setting the same controller again does not restart anything.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    // EnsureBound compares only stamps, not controllers, so the old controller's data is dropped
    // explicitly. Binding right away makes parameters and default states available before the next
    // update.
    runtime_->Clear();
    runtime_->EnsureBound(*this);
}

bool Animator::isInitialized() const {
    const Runtime& rt = State();
    return rt.machines && !rt.layers.empty();
}

bool Animator::hasBoundPlayables() const { return Detail::PlayableGraphData::Drives(this); }

// Layer behaviours come first, then those of states. The second part walks the controller's lists
// rather than the map, whose order depends on addresses. The pointers are borrowed and hold only
// until the runtime is cleared.
std::vector<StateMachineBehaviour*> Animator::AllBehaviours() const {
    const Runtime& rt = State();
    std::vector<StateMachineBehaviour*> all;
    for (const auto& layer : rt.layers)
        for (const auto& behaviour : layer.behaviours) all.push_back(behaviour.get());
    if (rt.machines)
        for (const auto& layer : rt.machines->layers())
            for (const auto& state : layer->stateMachine().states())
                if (auto found = rt.stateBehaviours.find(state.get()); found != rt.stateBehaviours.end())
                    for (const auto& behaviour : found->second) all.push_back(behaviour.get());
    return all;
}

// --- layers

namespace {

// Without a controller the count is 0, so every index throws. Callers rely on this: once the check
// has passed, `machines` is not null.
void CheckLayer(int layerIndex, std::size_t count) {
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= count)
        throw ArgumentOutOfRangeException("layerIndex",
                                          "The animator has no layer " + std::to_string(layerIndex) + ".");
}

}  // namespace

int Animator::layerCount() const { return static_cast<int>(State().layers.size()); }

std::string Animator::GetLayerName(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.machines->layers()[static_cast<std::size_t>(layerIndex)]->name();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const Runtime& rt = State();
    if (!rt.machines) return -1;
    const auto& layers = rt.machines->layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->name() == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.layers[static_cast<std::size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    // A valid request for the base layer is ignored silently. For other layers the weight is
    // stored unclamped; Advance treats zero and below as switched off.
    if (layerIndex == 0) return;
    rt.layers[static_cast<std::size_t>(layerIndex)].weight = weight;
}

// --- parameters

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static, so that the returned reference stays valid when there is no controller.
    static const std::vector<AnimatorControllerParameter> none;
    const Runtime& rt = State();
    return rt.machines ? rt.machines->parameters() : none;
}

// Index of the parameter, or -1 after a warning, whereupon getters return zero or false and
// setters do nothing. It goes through State(), so callers may then use `runtime_->values`
// directly. `name` serves only the message; without it the hash is shown.
int Animator::ParameterIndex(int id, std::string_view name, bool (*kindFits)(AnimatorControllerParameterType)) const {
    const Runtime& rt = State();
    const std::string label = name.empty() ? "with hash " + std::to_string(id) : "'" + std::string(name) + "'";
    for (std::size_t i = 0; i < rt.parameterHashes.size(); ++i) {
        // The first parameter with this hash decides: if its type does not fit, the search ends
        // there.
        if (rt.parameterHashes[i] != id) continue;
        if (kindFits(rt.machines->parameters()[i].type)) return static_cast<int>(i);
        Debug::LogWarning("Animator parameter " + label + " is a " +
                              std::string(Enums::ToString(rt.machines->parameters()[i].type)) + ".",
                          this);
        return -1;
    }
    Debug::LogWarning("Animator parameter " + label + " does not exist.", this);
    return -1;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, FitsFloat);
    return i < 0 ? 0.0f : runtime_->values[static_cast<std::size_t>(i)].floatValue;
}
// Skips the hashing that the overload by name does on each call; `id` is a result of StringToHash.
float Animator::GetFloat(int id) const {
    const int i = ParameterIndex(id, {}, FitsFloat);
    return i < 0 ? 0.0f : runtime_->values[static_cast<std::size_t>(i)].floatValue;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterIndex(StringToHash(name), name, FitsFloat);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].floatValue = value;
}
void Animator::SetFloat(int id, float value) {
    const int i = ParameterIndex(id, {}, FitsFloat);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].floatValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, FitsInt);
    return i < 0 ? 0 : runtime_->values[static_cast<std::size_t>(i)].intValue;
}
int Animator::GetInteger(int id) const {
    const int i = ParameterIndex(id, {}, FitsInt);
    return i < 0 ? 0 : runtime_->values[static_cast<std::size_t>(i)].intValue;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(StringToHash(name), name, FitsInt);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].intValue = value;
}
void Animator::SetInteger(int id, int value) {
    const int i = ParameterIndex(id, {}, FitsInt);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].intValue = value;
}
// Also reads triggers: true means that the trigger is set and no transition has used it yet.
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, FitsBoolOrTrigger);
    return i >= 0 && runtime_->values[static_cast<std::size_t>(i)].boolValue;
}
bool Animator::GetBool(int id) const {
    const int i = ParameterIndex(id, {}, FitsBoolOrTrigger);
    return i >= 0 && runtime_->values[static_cast<std::size_t>(i)].boolValue;
}
// Stricter than GetBool: a trigger is refused with a warning and must be set through SetTrigger.
void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterIndex(StringToHash(name), name, FitsBool);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = value;
}
void Animator::SetBool(int id, bool value) {
    const int i = ParameterIndex(id, {}, FitsBool);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = value;
}
// Stays set across updates until a transition that names it is taken or ResetTrigger is called.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(StringToHash(name), name, FitsTrigger);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = true;
}
void Animator::SetTrigger(int id) {
    const int i = ParameterIndex(id, {}, FitsTrigger);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(StringToHash(name), name, FitsTrigger);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = false;
}
void Animator::ResetTrigger(int id) {
    const int i = ParameterIndex(id, {}, FitsTrigger);
    if (i >= 0) runtime_->values[static_cast<std::size_t>(i)].boolValue = false;
}

// --- playing states

namespace {

// The layer and state a request names, or {-1, null} after a warning.
std::pair<int, const AnimatorState*> FindTarget(const Animator& animator, const AnimatorController* machines, int hash,
                                                int layer) {
    if (machines) {
        const auto& layers = machines->layers();
        if (layer >= static_cast<int>(layers.size())) {
            Debug::LogWarning("Animator has no layer " + std::to_string(layer) + ".", &animator);
            return {-1, nullptr};
        }
        // A negative layer searches all layers from the first and takes the first match; otherwise
        // only the given layer is tried. With -1, a state found only on layer 2 gives {2, state}.
        for (std::size_t i = layer < 0 ? 0 : static_cast<std::size_t>(layer); i < layers.size(); ++i) {
            if (auto* state = layers[i]->stateMachine().FindState(hash)) return {static_cast<int>(i), state};
            if (layer >= 0) break;
        }
    }
    Debug::LogWarning("Animator state with hash " + std::to_string(hash) + " could not be found.", &animator);
    return {-1, nullptr};
}

}  // namespace

// Turns cycles into seconds: 0.25 in a state 2 seconds long becomes 0.5 s. An unset time is passed
// on as unset, since PlayInFixedTime treats it differently from 0.
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    Runtime& rt = State();
    auto [index, state] = FindTarget(*this, rt.machines, stateNameHash, layer);
    if (!state) return;
    const double time = IsUnset(normalizedTime) ? Unset : normalizedTime * rt.LengthOf(*this, state);
    PlayInFixedTime(stateNameHash, index, static_cast<float>(time));
}

// With an explicit time the state restarts even if it is already playing, with an exit and a new
// enter. Without one, a request for the current state outside a fade does nothing.
void Animator::PlayInFixedTime(int stateNameHash, int layer, float fixedTime) {
    Runtime& rt = State();
    auto [index, state] = FindTarget(*this, rt.machines, stateNameHash, layer);
    if (!state) return;
    LayerRuntime& l = rt.layers[static_cast<std::size_t>(index)];
    if (IsUnset(fixedTime)) {
        if (l.current.state == state && !l.next.state) return;
        if (l.next.state == state) {
            // Already fading in: finish the fade at once.
            rt.QueueExit(*this, l, index, l.current);
            // The same run goes on with its time and serial, so no second enter is queued.
            l.current = l.next;
            l.next = {};
            return;
        }
        fixedTime = 0;
    }
    // A fade in progress is dropped altogether: both of its states are left.
    rt.QueueExit(*this, l, index, l.current);
    rt.QueueExit(*this, l, index, l.next);
    l.next = {};
    l.current = rt.Start(state, fixedTime);
    rt.QueueEnter(*this, l, index, l.current);
}

void Animator::CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    Runtime& rt = State();
    auto [index, state] = FindTarget(*this, rt.machines, stateNameHash, layer);
    if (!state) return;
    const float offset = IsUnset(normalizedTimeOffset) ? 0.0f : normalizedTimeOffset;
    const float offsetSeconds = static_cast<float>(offset * rt.LengthOf(*this, state));
    // Written as a negation so that NaN, like zero and below, also means an immediate switch.
    if (!(normalizedTransitionDuration > 0)) {
        PlayInFixedTime(stateNameHash, index, offsetSeconds);
        return;
    }
    LayerRuntime& l = rt.layers[static_cast<std::size_t>(index)];
    // Cycles of the state being left, which is chosen below; measure after choosing.
    CrossFadeInFixedTime(stateNameHash, 1, index, offsetSeconds);
    // The 1 passed above is only a placeholder that counts as a positive duration; the real one
    // replaces it here. A duration of 0.25 while leaving a state 2 seconds long makes a fade of
    // 0.5 s of that state's own time.
    l.fadeFixed = false;
    l.fadeDuration = normalizedTransitionDuration * rt.LengthOf(*this, l.current.state);
    l.fadeDurationAsGiven = normalizedTransitionDuration;
}

// Duration and offset are in seconds. The state being left stays `current` until the fade is over;
// a duration that is not positive becomes a plain play.
void Animator::CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Runtime& rt = State();
    auto [index, state] = FindTarget(*this, rt.machines, stateNameHash, layer);
    if (!state) return;
    const float offset = IsUnset(fixedTimeOffset) ? 0.0f : fixedTimeOffset;
    if (!(fixedTransitionDuration > 0)) {
        PlayInFixedTime(stateNameHash, index, offset);
        return;
    }
    LayerRuntime& l = rt.layers[static_cast<std::size_t>(index)];
    if (l.next.state) {
        // A fade in progress: the side that weighs more becomes the one being left.
        if (rt.FadeWeight(l) >= 0.5f) {
            rt.QueueExit(*this, l, index, l.current);
            l.current = l.next;
        } else {
            rt.QueueExit(*this, l, index, l.next);
        }
        l.next = {};
    }
    // The target may be the current state itself; the two runs then have separate times and
    // serials.
    l.next = rt.Start(state, offset);
    l.fadeFixed = true;
    l.fadeElapsed = 0;
    l.fadeDuration = fixedTransitionDuration;
    l.fadeDurationAsGiven = fixedTransitionDuration;
    rt.QueueEnter(*this, l, index, l.next);
}

// --- queries

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.Info(*this, rt.layers[static_cast<std::size_t>(layerIndex)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.Info(*this, rt.layers[static_cast<std::size_t>(layerIndex)].next);
}

bool Animator::IsInTransition(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.layers[static_cast<std::size_t>(layerIndex)].next.state != nullptr;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    const LayerRuntime& l = rt.layers[static_cast<std::size_t>(layerIndex)];
    if (!l.next.state) return {};
    // The duration is in seconds or in cycles, as the last argument tells.
    return AnimatorTransitionInfo(rt.FadeWeight(l), l.fadeDurationAsGiven, l.fadeFixed);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    auto clip = rt.ClipOf(*this, rt.layers[static_cast<std::size_t>(layerIndex)].current.state);
    if (!clip) return {};
    // The weight is 1 even during a fade; the fade's share comes from GetAnimatorTransitionInfo.
    return {AnimatorClipInfo(std::move(clip), 1.0f)};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    auto clip = rt.ClipOf(*this, rt.layers[static_cast<std::size_t>(layerIndex)].next.state);
    if (!clip) return {};
    return {AnimatorClipInfo(std::move(clip), 1.0f)};
}

bool Animator::HasState(int layerIndex, int stateId) const {
    const Runtime& rt = State();
    CheckLayer(layerIndex, rt.layers.size());
    return rt.machines->layers()[static_cast<std::size_t>(layerIndex)]->stateMachine().FindState(stateId) != nullptr;
}

// --- updating

void Animator::Update(float deltaTime) {
    // A manual step asks only whether the object is active in the hierarchy, not whether the
    // animator is switched on. FrameUpdate makes neither check.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Advance(deltaTime, true);
}

void Animator::FrameUpdate(double deltaTime) { Advance(deltaTime, true); }

void Animator::Rebind() {
    // Uses the runtime directly, since State() could rebuild it just before it is cleared anyway.
    Runtime& rt = *runtime_;
    // Defaults are put back while the table still has its present bindings, so this comes before
    // Reset. Afterwards parameters, weights and states begin again from the controller's defaults.
    rt.table.RestoreDefaults();
    rt.Clear();
    rt.table.Reset(transform());
    rt.EnsureBound(*this);
}

// One step of all layers. With `writePose` false, time, transitions, notices and events still run,
// but nothing is written to the hierarchy.
void Animator::Advance(double deltaTime, bool writePose) {
    Runtime& rt = State();
    if (!rt.machines || rt.layers.empty()) return;
    const AnimatorController* machines = rt.machines;
    // Remembered so that the notice loop can tell when a callback has replaced or rebuilt what the
    // notices refer to.
    const std::uint64_t structure = rt.structureStamp;
    std::vector<Notice> notices;
    std::vector<AnimationEvent> events;
    // May be negative, in which case states run backwards.
    const double scaled = deltaTime * speed_;

    auto advanceState = [&](PlayingState& playing) {
        const double delta = scaled * playing.state->speed();
        // Events and exit times are judged over the span from `previous` to `time`, so one that
        // falls between two updates is not missed.
        playing.previous = playing.time;
        playing.time += delta;
        if (auto clip = rt.ClipOf(*this, playing.state))
            Detail::CollectEvents(*clip, playing.previous, playing.time, playing.fresh, events);
        // Must be copied before `fresh` is cleared: exitTimeReached needs it later in the same
        // step.
        playing.includesPrevious = playing.fresh;
        playing.fresh = false;
    };

    // Looks the parameter up by hash. One the controller does not have, or a mode that does not
    // suit its type, makes the condition false, so the transition cannot be taken.
    auto conditionHolds = [&](const AnimatorCondition& condition) {
        const int hash = StringToHash(condition.parameter);
        for (std::size_t i = 0; i < rt.parameterHashes.size(); ++i) {
            if (rt.parameterHashes[i] != hash) continue;
            const ParameterValue& v = rt.values[i];
            switch (machines->parameters()[i].type) {
                case AnimatorControllerParameterType::Float:
                    if (condition.mode == AnimatorConditionMode::Greater) return v.floatValue > condition.threshold;
                    if (condition.mode == AnimatorConditionMode::Less) return v.floatValue < condition.threshold;
                    return false;
                case AnimatorControllerParameterType::Int:
                    switch (condition.mode) {
                        case AnimatorConditionMode::Greater: return v.intValue > condition.threshold;
                        case AnimatorConditionMode::Less: return v.intValue < condition.threshold;
                        case AnimatorConditionMode::Equals: return v.intValue == condition.threshold;
                        case AnimatorConditionMode::NotEqual: return v.intValue != condition.threshold;
                        default: return false;
                    }
                case AnimatorControllerParameterType::Bool:
                case AnimatorControllerParameterType::Trigger:
                    if (condition.mode == AnimatorConditionMode::If) return v.boolValue;
                    if (condition.mode == AnimatorConditionMode::IfNot) return !v.boolValue;
                    return false;
            }
        }
        return false;
    };

    auto exitTimeReached = [&](const AnimatorStateTransition& t, const PlayingState& playing) {
        const double length = rt.LengthOf(*this, playing.state);
        const double now = playing.time / length;
        const double before = playing.previous / length;
        const double exit = t.exitTime();
        auto clip = rt.ClipOf(*this, playing.state);
        // With exit time 0.75, a step from 0.7 to 0.8 gives crossing 0.75, which is past 0.7, so
        // it counts. The next step, 0.8 to 0.9, finds the same crossing behind it and does not.
        // The next chance is at 1.75, so any conditions must hold on the very step that crosses.
        if (exit < 1 && clip && clip->isLooping()) {
            // Once per cycle, when the fraction passes the exit time.
            const double crossing = std::floor(now - exit) + exit;
            // Before the first crossing the value is negative: at 0.3 it is floor(-0.45) + 0.75 =
            // -0.25. The equality case lets a run that starts exactly at the exit time count.
            return crossing >= 0 && crossing <= now &&
                   (crossing > before || (playing.includesPrevious && crossing == before));
        }
        // Stays true once passed, so conditions may come true later. An exit time of 1 or more in
        // a looping state is measured this way too, over the total of cycles.
        return now >= exit;
    };

    auto holds = [&](const AnimatorStateTransition& t, const PlayingState& playing) {
        // all_of is true for an empty list, so without this line a transition with neither exit
        // time nor conditions would fire at once.
        if (!t.hasExitTime() && t.conditions().empty()) return false;
        if (t.hasExitTime() && !exitTimeReached(t, playing)) return false;
        return std::all_of(t.conditions().begin(), t.conditions().end(), conditionHolds);
    };

    auto take = [&](int layerIndex, LayerRuntime& l, const AnimatorStateTransition& t) {
        // Triggers are used up only when a transition is taken, not when it is tested. Layers are
        // handled in order, so a later layer already sees the trigger cleared in this same step.
        for (const auto& condition : t.conditions()) {
            const int hash = StringToHash(condition.parameter);
            for (std::size_t i = 0; i < rt.parameterHashes.size(); ++i)
                if (rt.parameterHashes[i] == hash &&
                    machines->parameters()[i].type == AnimatorControllerParameterType::Trigger)
                    rt.values[i].boolValue = false;
        }
        // An exit transition leads back to the default state of the layer's own machine.
        const AnimatorState* destination =
            t.isExit() ? machines->layers()[static_cast<std::size_t>(layerIndex)]->stateMachine().defaultState()
                       : t.destinationState();
        if (!destination) return;
        // The offset counts cycles of the destination, while a duration that is not fixed counts
        // cycles of the state being left.
        PlayingState incoming = rt.Start(destination, t.offset() * rt.LengthOf(*this, destination));
        const double duration =
            t.hasFixedDuration() ? t.duration() : t.duration() * rt.LengthOf(*this, l.current.state);
        // Immediate switch: exit is queued before enter. The new state has not advanced yet, so
        // this step's pose shows it at its offset.
        if (!(duration > 0)) {
            notices.push_back(
                Notice{NoticeKind::Exit, layerIndex, l.current.state, l.current.serial, rt.Info(*this, l.current)});
            l.current = incoming;
            notices.push_back(
                Notice{NoticeKind::Enter, layerIndex, l.current.state, l.current.serial, rt.Info(*this, l.current)});
            return;
        }
        // The fade starts at weight 0, so this step's pose is still that of the state being left.
        l.next = incoming;
        l.fadeFixed = t.hasFixedDuration();
        l.fadeElapsed = 0;
        l.fadeDuration = duration;
        l.fadeDurationAsGiven = t.duration();
        notices.push_back(Notice{NoticeKind::Enter, layerIndex, l.next.state, l.next.serial, rt.Info(*this, l.next)});
    };

    for (std::size_t i = 0; i < rt.layers.size(); ++i) {
        LayerRuntime& l = rt.layers[i];
        const int layerIndex = static_cast<int>(i);
        // Notices from Play and CrossFade go first, so a state's enter is heard before its first
        // update.
        for (auto& notice : l.pending) notices.push_back(std::move(notice));
        l.pending.clear();
        if (!l.current.state) continue;

        advanceState(l.current);
        if (l.next.state) {
            advanceState(l.next);
            // Absolute values let a fade finish during backward play too. For a step of 0.1 s and
            // a leaving state of speed 2, a fixed fade moves on by 0.1 and any other by 0.2.
            l.fadeElapsed += l.fadeFixed ? std::fabs(scaled) : std::fabs(scaled * l.current.state->speed());
            if (l.fadeElapsed >= l.fadeDuration) {
                notices.push_back(
                    Notice{NoticeKind::Exit, layerIndex, l.current.state, l.current.serial, rt.Info(*this, l.current)});
                // The incoming state carries on from the time it reached during the fade.
                l.current = l.next;
                l.next = {};
            }
        }
        // No transition is considered during a fade, though one may follow in the very step that
        // ends it. At most one is taken per layer and step.
        if (!l.next.state) {
            const AnimatorStateMachine& machine = machines->layers()[i]->stateMachine();
            const AnimatorStateTransition* chosen = nullptr;
            // Transitions from any state come before the state's own; within each list the first
            // that holds wins.
            for (const auto& t : machine.anyStateTransitions()) {
                // Otherwise a condition that stays true would restart the state again and again.
                if (!t->canTransitionToSelf() && t->destinationState() == l.current.state) continue;
                if (holds(*t, l.current)) {
                    chosen = t.get();
                    break;
                }
            }
            if (!chosen)
                for (const auto& t : l.current.state->transitions())
                    if (holds(*t, l.current)) {
                        chosen = t.get();
                        break;
                    }
            if (chosen) take(layerIndex, l, *chosen);
        }
        // Queued after the transition, so a newly entered state gets enter and update in the same
        // step, while a state left by an immediate switch gets no update.
        notices.push_back(
            Notice{NoticeKind::Update, layerIndex, l.current.state, l.current.serial, rt.Info(*this, l.current)});
        if (l.next.state)
            notices.push_back(
                Notice{NoticeKind::Update, layerIndex, l.next.state, l.next.serial, rt.Info(*this, l.next)});
    }

    // While a playable graph drives this animator, states and events go on as usual, but the pose
    // is not written from here.
    if (writePose && !hasBoundPlayables()) {
        rt.EnsureWriteSet(*this);
        Detail::AnimationBindingTable& table = rt.table;
        // `reference` samples the clip at time 0 instead of the current time; additive layers need
        // that pose as their base. A state without a clip gives a cleared pose.
        auto samplePlaying = [&](const PlayingState& playing, bool reference, Detail::AnimationPose& pose) {
            pose.Clear(table.channelCount());
            if (auto clip = rt.ClipOf(*this, playing.state))
                Detail::SampleClip(*clip, table, reference ? 0.0f : Detail::ClipTime(*clip, playing.time), pose);
        };
        auto layerPose = [&](const LayerRuntime& l, bool reference, Detail::AnimationPose& out) {
            samplePlaying(l.current, reference, out);
            if (!l.next.state) return;
            Detail::AnimationPose incoming;
            samplePlaying(l.next, reference, incoming);
            // A copy, because `out` is both an input of the mix and its target.
            const Detail::AnimationPose leaving = out;
            const float w = rt.FadeWeight(l);
            Detail::MixPoses({{&leaving, 1 - w}, {&incoming, w}}, table.defaults(), out);
        };
        std::vector<Detail::AnimationPose> poses(rt.layers.size());
        std::vector<Detail::AnimationPose> references(rt.layers.size());
        for (std::size_t i = 0; i < rt.layers.size(); ++i) {
            const LayerRuntime& l = rt.layers[i];
            if (!l.current.state || (i > 0 && l.weight <= 0)) continue;
            layerPose(l, false, poses[i]);
            // Layer 0 is treated as overriding even if marked additive, since nothing lies beneath
            // it.
            if (i > 0 && machines->layers()[i]->blendingMode() == AnimatorLayerBlendingMode::Additive)
                layerPose(l, true, references[i]);
        }
        // Read after the sampling above, so that channels the table may have gained meanwhile are
        // counted.
        const std::size_t count = table.channelCount();
        Detail::AnimationPose result;
        result.Clear(count);
        // Bottom to top: each layer is applied to the result of those before it, so the order
        // matters.
        for (std::size_t i = 0; i < rt.layers.size(); ++i) {
            const LayerRuntime& l = rt.layers[i];
            if (!l.current.state || (i > 0 && l.weight <= 0)) continue;
            if (i > 0 && machines->layers()[i]->blendingMode() == AnimatorLayerBlendingMode::Additive)
                Detail::AddPose(result, poses[i], references[i], l.weight, table.defaults());
            else
                Detail::OverridePose(result, poses[i], i == 0 ? 1.0f : l.weight, table.defaults());
        }
        // Channels that no playing state animates go back to their defaults. If clip A moves
        // channel 3 and clip B only channel 5, channel 3 would otherwise stay where A left it once
        // B plays.
        for (int channel : rt.writeSet) {
            const auto c = static_cast<std::size_t>(channel);
            if (c >= count || result.animated[c]) continue;
            result.values[c] = table.defaultValue(c);
            result.animated[c] = 1;
        }
        table.Write(result.values, result.animated);
    }

    // Hooks and events last: they may play other states, which then take effect next update.
    for (const Notice& notice : notices) {
        // Checked before every notice, because a hook may have destroyed the animator or changed
        // its controller. The layer index and state pointer would then be stale, so the remaining
        // notices are dropped, and the events with them.
        if (!IsAlive() || !gameObject() || rt.machines != machines || rt.structureStamp != structure) return;
        // Copied, so that the list and its behaviours stay in memory even if a hook clears the
        // runtime in the middle of the loop. The layer's own behaviours are called before the
        // state's.
        std::vector<std::shared_ptr<StateMachineBehaviour>> listeners =
            rt.layers[static_cast<std::size_t>(notice.layer)].behaviours;
        if (auto found = rt.stateBehaviours.find(notice.state); found != rt.stateBehaviours.end())
            listeners.insert(listeners.end(), found->second.begin(), found->second.end());
        for (const auto& listener : listeners) {
            // An earlier listener may have destroyed this one.
            if (!listener->IsAlive()) continue;
            try {
                switch (notice.kind) {
                    case NoticeKind::Enter: listener->OnStateEnter(*this, notice.info, notice.layer); break;
                    case NoticeKind::Update: listener->OnStateUpdate(*this, notice.info, notice.layer); break;
                    case NoticeKind::Exit: listener->OnStateExit(*this, notice.info, notice.layer); break;
                }
            } catch (...) {
                // A hook that throws is logged and does not keep the remaining listeners from
                // being called.
                Debug::LogException(std::current_exception(), this);
            }
        }
    }
    for (const AnimationEvent& event : events) {
        // Fetched again for each event, because a handler may destroy the object. Events hold no
        // reference to layers or states, so a change of controller by a handler does not stop the
        // rest.
        GameObject* node = gameObject();
        if (!IsAlive() || !node) return;
        if (!AnimationEventTarget::Deliver(*node, event))
            Debug::LogError("Animation event '" + event.functionName + "' has no handler on '" + node->name() + "'.",
                            this);
    }
}

}  // namespace Engine
