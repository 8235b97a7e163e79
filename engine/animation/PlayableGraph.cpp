/*
 * Stores animation graphs as vectors of nodes and outputs that refer to each other by index, and
 * turns them into poses on animators. A registry owns the graphs; node and output handles hold a
 * weak pointer, an index and a generation that must still match. An evaluation first moves the
 * node times from each output's source down through its inputs, then blends poses from the clips
 * up, writes them to the target's bindings and delivers the events last. A link is kept on both
 * sides, as the input's source and the source node's parent, so both must change together.
 */
#include "engine/animation/PlayableGraph.h"

#include <algorithm>

#include "engine/animation/AnimationBindingTable.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipPlayable.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/AnimationLayerMixerPlayable.h"
#include "engine/animation/AnimationMixerPlayable.h"
#include "engine/animation/AnimationPlayableOutput.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PlayableGraphData.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace Detail {
namespace {

// Leaked on purpose: handles may be used while statics are torn down.
std::vector<std::shared_ptr<PlayableGraphData>>& Graphs() {
    // These are the lasting strong references. Data() on a handle returns a plain reference after
    // its own lock has ended, which holds good because the graph stays listed here until Destroy.
    static auto* graphs = new std::vector<std::shared_ptr<PlayableGraphData>>;
    return *graphs;
}

[[noreturn]] void ThrowInvalidPlayable() { throw InvalidOperationException("The playable is invalid."); }

}  // namespace

std::shared_ptr<PlayableGraphData> PlayableGraphData::Create(std::string name) {
    ENGINE_ASSERT_MAIN_THREAD("PlayableGraph");
    AnimationSystem::Instance();
    auto data = std::make_shared<PlayableGraphData>();
    data->name = std::move(name);
    Graphs().push_back(data);
    return data;
}

// An output counts even if its graph is stopped or it has no source: only the target is compared.
bool PlayableGraphData::Drives(const Animator* animator) {
    for (const auto& graph : Graphs())
        for (const auto& output : graph->outputs)
            if (output.alive && output.target.Get() == animator) return true;
    return false;
}

void PlayableGraphData::UpdateAll(double gameDelta, double unscaledDelta) {
    // Event handlers may create or destroy graphs while this runs. The copy keeps the loop and the
    // graph being evaluated valid; a graph made meanwhile waits for the next call.
    const auto snapshot = Graphs();
    for (const auto& graph : snapshot) {
        // Tested at each graph's own turn, so one destroyed or stopped by an earlier graph's
        // handler is skipped.
        if (!graph->alive || !graph->playing || graph->mode == DirectorUpdateMode::Manual) continue;
        try {
            graph->Evaluate(graph->mode == DirectorUpdateMode::UnscaledGameTime ? unscaledDelta : gameDelta);
        } catch (...) {
            // An exception from one graph is logged here so that the graphs after it still update.
            // The node times of the failed one have already moved, as Advance runs before any
            // handler.
            Debug::LogException(std::current_exception());
        }
    }
}

void PlayableGraphData::DestroyAll() {
    const auto snapshot = Graphs();
    for (const auto& graph : snapshot) graph->Destroy();
}

// The caller must hold a shared_ptr to this graph: the erase at the end may drop the registry's
// reference, which can be the last one. A second call does nothing.
void PlayableGraphData::Destroy() {
    if (!alive) return;
    // Cleared before the containers, so IsNode fails for every handle and the output loop in
    // Process ends when a handler destroys the graph.
    alive = false;
    playing = false;
    nodes.clear();
    freeNodes.clear();
    outputs.clear();
    std::erase_if(Graphs(), [this](const std::shared_ptr<PlayableGraphData>& g) { return g.get() == this; });
}

// May grow `nodes`, so a PlayableNode reference taken before the call must not be used after it.
// Indices stay valid.
Playable PlayableGraphData::AddNode(PlayableKind kind, int inputCount, std::shared_ptr<AnimationClip> clip) {
    if (inputCount < 0) throw ArgumentOutOfRangeException("inputCount", "An input count cannot be negative.");
    int index;
    if (!freeNodes.empty()) {
        index = freeNodes.back();
        freeNodes.pop_back();
    } else {
        index = static_cast<int>(nodes.size());
        nodes.emplace_back();
    }
    PlayableNode& node = nodes[static_cast<std::size_t>(index)];
    // A reused slot gets a number its old handles do not carry. If the slot last held generation
    // 3, the new node is 4, and a handle with 3 fails IsNode.
    const std::uint32_t generation = node.generation + 1;
    node = PlayableNode();
    node.alive = true;
    node.generation = generation;
    node.kind = kind;
    node.inputs.resize(static_cast<std::size_t>(inputCount));
    // Must come before the move below, which empties `clip`.
    if (clip) node.duration = clip->length();
    node.clip = std::move(clip);
    return Handle(index);
}

bool PlayableGraphData::IsNode(int index, std::uint32_t generation) const {
    return alive && index >= 0 && static_cast<std::size_t>(index) < nodes.size() &&
           nodes[static_cast<std::size_t>(index)].alive &&
           nodes[static_cast<std::size_t>(index)].generation == generation;
}

// Turns a link into a handle; -1, the mark of an empty input or a missing parent, becomes the null
// playable.
Playable PlayableGraphData::Handle(int index) {
    if (index < 0) return Playable();
    return Playable(weak_from_this(), index, nodes[static_cast<std::size_t>(index)].generation);
}

PlayableGraphData& PlayableGraphData::Of(const PlayableGraph& graph) { return graph.Data(); }

// Throws for an invalid playable, through Playable::Data.
int PlayableGraphData::IndexOf(const Playable& playable) {
    int index;
    playable.Data(index);
    return index;
}

// Checks everything before it changes anything, so a refused connection leaves the graph as it
// was. Both indices must be those of live nodes; the public Connect has made sure of that.
bool PlayableGraphData::Connect(int source, int destination, int inputPort) {
    PlayableNode& to = nodes[static_cast<std::size_t>(destination)];
    if (inputPort < 0 || static_cast<std::size_t>(inputPort) >= to.inputs.size()) {
        Debug::LogError("Cannot connect: the playable has no input " + std::to_string(inputPort) + ".");
        return false;
    }
    if (to.inputs[static_cast<std::size_t>(inputPort)].source >= 0) {
        Debug::LogError("Cannot connect: input " + std::to_string(inputPort) + " is already connected.");
        return false;
    }
    // With one parent per node the links form trees, which lets the cycle test below follow a
    // single chain upwards.
    if (nodes[static_cast<std::size_t>(source)].parent >= 0) {
        Debug::LogError("Cannot connect: the source playable already feeds another one.");
        return false;
    }
    // Walks from the destination to its root. If A has input B, connecting A into B visits B, then
    // A, which is the source, and is refused. Starting at the destination itself also refuses a
    // node as its own input. A cycle would make EvaluateNode recurse without end.
    for (int at = destination; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        if (at == source) {
            Debug::LogError("Cannot connect: the connection would make a cycle.");
            return false;
        }
    to.inputs[static_cast<std::size_t>(inputPort)].source = source;
    nodes[static_cast<std::size_t>(source)].parent = destination;
    return true;
}

// An input out of range or already empty is ignored. The input's weight and additive flag stay for
// the next source.
void PlayableGraphData::Disconnect(int destination, int inputPort) {
    PlayableNode& to = nodes[static_cast<std::size_t>(destination)];
    if (inputPort < 0 || static_cast<std::size_t>(inputPort) >= to.inputs.size()) return;
    int& source = to.inputs[static_cast<std::size_t>(inputPort)].source;
    // The old source must lose its parent too, or Connect would keep refusing it as already in
    // use.
    if (source >= 0) nodes[static_cast<std::size_t>(source)].parent = -1;
    source = -1;
}

// Removes every index that points to this node, from its parent, its inputs and the outputs. The
// slot will be reused, and a link left behind would then lead to an unrelated node.
void PlayableGraphData::DestroyNode(int index) {
    PlayableNode& node = nodes[static_cast<std::size_t>(index)];
    if (node.parent >= 0)
        for (auto& input : nodes[static_cast<std::size_t>(node.parent)].inputs)
            if (input.source == index) input.source = -1;
    for (const auto& input : node.inputs)
        if (input.source >= 0) nodes[static_cast<std::size_t>(input.source)].parent = -1;
    for (auto& output : outputs)
        if (output.source == index) output.source = -1;
    // The generation outlives the reset, so that AddNode can count on from it.
    const std::uint32_t generation = node.generation;
    node = PlayableNode();
    node.generation = generation;
    freeNodes.push_back(index);
}

// Times move first, so the pose shows the new time and the events belong to the step just made.
void PlayableGraphData::Evaluate(double deltaTime) {
    Advance(deltaTime);
    Process();
}

void PlayableGraphData::Advance(double deltaTime) {
    // Nodes that this pass does not reach, being paused, below a paused one or unconnected, must
    // not deliver the events of an earlier step again.
    for (auto& node : nodes) node.stepped = false;
    // A node may be the source of several outputs, or of an output and an input at once. The marks
    // let it advance once per pass, by the delta of the first path that reaches it.
    std::vector<std::uint8_t> visited(nodes.size(), 0);
    for (const auto& output : outputs)
        if (output.alive && output.source >= 0) AdvanceNode(output.source, deltaTime, visited);
}

void PlayableGraphData::AdvanceNode(int index, double delta, std::vector<std::uint8_t>& visited) {
    if (visited[static_cast<std::size_t>(index)]) return;
    visited[static_cast<std::size_t>(index)] = 1;
    PlayableNode& node = nodes[static_cast<std::size_t>(index)];
    // Returning here holds the whole branch below. It also leaves `jumped` set, so a time set
    // during a pause still counts as a jump when the node plays again.
    if (!node.alive || node.state == PlayState::Paused) return;
    // Speeds multiply down the tree: a delta of 0.5 at speed 2 gives a step of 1, and an input
    // with speed 0.5 then moves by 0.5.
    const double step = delta * node.speed;
    node.stepFrom = node.time;
    node.time += step;
    node.stepTo = node.time;
    // After a jump the start belongs to the step as well, because no earlier step ended there.
    node.stepIncludesStart = node.jumped;
    node.stepped = true;
    node.jumped = false;
    // The weight is not looked at, so an input faded to 0 keeps its time running.
    for (const auto& input : node.inputs)
        if (input.source >= 0) AdvanceNode(input.source, step, visited);
}

void PlayableGraphData::Process() {
    // By index: event handlers may add or destroy outputs, nodes or the graph.
    for (std::size_t o = 0; o < outputs.size() && alive; ++o) {
        // A copy, since a handler that adds an output may move the vector's storage.
        const PlayableOutputSlot output = outputs[o];
        Animator* animator = output.target.Get();
        if (!output.alive || !animator || output.source < 0) continue;
        GameObject* target = animator->gameObject();
        // Advance has already run, so the times of a graph on an inactive object still move. The
        // events of such a step are not collected and do not come later.
        if (!target || !target->activeInHierarchy()) continue;
        AnimationBindingTable& table = animator->Bindings();
        // Events are gathered during the evaluation and delivered after the pose is written.
        // Handlers thus see the new pose, and cannot change the nodes while EvaluateNode walks
        // them.
        std::vector<AnimationEvent> events;
        AnimationPose pose;
        EvaluateNode(output.source, 1.0, false, table, output.deliverEvents ? &events : nullptr, pose);
        // Evaluating may have bound new channels. Those the pose has no entry for are filled in as
        // not animated, so both arrays match the table.
        pose.values.resize(table.channelCount(), 0.0f);
        pose.animated.resize(table.channelCount(), 0);
        table.Write(pose.values, pose.animated);
        if (!output.deliverEvents) continue;
        // A handler may destroy the target object, so it is looked up again before each event;
        // once it is gone the remaining events are dropped. If only the graph is destroyed, the
        // events already gathered for this output are still delivered.
        const ObjectRef<GameObject> receiver(target);
        for (const AnimationEvent& event : events) {
            GameObject* node = receiver.Get();
            if (!node) break;
            if (!AnimationEventTarget::Deliver(*node, event))
                Debug::LogError(
                    "Animation event '" + event.functionName + "' has no handler on '" + node->name() + "'.", animator);
        }
    }
}

// Builds the pose of one node recursively. `weight` is the product of the input weights on the way
// down and only decides whether a clip's events count: 0.5 above 0.5 arrives as 0.25. With
// `reference` set, every clip below is sampled at time 0 instead of its own time, which gives the
// base that additive layers are measured from, and no events are gathered.
void PlayableGraphData::EvaluateNode(int index, double weight, bool reference, AnimationBindingTable& table,
                                     std::vector<AnimationEvent>* events, AnimationPose& out) {
    const PlayableNode& node = nodes[static_cast<std::size_t>(index)];
    if (node.kind == PlayableKind::Clip) {
        out.Clear(table.channelCount());
        if (!node.clip) return;
        SampleClip(*node.clip, table, reference ? 0.0f : ClipTime(*node.clip, node.time), out);
        // `stepped` is false for a paused clip: it still gives its pose, but no events.
        if (events && !reference && weight > 0 && node.stepped)
            CollectEvents(*node.clip, node.stepFrom, node.stepTo, node.stepIncludesStart, *events);
        return;
    }
    // Inputs first: they may bind channels the result must have room for.
    const std::vector<PlayableInput> inputs = node.inputs;
    const PlayableKind kind = node.kind;
    std::vector<AnimationPose> poses(inputs.size());
    std::vector<AnimationPose> references(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Poses and references stay empty for the inputs skipped here, so the blending loops below
        // must repeat the same test.
        if (inputs[i].source < 0 || inputs[i].weight <= 0) continue;
        EvaluateNode(inputs[i].source, weight * inputs[i].weight, reference, table, events, poses[i]);
        // Evaluates the same input a second time for its base pose. The first layer needs none, as
        // there is nothing below it to add to.
        if (kind == PlayableKind::LayerMixer && i > 0 && inputs[i].additive)
            EvaluateNode(inputs[i].source, 0, true, table, events, references[i]);
    }
    if (kind == PlayableKind::Mixer) {
        // Holds pointers into `poses`, which must not be resized until MixPoses has returned. Each
        // entry carries the input's own weight, not the product passed down.
        std::vector<WeightedPose> weighted;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i].source >= 0 && inputs[i].weight > 0) weighted.push_back({&poses[i], inputs[i].weight});
        MixPoses(weighted, table.defaults(), out);
        return;
    }
    // Cleared only now, when the inputs have bound their channels and the count is final for this
    // node.
    out.Clear(table.channelCount());
    // The order of the inputs matters: each layer is applied to the result of those before it.
    // Input 0 goes through OverridePose even if it is marked additive.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].source < 0 || inputs[i].weight <= 0) continue;
        if (i > 0 && inputs[i].additive)
            AddPose(out, poses[i], references[i], inputs[i].weight, table.defaults());
        else
            OverridePose(out, poses[i], inputs[i].weight, table.defaults());
    }
}

}  // namespace Detail

// --- PlayableGraph

PlayableGraph PlayableGraph::Create(std::string name) {
    return PlayableGraph(Detail::PlayableGraphData::Create(std::move(name)));
}

// Throws once the graph is destroyed, even while something still holds the data. The reference
// must not be kept past a Destroy.
Detail::PlayableGraphData& PlayableGraph::Data() const {
    auto data = data_.lock();
    if (!data || !data->alive) throw InvalidOperationException("The playable graph is invalid.");
    return *data;
}

bool PlayableGraph::IsValid() const {
    auto data = data_.lock();
    return data && data->alive;
}

void PlayableGraph::Destroy() {
    // The local shared_ptr keeps the data alive while Destroy takes it out of the registry.
    if (auto data = data_.lock()) data->Destroy();
}

const std::string& PlayableGraph::GetEditorName() const { return Data().name; }

void PlayableGraph::Play() { Data().playing = true; }

void PlayableGraph::Stop() { Data().playing = false; }

// IsValid is asked first, so a destroyed graph reads as not playing instead of throwing.
bool PlayableGraph::IsPlaying() const { return IsValid() && Data().playing; }

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const { return Data().mode; }

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) { Data().mode = mode; }

void PlayableGraph::Evaluate(float deltaTime) {
    // Holds its own reference for the whole call, since an event handler may destroy the graph
    // during Process. Neither `playing` nor the update mode is consulted, so a stopped or manual
    // graph can be stepped this way.
    auto data = data_.lock();
    if (!data || !data->alive) throw InvalidOperationException("The playable graph is invalid.");
    data->Evaluate(deltaTime);
}

int PlayableGraph::GetPlayableCount() const {
    const auto& nodes = Data().nodes;
    // Slots of destroyed nodes stay in the vector for reuse, so its size is not the count.
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.alive; }));
}

int PlayableGraph::GetOutputCount() const {
    const auto& outputs = Data().outputs;
    return static_cast<int>(std::count_if(outputs.begin(), outputs.end(), [](const auto& o) { return o.alive; }));
}

bool PlayableGraph::Connect(const Playable& source, int sourceOutputPort, const Playable& destination,
                            int destinationInputPort) {
    Detail::PlayableGraphData& data = Data();
    // The validity tests must stand first, because GetGraph throws for an invalid playable. Here
    // that is logged and gives false; only an invalid graph throws.
    if (!source.IsValid() || !destination.IsValid() || source.GetGraph() != *this || destination.GetGraph() != *this) {
        Debug::LogError("Cannot connect playables that are invalid or of another graph.");
        return false;
    }
    if (sourceOutputPort != 0) {
        Debug::LogError("Cannot connect: a playable has one output.");
        return false;
    }
    return data.Connect(source.index_, destination.index_, destinationInputPort);
}

void PlayableGraph::Disconnect(const Playable& destination, int inputPort) {
    int index;
    Detail::PlayableGraphData& data = destination.Data(index);
    data.Disconnect(index, inputPort);
}

void PlayableGraph::DestroyPlayable(const Playable& playable) {
    if (!playable.IsValid()) return;
    int index;
    Detail::PlayableGraphData& data = playable.Data(index);
    data.DestroyNode(index);
}

// --- Playable

Detail::PlayableGraphData& Playable::Data(int& index) const {
    // The generation test catches a handle whose slot now holds another node, which the index
    // alone would accept.
    auto data = graph_.lock();
    if (!data || !data->IsNode(index_, generation_)) Detail::ThrowInvalidPlayable();
    index = index_;
    return *data;
}

bool Playable::IsValid() const {
    auto data = graph_.lock();
    return data && data->IsNode(index_, generation_);
}

PlayableGraph Playable::GetGraph() const {
    int index;
    Data(index);
    return PlayableGraph(graph_);
}

void Playable::Destroy() {
    if (!IsValid()) return;
    int index;
    Data(index).DestroyNode(index);
}

Detail::PlayableNode& Playable::Node() const {
    int index;
    return Data(index).nodes[static_cast<std::size_t>(index)];
}

double Playable::GetTime() const {
    auto& node = Node();
    return node.time;
}

// Takes effect at the next advance. SetTime(2) followed by a step of 0.5 covers 2 to 2.5 with the
// 2 included, and nothing between the old time and 2.
void Playable::SetTime(double time) {
    auto& node = Node();
    node.time = time;
    node.jumped = true;
}

double Playable::GetDuration() const {
    auto& node = Node();
    return node.duration;
}

void Playable::SetDuration(double duration) {
    auto& node = Node();
    node.duration = duration;
}

// Only a comparison: AdvanceNode does not stop at the duration, so the time of a playing node runs
// on past it.
bool Playable::IsDone() const {
    auto& node = Node();
    return node.time >= node.duration;
}

double Playable::GetSpeed() const {
    auto& node = Node();
    return node.speed;
}

void Playable::SetSpeed(double speed) {
    auto& node = Node();
    node.speed = speed;
}

PlayState Playable::GetPlayState() const {
    auto& node = Node();
    return node.state;
}

void Playable::Play() {
    auto& node = Node();
    node.state = PlayState::Playing;
}

void Playable::Pause() {
    auto& node = Node();
    node.state = PlayState::Paused;
}

int Playable::GetInputCount() const {
    auto& node = Node();
    return static_cast<int>(node.inputs.size());
}

void Playable::SetInputCount(int count) {
    int index;
    Detail::PlayableGraphData& data = Data(index);
    if (count < 0) throw ArgumentOutOfRangeException("count", "An input count cannot be negative.");
    auto& node = data.nodes[static_cast<std::size_t>(index)];
    // Going from 4 inputs to 2 disconnects inputs 2 and 3 before they are cut off. Their sources
    // would otherwise keep a parent that no longer lists them. When the count grows the loop does
    // not run.
    for (int i = count; i < static_cast<int>(node.inputs.size()); ++i) data.Disconnect(index, i);
    node.inputs.resize(static_cast<std::size_t>(count));
}

namespace {

// Shared by the accessors that throw for a bad input index; Connect logs an error for one instead,
// and Disconnect ignores it.
void CheckInput(const Detail::PlayableNode& node, int inputIndex) {
    if (inputIndex < 0 || static_cast<std::size_t>(inputIndex) >= node.inputs.size())
        throw ArgumentOutOfRangeException("inputIndex",
                                          "The playable has no input " + std::to_string(inputIndex) + ".");
}

}  // namespace

Playable Playable::GetInput(int inputIndex) const {
    int index;
    Detail::PlayableGraphData& data = Data(index);
    const auto& node = data.nodes[static_cast<std::size_t>(index)];
    CheckInput(node, inputIndex);
    return data.Handle(node.inputs[static_cast<std::size_t>(inputIndex)].source);
}

Playable Playable::GetOutput(int outputIndex) const {
    int index;
    Detail::PlayableGraphData& data = Data(index);
    if (outputIndex != 0) throw ArgumentOutOfRangeException("outputIndex", "A playable has one output.");
    return data.Handle(data.nodes[static_cast<std::size_t>(index)].parent);
}

float Playable::GetInputWeight(int inputIndex) const {
    auto& node = Node();
    CheckInput(node, inputIndex);
    return node.inputs[static_cast<std::size_t>(inputIndex)].weight;
}

void Playable::SetInputWeight(int inputIndex, float weight) {
    auto& node = Node();
    CheckInput(node, inputIndex);
    node.inputs[static_cast<std::size_t>(inputIndex)].weight = weight;
}

// The weight is set only after the connection is made, so a refused one keeps the slot's old
// weight. At the default weight of 0 the input advances but adds nothing to the pose.
bool Playable::ConnectInput(int inputIndex, const Playable& source, int sourceOutputIndex, float weight) {
    if (!GetGraph().Connect(source, sourceOutputIndex, *this, inputIndex)) return false;
    SetInputWeight(inputIndex, weight);
    return true;
}

void Playable::DisconnectInput(int inputIndex) {
    int index;
    Data(index).Disconnect(index, inputIndex);
}

int Playable::AddInput(const Playable& source, int sourceOutputIndex, float weight) {
    // The old count is both the index of the new slot and the size to go back to. If the source is
    // refused, the slot is removed again and the inputs are as before.
    const int inputIndex = GetInputCount();
    SetInputCount(inputIndex + 1);
    if (ConnectInput(inputIndex, source, sourceOutputIndex, weight)) return inputIndex;
    SetInputCount(inputIndex);
    return -1;
}

// --- typed nodes

AnimationClipPlayable AnimationClipPlayable::Create(const PlayableGraph& graph, std::shared_ptr<AnimationClip> clip) {
    if (!clip) throw ArgumentNullException("clip");
    return AnimationClipPlayable(
        Detail::PlayableGraphData::Of(graph).AddNode(Detail::PlayableKind::Clip, 0, std::move(clip)));
}

std::shared_ptr<AnimationClip> AnimationClipPlayable::GetAnimationClip() const {
    auto& node = Node();
    return node.clip;
}

AnimationMixerPlayable AnimationMixerPlayable::Create(const PlayableGraph& graph, int inputCount) {
    return AnimationMixerPlayable(
        Detail::PlayableGraphData::Of(graph).AddNode(Detail::PlayableKind::Mixer, inputCount, nullptr));
}

AnimationLayerMixerPlayable AnimationLayerMixerPlayable::Create(const PlayableGraph& graph, int inputCount) {
    return AnimationLayerMixerPlayable(
        Detail::PlayableGraphData::Of(graph).AddNode(Detail::PlayableKind::LayerMixer, inputCount, nullptr));
}

bool AnimationLayerMixerPlayable::IsLayerAdditive(int layerIndex) const {
    auto& node = Node();
    CheckInput(node, layerIndex);
    return node.inputs[static_cast<std::size_t>(layerIndex)].additive;
}

// The flag belongs to the slot, not to the node in it, so it stays when another source is
// connected. On layer 0 it is stored but has no effect on the pose.
void AnimationLayerMixerPlayable::SetLayerAdditive(int layerIndex, bool value) {
    auto& node = Node();
    CheckInput(node, layerIndex);
    node.inputs[static_cast<std::size_t>(layerIndex)].additive = value;
}

// --- AnimationPlayableOutput

AnimationPlayableOutput AnimationPlayableOutput::Create(const PlayableGraph& graph, std::string name,
                                                        Animator* target) {
    Detail::PlayableGraphData& data = Detail::PlayableGraphData::Of(graph);
    // Appended at the end, so existing outputs keep their indices. The output has no effect until
    // it has both a source and a target, as Process skips it without them.
    data.outputs.emplace_back();
    Detail::PlayableOutputSlot& slot = data.outputs.back();
    slot.alive = true;
    slot.generation = 1;
    slot.name = std::move(name);
    slot.target = target;
    return AnimationPlayableOutput(data.weak_from_this(), static_cast<int>(data.outputs.size()) - 1, slot.generation);
}

Detail::PlayableGraphData& AnimationPlayableOutput::Data(int& index) const {
    auto data = graph_.lock();
    if (!data || !data->alive || index_ < 0 || static_cast<std::size_t>(index_) >= data->outputs.size() ||
        !data->outputs[static_cast<std::size_t>(index_)].alive ||
        data->outputs[static_cast<std::size_t>(index_)].generation != generation_)
        throw InvalidOperationException("The playable output is invalid.");
    index = index_;
    return *data;
}

bool AnimationPlayableOutput::IsOutputValid() const {
    auto data = graph_.lock();
    return data && data->alive && index_ >= 0 && static_cast<std::size_t>(index_) < data->outputs.size() &&
           data->outputs[static_cast<std::size_t>(index_)].alive &&
           data->outputs[static_cast<std::size_t>(index_)].generation == generation_;
}

const std::string& AnimationPlayableOutput::GetName() const {
    int index;
    return Data(index).outputs[static_cast<std::size_t>(index)].name;
}

Animator* AnimationPlayableOutput::GetTarget() const {
    int index;
    return Data(index).outputs[static_cast<std::size_t>(index)].target.Get();
}

void AnimationPlayableOutput::SetTarget(Animator* target) {
    int index;
    Data(index).outputs[static_cast<std::size_t>(index)].target = target;
}

Playable AnimationPlayableOutput::GetSourcePlayable() const {
    int index;
    Detail::PlayableGraphData& data = Data(index);
    return data.Handle(data.outputs[static_cast<std::size_t>(index)].source);
}

// An invalid source, such as Playable::Null(), detaches the output. The node's parent is neither
// checked nor set, so one node may feed several outputs, or an output and a mixer.
void AnimationPlayableOutput::SetSourcePlayable(const Playable& source, int port) {
    int index;
    Detail::PlayableGraphData& data = Data(index);
    if (!source.IsValid()) {
        data.outputs[static_cast<std::size_t>(index)].source = -1;
        return;
    }
    // Nodes are stored as bare indices, so one from another graph would point to an unrelated node
    // here. The throw leaves the old source in place.
    if (&Detail::PlayableGraphData::Of(source.GetGraph()) != &data)
        throw ArgumentException("The playable is of another graph.", "source");
    if (port != 0) throw ArgumentOutOfRangeException("port", "A playable has one output.");
    data.outputs[static_cast<std::size_t>(index)].source = Detail::PlayableGraphData::IndexOf(source);
}

bool AnimationPlayableOutput::DeliversEvents() const {
    int index;
    return Data(index).outputs[static_cast<std::size_t>(index)].deliverEvents;
}

// While off, Process passes no event list down, so the events of those steps are not gathered and
// do not appear when it is turned on again.
void AnimationPlayableOutput::SetDeliversEvents(bool value) {
    int index;
    Data(index).outputs[static_cast<std::size_t>(index)].deliverEvents = value;
}

}  // namespace Engine
