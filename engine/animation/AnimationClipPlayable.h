#pragma once

#include <memory>

#include "engine/animation/PlayableGraph.h"

namespace Engine {

class AnimationClip;

// A node that plays a clip: its time is the clip's time (wrapped by a looping clip, held at the
// end by one that does not loop). Its duration starts as the clip's length.
class AnimationClipPlayable : public Playable {
public:
    AnimationClipPlayable() = default;
    // ArgumentNullException without a clip; InvalidOperationException for an invalid graph.
    static AnimationClipPlayable Create(const PlayableGraph& graph, std::shared_ptr<AnimationClip> clip);

    std::shared_ptr<AnimationClip> GetAnimationClip() const;

private:
    explicit AnimationClipPlayable(Playable playable) : Playable(std::move(playable)) {}
};

}  // namespace Engine
