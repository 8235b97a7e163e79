#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/animation/AnimationMixerPlayable.h"
#include "engine/animation/PlayableGraph.h"
#include "framework/common/PlayableAnimationClipHandler.h"

namespace Engine {
class AnimationClip;
}

namespace Brivel {

// One layer of a player: a two-input mixer whose two slots take turns, so each new clip cross-fades
// in over the one before. The fade follows the new clip's own time. Main thread only.
class PlayableMixAnimation {
public:
    PlayableMixAnimation(const Engine::PlayableGraph& graph, Engine::Rx::Observer<Engine::AnimationEvent> eventObserver);
    ~PlayableMixAnimation();
    PlayableMixAnimation(const PlayableMixAnimation&) = delete;
    PlayableMixAnimation& operator=(const PlayableMixAnimation&) = delete;

    // Puts the clip into the other slot; `blendTime` 0 or less switches at once.
    void Play(std::shared_ptr<Engine::AnimationClip> clip, float blendTime, bool loop,
              PlayableAnimationClipHandler::FinishCallback onFinish);
    void UpdateFrame();
    void Pause(bool pause);
    void SetSpeed(double speed);
    void SetNormalizeTime(float normalizeTime);
    // Input currentIndex gets `weight`, input oldIndex the rest.
    void UpdateWeight(float weight);
    std::string CurrentAnimation() const;
    // The restarts of both slots, merged.
    Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> RestartObservable() const;
    const Engine::AnimationMixerPlayable& Mixer() const { return mixer; }
    // Destroys each slot's valid node, then the mixer.
    void Dispose();

    const PlayableAnimationClipHandler& Slot(int index) const { return *playables[static_cast<std::size_t>(index)]; }
    int CurrentIndex() const { return currentIndex; }
    int OldIndex() const { return oldIndex; }
    // Negative while no cross-fade runs.
    float BlendTime() const { return blendTime; }
    bool IsPaused() const;
    void CompleteStreams();

private:
    std::array<std::unique_ptr<PlayableAnimationClipHandler>, 2> playables;
    float blendTime = -1;
    int currentIndex = 0;
    int oldIndex = 1;
    Engine::AnimationMixerPlayable mixer;
    // Slots that took a node since the frame update began, so that update reaches the new node too.
    std::array<bool, 2> takenDuringUpdate{};
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Brivel
