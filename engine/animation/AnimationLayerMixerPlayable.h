#pragma once

#include "engine/animation/PlayableGraph.h"

namespace Engine {

// A node that stacks its inputs as layers: input 0 at the bottom, each later one over the pose
// below by its weight, overriding (the default) or adding its change from its clips' first frames.
// A layer changes only the properties its clips animate.
class AnimationLayerMixerPlayable : public Playable {
public:
    AnimationLayerMixerPlayable() = default;
    static AnimationLayerMixerPlayable Create(const PlayableGraph& graph, int inputCount = 0);

    bool IsLayerAdditive(int layerIndex) const;
    // ArgumentOutOfRangeException outside the inputs.
    void SetLayerAdditive(int layerIndex, bool value);

private:
    explicit AnimationLayerMixerPlayable(Playable playable) : Playable(std::move(playable)) {}
};

}  // namespace Engine
