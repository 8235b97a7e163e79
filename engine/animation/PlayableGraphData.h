#pragma once

// Internal to engine/animation: the nodes and outputs behind PlayableGraph handles.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/PlayableGraph.h"
#include "engine/core/Object.h"

namespace Engine {

class AnimationClip;
class Animator;

namespace Detail {

struct AnimationPose;
class AnimationBindingTable;

enum class PlayableKind { Clip, Mixer, LayerMixer };

struct PlayableInput {
    int source = -1;
    float weight = 0;
    bool additive = false;
};

struct PlayableNode {
    bool alive = false;
    std::uint32_t generation = 0;
    PlayableKind kind = PlayableKind::Mixer;
    double time = 0;
    double duration = std::numeric_limits<double>::infinity();
    double speed = 1;
    PlayState state = PlayState::Playing;
    std::vector<PlayableInput> inputs;
    int parent = -1;
    std::shared_ptr<AnimationClip> clip;
    // Set by a jump (and at creation): the next step covers its start time itself.
    bool jumped = true;
    // What the last advance covered, for events.
    bool stepped = false;
    bool stepIncludesStart = false;
    double stepFrom = 0;
    double stepTo = 0;
};

struct PlayableOutputSlot {
    bool alive = false;
    std::uint32_t generation = 0;
    std::string name;
    ObjectRef<Animator> target;
    int source = -1;
    bool deliverEvents = true;
};

struct PlayableGraphData : std::enable_shared_from_this<PlayableGraphData> {
    std::string name;
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    bool playing = false;
    bool alive = true;
    std::vector<PlayableNode> nodes;
    std::vector<int> freeNodes;
    std::vector<PlayableOutputSlot> outputs;

    static std::shared_ptr<PlayableGraphData> Create(std::string name);
    // Whether a live output of a live graph writes through this animator.
    static bool Drives(const Animator* animator);
    // The frame's run of every playing graph that follows game or unscaled time.
    static void UpdateAll(double gameDelta, double unscaledDelta);
    static void DestroyAll();
    // The graph and node behind handles, or throws InvalidOperationException.
    static PlayableGraphData& Of(const PlayableGraph& graph);
    static int IndexOf(const Playable& playable);

    Playable AddNode(PlayableKind kind, int inputCount, std::shared_ptr<AnimationClip> clip);
    bool IsNode(int index, std::uint32_t generation) const;
    Playable Handle(int index);
    bool Connect(int source, int destination, int inputPort);
    void Disconnect(int destination, int inputPort);
    void DestroyNode(int index);
    void Destroy();

    void Evaluate(double deltaTime);

private:
    void Advance(double deltaTime);
    void AdvanceNode(int index, double delta, std::vector<std::uint8_t>& visited);
    void Process();
    // `events` collects the clips' events; null when nobody delivers them.
    void EvaluateNode(int index, double weight, bool reference, AnimationBindingTable& table,
                      std::vector<AnimationEvent>* events, AnimationPose& out);
};

}  // namespace Detail
}  // namespace Engine
