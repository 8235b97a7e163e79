#pragma once

#include <memory>
#include <string>

#include "engine/animation/Playable.h"
#include "engine/core/EnumInfo.h"

namespace Engine {

// GameTime: advanced by game time each frame (in the Animation phase) while playing;
// UnscaledGameTime: by unscaled time; Manual: only by Evaluate.
enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2, Manual = 3 };
ENGINE_ENUM(DirectorUpdateMode, GameTime, UnscaledGameTime, Manual)

// A handle to a graph of animation nodes feeding outputs bound to animators. Each frame a playing
// graph advances the nodes under its outputs, blends their clips and writes the pose through each
// output's animator, and hands the events of clips that play with some weight to the event targets
// on the animator's GameObject. A graph lives until Destroy (or the engine's shutdown); handles to
// it then read as invalid.
class PlayableGraph {
public:
    PlayableGraph() = default;

    static PlayableGraph Create(std::string name = {});

    bool IsValid() const;
    // Destroys its nodes and outputs; the animators go back to their controllers.
    void Destroy();
    const std::string& GetEditorName() const;

    void Play();
    void Stop();
    bool IsPlaying() const;
    DirectorUpdateMode GetTimeUpdateMode() const;
    void SetTimeUpdateMode(DirectorUpdateMode mode);
    // Advances by `deltaTime` and writes the pose now, playing or not.
    void Evaluate(float deltaTime = 0);

    int GetPlayableCount() const;
    int GetOutputCount() const;

    // Connects output 0 of `source` to input `destinationInputPort` of `destination`; the input
    // must exist and be empty, and `source` must not already feed a node or lie above
    // `destination`. False after an error otherwise.
    bool Connect(const Playable& source, int sourceOutputPort, const Playable& destination, int destinationInputPort);
    void Disconnect(const Playable& destination, int inputPort);
    void DestroyPlayable(const Playable& playable);

    friend bool operator==(const PlayableGraph& a, const PlayableGraph& b) {
        return !a.data_.owner_before(b.data_) && !b.data_.owner_before(a.data_);
    }

private:
    friend class Playable;
    friend struct Detail::PlayableGraphData;
    explicit PlayableGraph(std::weak_ptr<Detail::PlayableGraphData> data) : data_(std::move(data)) {}
    // The graph, or throws InvalidOperationException.
    Detail::PlayableGraphData& Data() const;

    std::weak_ptr<Detail::PlayableGraphData> data_;
};

}  // namespace Engine
