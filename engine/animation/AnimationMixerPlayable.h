#pragma once

#include "engine/animation/PlayableGraph.h"

namespace Engine {

// A node that blends its inputs by their weights; where the weights add up to less than 1 the rest
// is the properties' defaults.
class AnimationMixerPlayable : public Playable {
public:
    AnimationMixerPlayable() = default;
    static AnimationMixerPlayable Create(const PlayableGraph& graph, int inputCount = 0);

private:
    explicit AnimationMixerPlayable(Playable playable) : Playable(std::move(playable)) {}
};

}  // namespace Engine
