#include "framework/common/PlayableAnimationClipHandler.h"

#include <utility>

#include "engine/animation/AnimationClip.h"

namespace Brivel {

PlayableAnimationClipHandler::PlayableAnimationClipHandler(Engine::Rx::Observer<Engine::AnimationEvent> eventObserver)
    : eventObserver(std::move(eventObserver)) {}

PlayableAnimationClipHandler::~PlayableAnimationClipHandler() { *alive = false; }

void PlayableAnimationClipHandler::UpdateClip(Engine::AnimationClipPlayable clipNode, bool loop,
                                              FinishCallback finish) {
    const auto source = clipNode.GetAnimationClip();
    clipNode.SetDuration(source->length());
    if (clip.IsValid() && clip.CanDestroy() && !(clip == clipNode)) clip.Destroy();
    playing = true;
    isLoop = loop;
    clip = std::move(clipNode);
    eventFinishIndex = 0;
    events = source->events();
    onFinish = std::move(finish);
}

void PlayableAnimationClipHandler::UpdateFrame() {
    if (!clip.IsValid() || clip.GetPlayState() == Engine::PlayState::Paused) return;
    const auto token = alive;
    Engine::AnimationClipPlayable node = clip;
    const double t = node.GetTime();
    CheckEvent(t);
    // An event handler may have played another clip, replaced this node or destroyed it all.
    if (!*token || !playing || !(clip == node) || !node.IsValid()) return;
    if (t < node.GetDuration()) return;
    if (isLoop) {
        eventFinishIndex = 0;
        const auto restarts = restartSubject;
        restarts.OnNext(node.GetAnimationClip());
        if (*token && clip == node && node.IsValid()) node.SetTime(0);
        return;
    }
    if (!onFinish) return;
    // Moved out first: the callback may give this slot a new clip and callback.
    FinishCallback finish = std::move(onFinish);
    onFinish = nullptr;
    finish();
    // The clip holds its last frame, unless the callback replaced or destroyed it.
    if (*token && clip == node && node.IsValid()) node.Pause();
}

void PlayableAnimationClipHandler::CheckEvent(double time) {
    const auto token = alive;
    const Engine::AnimationClipPlayable node = clip;
    // By index and re-checked each time: a handler may stop this slot or give it another clip,
    // whose events `time` says nothing about.
    while (*token && playing && clip == node && eventFinishIndex < static_cast<int>(events.size())) {
        const auto& next = events[static_cast<std::size_t>(eventFinishIndex)];
        if (next.time > time) break;
        const Engine::AnimationEvent event = next;
        ++eventFinishIndex;
        // A copy keeps the stream alive through a handler that destroys this slot's owner.
        const auto observer = eventObserver;
        observer.OnNext(event);
    }
}

void PlayableAnimationClipHandler::SetNormalizeTime(float normalizeTime) {
    if (!clip.IsValid()) return;
    const double time = clip.GetDuration() * normalizeTime;
    clip.SetTime(time);
    CheckEvent(time);
}

double PlayableAnimationClipHandler::GetTime() const { return clip.IsValid() ? clip.GetTime() : 0.0; }

std::string PlayableAnimationClipHandler::GetAnimationName() const {
    if (!clip.IsValid()) return "";
    const auto source = clip.GetAnimationClip();
    return source ? source->name() : "";
}

void PlayableAnimationClipHandler::Destroy() {
    if (clip.IsValid()) clip.Destroy();
}

void PlayableAnimationClipHandler::CompleteStreams() {
    if (!restartSubject.IsDisposed()) restartSubject.OnCompleted();
}

}  // namespace Brivel
