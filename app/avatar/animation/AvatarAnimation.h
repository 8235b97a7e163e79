#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "app/avatar/animation/AvatarAnimationType.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/Template.h"

namespace Brivel {
class PlayableAnimation;
}
namespace Engine {
class AnimationClip;
class Animator;
class GameObject;
}  // namespace Engine

namespace Tamsine {

// Plays body animations on one avatar: a clip player bound to the avatar node's animator, clips
// found by type in the built-in table or loaded by content path, sequences of them, and every timed
// event of the playing clip handed to the avatar's face-event hook and to the event receivers on
// the avatar node. The avatar advances it once a frame. Main thread.
class AvatarAnimation {
public:
    using Clip = std::shared_ptr<Engine::AnimationClip>;
    using FinishCallback = std::function<void()>;
    using AnimationClipResolver = std::function<Clip(AvatarAnimationType)>;
    using LoadClip = std::function<Engine::Rx::Observable<Clip>(const std::string&)>;
    using LoadObject = std::function<Engine::Rx::Observable<Engine::Template<Engine::GameObject>>(const std::string&)>;
    using AnimateFace = std::function<void(const Engine::AnimationEvent&)>;

    // `rootBone` is the avatar node; its animator, when it has one, is switched off: the player's
    // graph drives it from now on.
    AvatarAnimation(Engine::GameObject* rootBone, AnimationClipResolver animationClipResolver, LoadClip loadClipAsync,
                    LoadObject loadObject, AnimateFace animateFace);
    ~AvatarAnimation();
    AvatarAnimation(const AvatarAnimation&) = delete;
    AvatarAnimation& operator=(const AvatarAnimation&) = delete;

    // By type: unless forced, the looping type already looping goes on without a restart when no
    // callback is given. A start time other than 0 jumps there (clamped to 0..1). A type with
    // neither a clip nor a path finishes at once.
    void Play(AvatarAnimationType type, float startNormalizeTime, float blendTime, bool loop, FinishCallback onFinish,
              bool force);
    // A null clip does nothing, not even the callback.
    void Play(Clip clip, float blendTime, bool loop, FinishCallback onFinish);
    // Loads the clip, then plays it; an empty path finishes at once, and so does a load that
    // delivers no clip.
    void Play(const std::string& path, float startNormalizeTime, float blendTime, bool loop, FinishCallback onFinish);
    // The types one after another. A looping sequence never finishes; one that has no entry, or
    // whose whole pass started no clip, stops with a warning instead of chaining for ever.
    void Play(std::span<const AvatarAnimationType> animationTypes, float blendTime, bool loop, FinishCallback onFinish);
    // The clips one after another, `subClip` on the second layer restarting with each; every clip
    // must be there (ArgumentNullException).
    void Play(std::span<const Clip> clips, Clip subClip, float blendTime, FinishCallback onFinish);

    // One frame of the clip (or of the main and the sub clip), held.
    void PlayPause(Clip clip, float normalizeTime);
    void PlayPause(Clip mainClip, Clip subClip, float normalizeTime);
    void PlayPauseEvent(std::span<const Engine::AnimationEvent> events, float objectNormlizeTime);

    Clip GetAnimationClip(AvatarAnimationType type) const;
    // The fashion path, else the default path, else "".
    std::string GetAnimationPath(AvatarAnimationType type) const;
    // A type already given keeps its first path.
    void SetDefaultAnimationPath(AvatarAnimationType type, const std::string& path);
    void SetDefaultAnimationPath(const std::map<AvatarAnimationType, std::string>& actMap);

    void SetNormalizeTime(float normalizeTime);
    void SetPlaySpeed(float speed);
    void Pause(bool pause);
    void UpdateFrame();
    // Disposes the player, then the clip load in progress; later frames do nothing.
    void Dispose();

    bool IsNonBlend(AvatarAnimationType) const { return false; }
    bool IsPlayDefault(AvatarAnimationType) const { return true; }
    AvatarAnimationType CurrentAnimationType() const { return currentAnimationType; }
    bool CurrentAnimationLoop() const { return currentAnimationLoop; }
    Engine::Animator* animator() const;
    const Brivel::PlayableAnimation& Playable() const { return *playable; }
    bool IsLoading() const { return !loadDisposer.IsEmpty(); }

private:
    struct Sequence;
    // Plays by type as Play does; `onStarted` runs when a clip actually starts.
    void PlayType(AvatarAnimationType type, float startNormalizeTime, float blendTime, bool loop,
                  FinishCallback onFinish, bool force, const std::function<void()>& onStarted);
    void PlayPath(const std::string& path, float startNormalizeTime, float blendTime, bool loop,
                  FinishCallback onFinish, std::function<void()> onStarted);
    void JumpTo(float startNormalizeTime);
    void StepSequence(const std::shared_ptr<Sequence>& sequence, std::size_t position);
    void StepClipSequence(const std::shared_ptr<std::vector<Clip>>& clips, const Clip& subClip, float blendTime,
                          const std::shared_ptr<FinishCallback>& onFinish, std::size_t position);
    void DisposeLoad();

    Engine::ObjectRef<Engine::GameObject> rootBone;
    std::unique_ptr<Brivel::PlayableAnimation> playable;
    std::map<AvatarAnimationType, std::string> fashionActMap;
    std::map<AvatarAnimationType, std::string> defaultActMap;
    Engine::Disposable loadDisposer;
    AnimationClipResolver animationClipResolver;
    LoadClip loadClipAsync;
    LoadObject loadObject;
    AvatarAnimationType currentAnimationType = AvatarAnimationType::IDLE;
    bool currentAnimationLoop = false;
    Engine::ObjectRef<Engine::Animator> animator_;
    Engine::Disposable eventSubscription;
    bool disposed = false;
    // Callbacks of loads and sequences hold it weakly, so none reaches a destroyed animation.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine
