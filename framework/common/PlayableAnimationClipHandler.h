#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipPlayable.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class AnimationClip;
}

namespace Brivel {

// One slot of a cross-fading layer: a clip node with the clip's timed events, its loop flag and its
// completion callback. Only the layer's current slot (`playing`) reports events and completion; the
// node itself belongs to the layer's mixer. Operations on a slot without a valid node do nothing or
// answer 0 and "". Main thread only.
class PlayableAnimationClipHandler {
public:
    using FinishCallback = std::function<void()>;

    explicit PlayableAnimationClipHandler(Engine::Rx::Observer<Engine::AnimationEvent> eventObserver);
    ~PlayableAnimationClipHandler();
    PlayableAnimationClipHandler(const PlayableAnimationClipHandler&) = delete;
    PlayableAnimationClipHandler& operator=(const PlayableAnimationClipHandler&) = delete;

    // Takes a fresh node (destroying the one it had) and starts reporting from its beginning.
    void UpdateClip(Engine::AnimationClipPlayable clipNode, bool loop, FinishCallback onFinish);
    // Sends the events the node's time has reached, then loops or finishes the clip.
    void UpdateFrame();
    // Sends, in order, every event not yet sent whose time is at or before `time`.
    void CheckEvent(double time);
    // Moves the node to `normalizeTime` × its duration (not clamped) and sends the events up to there.
    void SetNormalizeTime(float normalizeTime);
    double GetTime() const;
    std::string GetAnimationName() const;
    void Stop() { playing = false; }
    void Destroy();

    const Engine::AnimationClipPlayable& Clip() const { return clip; }
    bool IsPlaying() const { return playing; }
    bool IsLoop() const { return isLoop; }
    // One value each time the looping clip starts over.
    Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> RestartObservable() const {
        return restartSubject.AsObservable();
    }
    // Ends the restart stream.
    void CompleteStreams();

private:
    Engine::Rx::Observer<Engine::AnimationEvent> eventObserver;
    Engine::Rx::Subject<std::shared_ptr<Engine::AnimationClip>> restartSubject;
    int eventFinishIndex = 0;
    std::vector<Engine::AnimationEvent> events;
    bool isLoop = false;
    FinishCallback onFinish;
    bool playing = false;
    Engine::AnimationClipPlayable clip;
    // Cleared by the destructor, so a callback that destroys the slot's owner ends the update.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Brivel
