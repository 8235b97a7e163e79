/*
 * Builds a graph in which two clip layers feed one layer mixer that drives the animator, and runs
 * the countdown back to the default clip. Play starts the layers and halts the countdown; a
 * completed clip sets it to 0, and UpdateFrame then adds frame times until the default is due.
 * Callbacks and subscribers may dispose or destroy the player, so UpdateFrame and PlayDefault
 * check a shared flag before they touch members again.
 */
#include "framework/common/PlayableAnimation.h"

#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

namespace Brivel {

PlayableAnimation::PlayableAnimation(const std::string& key, Engine::Animator* animator) {
    graph = Engine::PlayableGraph::Create(key);
    graph.SetTimeUpdateMode(Engine::DirectorUpdateMode::GameTime);
    main = std::make_unique<PlayableMixAnimation>(graph, eventSubject.AsObserver());
    sub = std::make_unique<PlayableMixAnimation>(graph, subEventSubject.AsObserver());
    mixer = Engine::AnimationLayerMixerPlayable::Create(graph, 2);
    // Both layers stay connected for good; Play shows or hides the second by its weight alone.
    mixer.ConnectInput(0, main->Mixer(), 0, 1);
    mixer.ConnectInput(1, sub->Mixer(), 0, 0);
    mixer.SetLayerAdditive(1, false);
    output = Engine::AnimationPlayableOutput::Create(graph, key, animator);
    output.SetSourcePlayable(mixer);
    // The layers poll and publish the clips' events themselves.
    output.SetDeliversEvents(false);
    graph.Play();
}

// The flag drops before Dispose runs, so that a finish callback arriving during the teardown does
// nothing.
PlayableAnimation::~PlayableAnimation() {
    *alive = false;
    // An owner that never disposed leaves no graph driving its animator.
    try {
        Dispose();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void PlayableAnimation::CheckNotDisposed() const {
    if (disposed) throw Engine::ObjectDisposedException("PlayableAnimation");
}

void PlayableAnimation::Play(std::shared_ptr<Engine::AnimationClip> clip, float blendTime, bool loop,
                             FinishCallback onFinish) {
    Play(std::move(clip), nullptr, blendTime, loop, std::move(onFinish));
}

void PlayableAnimation::Play(std::shared_ptr<Engine::AnimationClip> clip,
                             std::shared_ptr<Engine::AnimationClip> subClip, float blendTime, bool loop,
                             FinishCallback onFinish) {
    CheckNotDisposed();
    if (!clip) throw Engine::ArgumentNullException("clip");
    // Adding a frame time to the lowest float leaves it unchanged, so this halts the countdown
    // until a clip completes.
    defaultPlayCount = std::numeric_limits<float>::lowest();
    if (subClip) {
        // An earlier Play without a sub clip may have left this layer paused.
        sub->Pause(false);
        sub->Play(std::move(subClip), 0, true, [] {});
        mixer.SetInputWeight(1, 1);
    } else {
        sub->Pause(true);
        mixer.SetInputWeight(1, 0);
    }
    // The countdown to the default clip starts when the one-shot completes, before the owner hears.
    main->Play(std::move(clip), blendTime, loop, [this, token = std::weak_ptr<bool>(alive), finish = std::move(onFinish)] {
        const auto owner = token.lock();
        if (!owner || !*owner) return;
        // Set before finish runs, so that a Play made inside finish can halt the countdown again.
        // No member is touched after finish, which may destroy this object.
        if (HasDefault()) defaultPlayCount = 0;
        if (finish) finish();
    });
}

void PlayableAnimation::UpdateFrame() {
    // The engine's shutdown may have taken the graph already.
    if (disposed || !graph.IsValid()) return;
    // This copy keeps the flag readable after the object is destroyed. It must be tested before
    // disposed, which is a member and would be gone.
    const auto token = alive;
    main->UpdateFrame();
    if (!*token || disposed) return;
    sub->UpdateFrame();
    if (!*token || disposed) return;
    if (!defaultClip || !isPlayDefault) return;
    // At 0.02 s a frame the count goes 0.02, 0.04, 0.06 and passes the 0.05 limit on the third.
    defaultPlayCount += Engine::Time::deltaTime();
    if (defaultPlayCount > DefaultPlayTime) PlayDefault();
}

void PlayableAnimation::PlayDefault() {
    const auto token = alive;
    // The clip announced is also the one played, even if a subscriber calls SetDefault meanwhile.
    const auto clip = defaultClip;
    const auto defaults = playedDefaultSubject;
    defaults.OnNext(clip);
    if (!*token || disposed) return;
    defaultPlayCount = std::numeric_limits<float>::lowest();
    // The null sub clip also pauses and hides the second layer, so it does not outlast the clip it
    // accompanied.
    Play(clip, nullptr, 0.1f, true, nullptr);
}

void PlayableAnimation::Pause(bool pause) {
    CheckNotDisposed();
    main->Pause(pause);
    sub->Pause(pause);
}

void PlayableAnimation::SetSpeed(double speed) {
    CheckNotDisposed();
    // Node speeds multiply down the graph: set once per path, so each clip plays at `speed`.
    main->SetSpeed(speed);
    sub->SetSpeed(speed);
}

void PlayableAnimation::SetNormalizeTime(float normalizeTime) {
    CheckNotDisposed();
    main->SetNormalizeTime(normalizeTime);
    sub->SetNormalizeTime(normalizeTime);
}

// A default that is already playing goes on; the new clip counts from the next fallback, and null
// turns the fallback off.
void PlayableAnimation::SetDefault(std::shared_ptr<Engine::AnimationClip> clip) { defaultClip = std::move(clip); }

std::string PlayableAnimation::CurrentAnimation() const { return main->CurrentAnimation(); }

Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> PlayableAnimation::RestartObservable() const {
    return main->RestartObservable();
}

void PlayableAnimation::Dispose() {
    if (disposed) return;
    // Set first, so that a subscriber calling Dispose from one of the completions below returns at
    // once.
    disposed = true;
    main->Dispose();
    sub->Dispose();
    if (mixer.IsValid()) mixer.Destroy();
    graph.Destroy();
    // The streams end after the graph is destroyed, so a subscriber told of the end finds
    // IsDisposed true and no clip still being driven.
    eventSubject.OnCompleted();
    playedDefaultSubject.OnCompleted();
    main->CompleteStreams();
    subEventSubject.OnCompleted();
    sub->CompleteStreams();
}

}  // namespace Brivel
