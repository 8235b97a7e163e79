#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/EnumInfo.h"

namespace Engine {

class PlayableGraph;

namespace Detail {
struct PlayableGraphData;
struct PlayableNode;
}  // namespace Detail

enum class PlayState { Paused = 0, Playing = 1 };
ENGINE_ENUM(PlayState, Paused, Playing)

// A handle to a node of an animation graph: a clip, a mixer or a layer mixer. Its local time
// advances by the time its parent passes down, times its speed, while it plays; a paused node
// holds its time and that of everything below it. Inputs are numbered slots, each with a weight
// that stays when its node is disconnected. A handle reads as invalid once its node or graph is
// destroyed; using an invalid one throws InvalidOperationException (IsValid and Destroy excepted).
class Playable {
public:
    Playable() = default;
    static Playable Null() { return Playable(); }

    bool IsValid() const;
    PlayableGraph GetGraph() const;
    // Disconnects it from its parent and its inputs, which stay.
    void Destroy();
    bool CanDestroy() const { return IsValid(); }

    double GetTime() const;
    // A jump: events at the new time itself are due at the next evaluation, those jumped over are not.
    void SetTime(double time);
    double GetDuration() const;
    void SetDuration(double duration);
    // The time has reached the duration.
    bool IsDone() const;
    double GetSpeed() const;
    void SetSpeed(double speed);
    PlayState GetPlayState() const;
    void Play();
    void Pause();

    int GetInputCount() const;
    // ArgumentOutOfRangeException for a negative count; inputs past the new count are disconnected.
    void SetInputCount(int count);
    // The node at that input (Null when empty); ArgumentOutOfRangeException outside the inputs.
    Playable GetInput(int inputIndex) const;
    // The node this one is an input of, or Null.
    Playable GetOutput(int outputIndex = 0) const;
    float GetInputWeight(int inputIndex) const;
    void SetInputWeight(int inputIndex, float weight);
    // Connects `source` to the input (which must be empty), setting its weight; false after an
    // error when the connection is impossible.
    bool ConnectInput(int inputIndex, const Playable& source, int sourceOutputIndex = 0, float weight = 0);
    void DisconnectInput(int inputIndex);
    // Adds an input slot with `source` in it and returns its index (-1 when impossible).
    int AddInput(const Playable& source, int sourceOutputIndex = 0, float weight = 0);

    friend bool operator==(const Playable& a, const Playable& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_ && !a.graph_.owner_before(b.graph_) &&
               !b.graph_.owner_before(a.graph_);
    }

protected:
    friend class PlayableGraph;
    friend struct Detail::PlayableGraphData;
    Playable(std::weak_ptr<Detail::PlayableGraphData> graph, int index, std::uint32_t generation)
        : graph_(std::move(graph)), index_(index), generation_(generation) {}

    // The graph and node, or throws.
    Detail::PlayableGraphData& Data(int& index) const;
    Detail::PlayableNode& Node() const;

    std::weak_ptr<Detail::PlayableGraphData> graph_;
    int index_ = -1;
    std::uint32_t generation_ = 0;
};

}  // namespace Engine
