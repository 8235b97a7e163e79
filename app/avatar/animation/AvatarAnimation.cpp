/*
 * Plays avatar body clips through one player and lets the newest request win over a load still
 * under way. A request by type takes the resolver's clip if there is one, otherwise a content path
 * whose clip is played on arrival. Sequences chain through finish callbacks, each one starting the
 * next entry. Callbacks that may outlive the object check a shared flag before touching it, and
 * disposal ends the player, the load and the event subscription together.
 */
#include "app/avatar/animation/AvatarAnimation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarActionEvent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/common/PlayableAnimation.h"

namespace Tamsine {

// One sequence under way, shared by the callbacks of its steps, so it lives as long as a step can
// still go on.
struct AvatarAnimation::Sequence {
    std::vector<AvatarAnimationType> types;
    float blendTime = 0;
    bool loop = false;
    FinishCallback onFinish;
    // Whether the pass under way has started a clip; a looping pass that started none ends the loop.
    bool startedInPass = false;
};

AvatarAnimation::AvatarAnimation(Engine::GameObject* rootBone, AnimationClipResolver animationClipResolver,
                                 LoadClip loadClipAsync, LoadObject loadObject, AnimateFace animateFace)
    : rootBone(rootBone),
      animationClipResolver(std::move(animationClipResolver)),
      loadClipAsync(std::move(loadClipAsync)),
      loadObject(std::move(loadObject)) {
    if (!rootBone) throw Engine::ArgumentNullException("rootBone");
    Engine::Animator* nodeAnimator = rootBone->GetComponent<Engine::Animator>();
    animator_ = Engine::ObjectRef<Engine::Animator>(nodeAnimator);
    if (nodeAnimator) nodeAnimator->SetEnabled(false);
    playable = std::make_unique<Brivel::PlayableAnimation>(std::to_string(rootBone->GetInstanceID()), nodeAnimator);

    // The face hook turns expression names into faces; the receivers on the node (action events,
    // the animation controller) take the rest by the engine's own delivery.
    eventSubscription =
        Engine::TakeUntilDestroy(playable->EventObservable(), *rootBone->transform())
            .Subscribe([face = std::move(animateFace), node = Engine::ObjectRef<Engine::GameObject>(rootBone)](
                           const Engine::AnimationEvent& event) {
                // The face hook sees the event first. The node is looked up only afterwards, so a
                // hook that destroys it leaves no target to deliver to. With a hook set, an
                // undelivered event is not logged, because the hook does not report whether it
                // used the event.
                if (face) face(event);
                Engine::GameObject* target = node.Get();
                if (target && !Engine::AnimationEventTarget::Deliver(*target, event) && !face)
                    Engine::Debug::LogError("Animation event '" + event.functionName + "' has no handler on '" +
                                            target->name() + "'.");
            });
    // The member is passed, not the parameter of the same name, which was moved from in the
    // initializer list.
    if (auto* actionEvent = rootBone->GetComponent<AvatarActionEvent>())
        actionEvent->Init(rootBone->GetComponent<Avatar>(), this->loadObject);
}

AvatarAnimation::~AvatarAnimation() {
    *alive = false;
    // The flag is cleared first, so a callback set off by the disposal finds it false and does
    // nothing. An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Dispose();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

Engine::Animator* AvatarAnimation::animator() const { return animator_.Get(); }

void AvatarAnimation::Play(AvatarAnimationType type, float startNormalizeTime, float blendTime, bool loop,
                           FinishCallback onFinish, bool force) {
    PlayType(type, startNormalizeTime, blendTime, loop, std::move(onFinish), force, {});
}

void AvatarAnimation::PlayType(AvatarAnimationType type, float startNormalizeTime, float blendTime, bool loop,
                               FinishCallback onFinish, bool force, const std::function<void()>& onStarted) {
    // The same looping animation keeps running rather than start over.
    if (!force && !onFinish && loop && type == currentAnimationType && currentAnimationLoop) return;
    // A clip from the resolver wins over a path. The jump comes after Play, since it sets the time
    // of the clip now playing.
    if (Clip clip = GetAnimationClip(type)) {
        currentAnimationType = type;
        currentAnimationLoop = loop;
        playable->SetIsPlayDefault(true);
        Play(std::move(clip), blendTime, loop, std::move(onFinish));
        if (onStarted) onStarted();
        if (startNormalizeTime != 0) JumpTo(startNormalizeTime);
        return;
    }
    const std::string path = GetAnimationPath(type);
    if (!path.empty()) {
        // The type is recorded before the clip has loaded, so asking again for the same loop
        // without a callback leaves the load running instead of starting it again.
        currentAnimationType = type;
        currentAnimationLoop = loop;
        playable->SetIsPlayDefault(true);
        PlayPath(path, startNormalizeTime, blendTime, loop, std::move(onFinish), onStarted);
        return;
    }
    // The current type and loop stay as they were, because nothing replaced them. A sequence uses
    // this call to skip the entry.
    if (onFinish) onFinish();
}

void AvatarAnimation::Play(Clip clip, float blendTime, bool loop, FinishCallback onFinish) {
    if (!clip) return;
    // A clip still loading for an earlier request must not replace this one when it arrives.
    DisposeLoad();
    playable->Play(std::move(clip), blendTime, loop, std::move(onFinish));
}

void AvatarAnimation::Play(const std::string& path, float startNormalizeTime, float blendTime, bool loop,
                           FinishCallback onFinish) {
    PlayPath(path, startNormalizeTime, blendTime, loop, std::move(onFinish), {});
}

void AvatarAnimation::PlayPath(const std::string& path, float startNormalizeTime, float blendTime, bool loop,
                               FinishCallback onFinish, std::function<void()> onStarted) {
    // An empty path is answered before the running load is touched, so that load goes on.
    if (path.empty()) {
        if (onFinish) onFinish();
        return;
    }
    DisposeLoad();
    Engine::GameObject* node = rootBone.Get();
    // With the node gone there is nothing to animate, and the request ends without its callback.
    if (!node || node->IsBeingDestroyed()) return;
    if (!loadClipAsync) {
        if (onFinish) onFinish();
        return;
    }

    // Shared by the three handlers below, so the first outcome counts. If a load delivers a clip
    // and then completes, the clip sets done and the completion's null arrival is ignored.
    struct Arrival {
        bool done = false;
        FinishCallback onFinish;
        std::function<void()> onStarted;
    };
    auto arrival = std::make_shared<Arrival>(Arrival{false, std::move(onFinish), std::move(onStarted)});
    const std::weak_ptr<bool> token = alive;
    // A load that ends without a clip calls back at once, so a sequence or a caller waiting on it
    // goes on; the node's end ends the load quietly.
    auto arrive = [this, token, arrival, startNormalizeTime, blendTime, loop](Clip clip) {
        // The token is tested before any member is used. Locking alone is not enough: during
        // destruction the pointer still exists but already holds false.
        const auto owner = token.lock();
        if (!owner || !*owner || arrival->done) return;
        arrival->done = true;
        // Emptied before Play, whose DisposeLoad would otherwise dispose the very subscription
        // that is delivering this clip.
        loadDisposer = {};
        if (disposed) return;
        if (!clip) {
            if (arrival->onFinish) arrival->onFinish();
            return;
        }
        Play(std::move(clip), blendTime, loop, std::move(arrival->onFinish));
        if (arrival->onStarted) arrival->onStarted();
        if (startNormalizeTime != 0) JumpTo(startNormalizeTime);
    };
    const Engine::ObjectRef<Engine::GameObject> nodeRef(node);
    // Completion can mean that the load ended without a clip or that the node went away. This test
    // tells them apart, so only the first calls back.
    auto nodeGone = [nodeRef] {
        const Engine::GameObject* at = nodeRef.Get();
        return !at || at->IsBeingDestroyed();
    };
    // Held in a local until Subscribe returns. Storing the subscription of a load already answered
    // would leave IsLoading true and could overwrite a newer load begun by the callback.
    Engine::Disposable subscription =
        Engine::TakeUntilDestroy(loadClipAsync(path), *node->transform())
            .Subscribe([arrive](const Clip& clip) { arrive(clip); },
                       [arrive, path](std::exception_ptr error) {
                           Engine::Debug::LogException(error);
                           Engine::Debug::LogWarning("The animation clip '" + path + "' did not load.");
                           arrive(nullptr);
                       },
                       [arrive, nodeGone] {
                           if (!nodeGone()) arrive(nullptr);
                       });
    // A load that answered inside Subscribe is over already.
    if (arrival->done)
        subscription.Dispose();
    else
        loadDisposer = subscription;
}

void AvatarAnimation::JumpTo(float startNormalizeTime) {
    // NaN is caught first because clamp would pass it through. A start of 1.5 becomes 1, and -0.2
    // becomes 0.
    const float at = std::isnan(startNormalizeTime) ? 0.0f : std::clamp(startNormalizeTime, 0.0f, 1.0f);
    playable->SetNormalizeTime(at);
}

void AvatarAnimation::Play(std::span<const AvatarAnimationType> animationTypes, float blendTime, bool loop,
                           FinishCallback onFinish) {
    // The types are copied because later steps run after this call has returned, when the caller's
    // span may no longer be valid.
    auto sequence = std::make_shared<Sequence>();
    sequence->types.assign(animationTypes.begin(), animationTypes.end());
    sequence->blendTime = blendTime;
    sequence->loop = loop;
    sequence->onFinish = std::move(onFinish);
    StepSequence(sequence, 0);
}

void AvatarAnimation::StepSequence(const std::shared_ptr<Sequence>& sequence, std::size_t position) {
    if (position >= sequence->types.size()) {
        if (!sequence->loop) {
            if (sequence->onFinish) sequence->onFinish();
            return;
        }
        // Entries with nothing to play finish inside PlayType, so the steps call each other
        // directly. For two such entries, positions 0 and 1 pass and position 2 stops here;
        // without the test the recursion would not end.
        if (!sequence->startedInPass) {
            Engine::Debug::LogWarning("A looping animation sequence with nothing to play stops.");
            return;
        }
        sequence->startedInPass = false;
        position = 0;
    }
    const std::weak_ptr<bool> token = alive;
    // Each entry is played without looping, even in a looping sequence, because the step to the
    // next one hangs on its finish callback. The repeat comes from going back to position 0.
    PlayType(
        sequence->types[position], 0, sequence->blendTime, false,
        [this, token, sequence, position] {
            const auto owner = token.lock();
            if (owner && *owner) StepSequence(sequence, position + 1);
        },
        false, [sequence] { sequence->startedInPass = true; });
}

void AvatarAnimation::Play(std::span<const Clip> clips, Clip subClip, float blendTime, FinishCallback onFinish) {
    // Checked before anything changes, so a throw leaves the current clip and any load as they
    // were.
    for (const Clip& clip : clips)
        if (!clip) throw Engine::ArgumentNullException("clips");
    // As for a single clip: an earlier request still loading must not replace the sequence.
    DisposeLoad();
    StepClipSequence(std::make_shared<std::vector<Clip>>(clips.begin(), clips.end()), subClip, blendTime,
                     std::make_shared<FinishCallback>(std::move(onFinish)), 0);
}

void AvatarAnimation::StepClipSequence(const std::shared_ptr<std::vector<Clip>>& clips, const Clip& subClip,
                                       float blendTime, const std::shared_ptr<FinishCallback>& onFinish,
                                       std::size_t position) {
    // An empty list arrives here at once and finishes without playing.
    if (position >= clips->size()) {
        if (*onFinish) (*onFinish)();
        return;
    }
    const std::weak_ptr<bool> token = alive;
    // Steps go straight to the player and do not cancel loads, so a load requested while the
    // sequence runs survives the change of clip.
    playable->Play((*clips)[position], subClip, blendTime, false,
                   [this, token, clips, subClip, blendTime, onFinish, position] {
                       const auto owner = token.lock();
                       if (owner && *owner) StepClipSequence(clips, subClip, blendTime, onFinish, position + 1);
                   });
}

void AvatarAnimation::PlayPause(Clip clip, float normalizeTime) { PlayPause(std::move(clip), nullptr, normalizeTime); }

void AvatarAnimation::PlayPause(Clip mainClip, Clip subClip, float normalizeTime) {
    if (!mainClip) return;
    DisposeLoad();
    // The order matters: the clip must be in the player before it can be paused and set to the
    // wanted time. That time is passed on as given, without the clamping JumpTo does.
    playable->Play(std::move(mainClip), std::move(subClip), 0, false, nullptr);
    playable->Pause(true);
    playable->SetNormalizeTime(normalizeTime);
}

void AvatarAnimation::PlayPauseEvent(std::span<const Engine::AnimationEvent>, float) {}

AvatarAnimation::Clip AvatarAnimation::GetAnimationClip(AvatarAnimationType type) const {
    return animationClipResolver ? animationClipResolver(type) : nullptr;
}

std::string AvatarAnimation::GetAnimationPath(AvatarAnimationType type) const {
    // An empty path counts as missing, so a fashion entry of "" falls back to the default path for
    // that type.
    for (const auto* map : {&fashionActMap, &defaultActMap}) {
        const auto found = map->find(type);
        if (found != map->end() && !found->second.empty()) return found->second;
    }
    return {};
}

void AvatarAnimation::SetDefaultAnimationPath(AvatarAnimationType type, const std::string& path) {
    defaultActMap.emplace(type, path);
}

void AvatarAnimation::SetDefaultAnimationPath(const std::map<AvatarAnimationType, std::string>& actMap) {
    for (const auto& [type, path] : actMap) SetDefaultAnimationPath(type, path);
}

void AvatarAnimation::SetNormalizeTime(float normalizeTime) { playable->SetNormalizeTime(normalizeTime); }
void AvatarAnimation::SetPlaySpeed(float speed) { playable->SetSpeed(speed); }
void AvatarAnimation::Pause(bool pause) { playable->Pause(pause); }

void AvatarAnimation::UpdateFrame() {
    if (!disposed) playable->UpdateFrame();
}

void AvatarAnimation::DisposeLoad() {
    // The member is emptied before disposal, so a handler that runs during it already sees no load
    // in progress.
    const Engine::Disposable load = std::exchange(loadDisposer, {});
    load.Dispose();
}

void AvatarAnimation::Dispose() {
    if (disposed) return;
    // Set before the rest, so a nested or second call returns at once and a clip arriving during
    // the disposal is not played. The player object itself stays until destruction, which keeps
    // Playable valid.
    disposed = true;
    playable->Dispose();
    DisposeLoad();
    eventSubscription.Dispose();
}

}  // namespace Tamsine
