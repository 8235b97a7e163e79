/*
 * Cross-fades animation clips by alternating two slots on a two-input mixer. Play fills the slot
 * that is not current; UpdateFrame then advances both slots and turns the current clip's time into
 * input weights until the fade ends. Event handlers and completion callbacks run inside
 * UpdateFrame and may start another clip or destroy the whole layer, so the update checks its
 * state again after each slot.
 */
#include "framework/common/PlayableMixAnimation.h"

#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipPlayable.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Factories.h"

namespace Brivel {

PlayableMixAnimation::PlayableMixAnimation(const Engine::PlayableGraph& graph,
                                           Engine::Rx::Observer<Engine::AnimationEvent> eventObserver) {
    for (auto& slot : playables) slot = std::make_unique<PlayableAnimationClipHandler>(eventObserver);
    mixer = Engine::AnimationMixerPlayable::Create(graph, 2);
}

PlayableMixAnimation::~PlayableMixAnimation() { *alive = false; }

void PlayableMixAnimation::Play(std::shared_ptr<Engine::AnimationClip> clip, float blend, bool loop,
                                PlayableAnimationClipHandler::FinishCallback onFinish) {
    if (!clip) throw Engine::ArgumentNullException("clip");
    Engine::PlayableGraph graph = mixer.GetGraph();
    auto node = Engine::AnimationClipPlayable::Create(graph, std::move(clip));
    // With two slots the index just flips, 0 to 1 to 0, and the previous current slot becomes the
    // one that fades out.
    oldIndex = currentIndex;
    currentIndex = (currentIndex + 1) % 2;
    mixer.DisconnectInput(currentIndex);
    graph.Connect(node, 0, mixer, currentIndex);
    takenDuringUpdate[static_cast<std::size_t>(currentIndex)] = true;
    playables[static_cast<std::size_t>(currentIndex)]->UpdateClip(std::move(node), loop, std::move(onFinish));
    playables[static_cast<std::size_t>(oldIndex)]->Stop();
    // A fade leaves the weights alone here; the next UpdateFrame computes them from the new clip's
    // time.
    if (blend <= 0) {
        UpdateWeight(1);
        blendTime = -1;
    } else {
        blendTime = blend;
    }
}

void PlayableMixAnimation::UpdateFrame() {
    // This copy of the flag lives on the stack, so it can still be read after a callback has
    // destroyed the object and its members.
    const auto token = alive;
    for (std::size_t i = 0; i < playables.size(); ++i) {
        // Cleared before the slot runs, so a flag found set later means Play filled the slot
        // afterwards. If slot 1's callback plays a clip into slot 0, flag 0 survives this loop; if
        // slot 0's callback fills slot 1, this loop reaches the new node itself.
        takenDuringUpdate[i] = false;
        playables[i]->UpdateFrame();
        if (!*token) return;
    }
    // A completion callback that played the next clip put it into a slot already passed over:
    // that slot's new node gets its update in this same pass, once.
    for (std::size_t i = 0; i < playables.size(); ++i) {
        if (!takenDuringUpdate[i]) continue;
        takenDuringUpdate[i] = false;
        playables[i]->UpdateFrame();
        if (!*token) return;
    }
    if (blendTime < 0 || !mixer.IsValid()) return;
    const double t = playables[static_cast<std::size_t>(currentIndex)]->GetTime();
    // With a blendTime of 0.5 and a clip time of 0.2, the new clip weighs 0.4 and the old one 0.6.
    // Once the time passes 0.5, the weight is fixed at 1 and -1 ends the fade.
    if (blendTime != 0 && t <= blendTime) {
        UpdateWeight(static_cast<float>(t / blendTime));
    } else {
        UpdateWeight(1);
        blendTime = -1;
    }
}

void PlayableMixAnimation::Pause(bool pause) {
    if (!mixer.IsValid()) return;
    if (pause)
        mixer.Pause();
    else
        mixer.Play();
}

void PlayableMixAnimation::SetSpeed(double speed) {
    if (mixer.IsValid()) mixer.SetSpeed(speed);
}

void PlayableMixAnimation::SetNormalizeTime(float normalizeTime) {
    playables[static_cast<std::size_t>(currentIndex)]->SetNormalizeTime(normalizeTime);
}

void PlayableMixAnimation::UpdateWeight(float weight) {
    if (!mixer.IsValid()) return;
    mixer.SetInputWeight(currentIndex, weight);
    mixer.SetInputWeight(oldIndex, 1 - weight);
}

std::string PlayableMixAnimation::CurrentAnimation() const {
    return playables[static_cast<std::size_t>(currentIndex)]->GetAnimationName();
}

Engine::Rx::Observable<std::shared_ptr<Engine::AnimationClip>> PlayableMixAnimation::RestartObservable() const {
    return Engine::Rx::Merge(playables[0]->RestartObservable(), playables[1]->RestartObservable());
}

bool PlayableMixAnimation::IsPaused() const {
    return mixer.IsValid() && mixer.GetPlayState() == Engine::PlayState::Paused;
}

void PlayableMixAnimation::Dispose() {
    for (auto& slot : playables) slot->Destroy();
    if (mixer.IsValid()) mixer.Destroy();
}

void PlayableMixAnimation::CompleteStreams() {
    for (auto& slot : playables) slot->CompleteStreams();
}

}  // namespace Brivel
