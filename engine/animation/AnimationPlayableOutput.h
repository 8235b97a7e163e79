#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/PlayableGraph.h"

namespace Engine {

class Animator;

// Where a graph's pose goes: an animator, which writes it to its hierarchy in place of its
// controller's pose while the output exists.
class AnimationPlayableOutput {
public:
    AnimationPlayableOutput() = default;
    // InvalidOperationException for an invalid graph.
    static AnimationPlayableOutput Create(const PlayableGraph& graph, std::string name, Animator* target);

    bool IsOutputValid() const;
    const std::string& GetName() const;
    Animator* GetTarget() const;
    void SetTarget(Animator* target);
    Playable GetSourcePlayable() const;
    // The node whose pose the output writes (Null for none).
    void SetSourcePlayable(const Playable& source, int port = 0);
    // Whether its clips' events reach the event targets on the animator's object (at first they
    // do); a player that polls its clips' events itself turns this off.
    bool DeliversEvents() const;
    void SetDeliversEvents(bool value);

private:
    friend struct Detail::PlayableGraphData;
    AnimationPlayableOutput(std::weak_ptr<Detail::PlayableGraphData> graph, int index, std::uint32_t generation)
        : graph_(std::move(graph)), index_(index), generation_(generation) {}
    Detail::PlayableGraphData& Data(int& index) const;

    std::weak_ptr<Detail::PlayableGraphData> graph_;
    int index_ = -1;
    std::uint32_t generation_ = 0;
};

}  // namespace Engine
