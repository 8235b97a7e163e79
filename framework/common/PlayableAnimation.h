#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationLayerMixerPlayable.h"
#include "engine/animation/AnimationPlayableOutput.h"
#include "engine/animation/PlayableGraph.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/common/PlayableAnimationClipHandler.h"
#include "framework/common/PlayableMixAnimation.h"

namespace Engine {
class AnimationClip;
class Animator;
}  // namespace Engine

namespace Brivel {

// Plays clips on one animator through a graph of its own: a main layer and an overriding second
// layer, each cross-fading from its previous clip to the new one. It publishes the main layer's
// timed events, loops or finishes clips, and can fall back to a default clip shortly after a
// one-shot ends. The owner calls UpdateFrame once a frame (before the graph advances in the
// Animation phase) and Dispose once at the end. Main thread only.
class PlayableAnimation {
public:
    using FinishCallback = PlayableAnimationClipHandler::FinishCallback;

    // Seconds after a one-shot ends before the default clip starts.
    static constexpr float DefaultPlayTime = 0.05f;

    PlayableAnimation(const std::string& key, Engine::Animator* animator);
    ~PlayableAnimation();
    PlayableAnimation(const PlayableAnimation&) = delete;
    PlayableAnimation& operator=(const PlayableAnimation&) = delete;

    // ArgumentNullException without a clip; ObjectDisposedException after Dispose.
    void Play(std::shared_ptr<Engine::AnimationClip> clip, float blendTime, bool loop, FinishCallback onFinish);
    // With a sub clip the second layer plays it (looping) over the main one; without, it pauses
    // and weighs 0.
    void Play(std::shared_ptr<Engine::AnimationClip> clip, std::shared_ptr<Engine::AnimationClip> subClip,
              float blendTime, bool loop, FinishCallback onFinish);
    // Does nothing after Dispose.
    void UpdateFrame();
    void Pause(bool pause);
    void SetSpeed(double speed);
    void SetNormalizeTime(float normalizeTime);

    void SetDefault(std::shared_ptr<Engine::AnimationClip> clip);
    bool HasDefault() const { return defaultClip != nullptr; }
    bool IsPlayDefault() const { return isPlayDefault; }
    void SetIsPlayDefault(bool value) { isPlayDefault = value; }

    // The main layer's current clip, "" when there is none.
    std::string CurrentAnimation() const;
    Engine::Rx::Observable<Engine::AnimationEvent> EventObservable() const { return eventSubject.AsObservable(); }
    Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> PlayedDefaultObservable() const {
        return playedDefaultSubject.AsObservable();
    }
    // The restarts of both slots of the main layer.
    Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> RestartObservable() const;

    // Disposes both layers, destroys the layer mixer, then the graph, and ends the streams.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    const PlayableMixAnimation& Main() const { return *main; }
    const PlayableMixAnimation& Sub() const { return *sub; }
    const Engine::AnimationLayerMixerPlayable& LayerMixer() const { return mixer; }
    const Engine::PlayableGraph& Graph() const { return graph; }

private:
    void CheckNotDisposed() const;
    void PlayDefault();

    Engine::Rx::Subject<Engine::AnimationEvent> eventSubject;
    Engine::Rx::Subject<Engine::AnimationEvent> subEventSubject;
    Engine::Rx::Subject<std::shared_ptr<Engine::AnimationClip>> playedDefaultSubject;
    Engine::PlayableGraph graph;
    std::unique_ptr<PlayableMixAnimation> main;
    std::unique_ptr<PlayableMixAnimation> sub;
    Engine::AnimationLayerMixerPlayable mixer;
    Engine::AnimationPlayableOutput output;
    std::shared_ptr<Engine::AnimationClip> defaultClip;
    // Seconds since the last one-shot ended; the lowest float while no countdown runs.
    float defaultPlayCount = std::numeric_limits<float>::lowest();
    bool isPlayDefault = true;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Brivel
