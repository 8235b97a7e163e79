/*
 * Plays music by swapping between two sources: CrossFade starts a clip on the idle one, makes it
 * current and fades the other out. Play, UnPause and the loop passes all go through it. Step runs
 * every frame, starts the next loop pass when the audio clock reaches nextTime_, and publishes
 * progress. Stopping a replaced clip can call onStop, which may destroy this object, so code that
 * continues after a CrossFade checks lifetime_ first.
 */
#include "framework/audio/BgmSource.h"

#include <algorithm>

#include "engine/audio/AudioSettings.h"
#include "engine/rx/TimeOperators.h"
#include "framework/audio/AudioFader.h"
#include "framework/audio/AudioSourceExtension.h"

namespace Brivel::Audio {

namespace {

// A loop pass starts this long before the one before it ends, so a frame's lateness leaves no gap.
constexpr double bgmPassLead = 0.016;

// Progress through [from, to]; 0 for an empty range.
float LoopRegionProgress(float value, float from, float to) {
    // The guard avoids a division by zero. For a region from 20 to 60, position 30 gives 1 - 30/40
    // = 0.25.
    if (to == from) return 0.0f;
    return std::clamp(1.0f - (to - value) / (to - from), 0.0f, 1.0f);
}

}  // namespace

BgmSource::BgmSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup,
                     std::function<void(const std::string&)> onStop)
    : onStop_(std::move(onStop)) {
    for (int i = 0; i < 2; ++i) {
        auto* source = rootObject.AddComponent<Engine::AudioSource>();
        source->SetLoop(true);
        source->SetPlayOnAwake(false);
        source->SetOutputAudioMixerGroup(mixerGroup);
        audioSources_.emplace_back(source);
    }
    // The subscription captures this, so Dispose has to end it before the object goes.
    disposable_ = Engine::Rx::EveryUpdate().Subscribe([this](std::int64_t) { Step(); });
}

BgmSource::~BgmSource() { Dispose(); }

// Null before the first Play, when the index is -1, after disposal, when the list is empty, and
// when the source object is gone. Callers test for it.
Engine::AudioSource* BgmSource::CurrentSource() const {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(audioSources_.size())) return nullptr;
    return audioSources_[static_cast<std::size_t>(currentIndex_)].Get();
}

std::string BgmSource::PlayingClipName() const {
    const Engine::AudioSource* source = CurrentSource();
    if (!source || !source->isActiveAndEnabled() || !source->isPlaying() || !source->clip()) return "";
    return source->clip()->name();
}

void BgmSource::Play(std::shared_ptr<Engine::AudioClip> clip, float start, float duration, bool loop) {
    if (disposed_) return;
    // The first play needs an outgoing source too: index 0 serves as a silent one, and the clip
    // starts on index 1.
    if (currentIndex_ == -1) currentIndex_ = 0;
    if (clip) {
        if (start < 0 || start >= clip->length()) start = 0;
        nextTime_ = never;
    }
    isPause_ = false;
    CrossFade(clip, start, duration, loop);
}

void BgmSource::Play(std::shared_ptr<Engine::AudioClip> clip, float start, float end, float duration) {
    if (disposed_ || !clip) return;
    const float length = clip->length();
    // For a 60 s clip, a start of 70 becomes 0 and an end of 90 becomes 60.
    loopStart_ = start < 0 || start >= length ? 0.0f : start;
    loopEnd_ = end < 0 || end >= length ? length : end;
    // With a duration of 0 the old clip stops inside Play and onStop may destroy this object; the
    // weak pointer shows that without touching a member.
    const std::weak_ptr<char> alive = lifetime_;
    Play(clip, loopStart_, duration, true);
    if (alive.expired() || (start <= 0 && end <= 0)) return;
    // Must follow Play, which resets nextTime_. For a region from 10 to 40 started at clock 100,
    // the pass lasts 30 s, the source ends at 130 and the next pass is due at 129.984.
    const double pass = static_cast<double>(loopEnd_) - loopStart_;
    const double now = Engine::AudioSettings::dspTime();
    // The source itself loops the whole clip, so without a scheduled end it would play on past
    // loopEnd_.
    if (Engine::AudioSource* first = CurrentSource()) first->SetScheduledEndTime(now + pass);
    nextTime_ = now + pass - bgmPassLead;
}

void BgmSource::CrossFade(const std::shared_ptr<Engine::AudioClip>& clip, float start, float duration, bool loop) {
    Engine::AudioSource* current = CurrentSource();
    if (!clip || !current) return;
    const int nextIndex = (currentIndex_ + 1) % 2;
    Engine::AudioSource* next = audioSources_[static_cast<std::size_t>(nextIndex)].Get();
    if (!next) return;
    next->SetClip(clip);
    next->SetTime(start);
    next->SetLoop(loop);
    next->Play();
    // A loop pass can fall due during a pause; the new source is then held paused and its fade
    // target is 0.
    if (isPause_)
        next->Pause();
    else
        next->UnPause();
    // Also replaces a fade-out still pending on this source, whose completion would otherwise stop
    // the clip just started.
    AudioSourceExtension::Fade(*next, isPause_ ? 0.0f : 1.0f, duration);
    // Switched before the last fade, so a listener that calls back in already finds the new source
    // current.
    currentIndex_ = nextIndex;
    // Last: without a duration the old tune stops here and then, and whoever hears of it may
    // dispose of this pair.
    AudioSourceExtension::Fade(
        *current, 0.0f, duration,
        [this, old = Engine::ObjectRef<Engine::AudioSource>(current), fresh = Engine::ObjectRef<Engine::AudioSource>(next)] {
            Engine::AudioSource* stopped = old.Get();
            if (!stopped) return;
            stopped->Stop();
            // Compares clips, because loop passes and UnPause put the same clip on both sources:
            // going from A to A reports nothing, going from A to B reports A.
            const Engine::AudioSource* playing = fresh.Get();
            const auto replaced = stopped->clip();
            stopped->SetClip(nullptr);
            // A copy: the listener may dispose of this pair.
            if (replaced && (!playing || replaced != playing->clip()) && onStop_) {
                auto notify = onStop_;
                notify(replaced->name());
            }
        });
}

void BgmSource::Pause(float duration) {
    Engine::AudioSource* current = CurrentSource();
    if (disposed_ || !current) return;
    // Set before the fade, because with a duration of 0 the completion runs inside the call and
    // tests this flag.
    isPause_ = true;
    AudioSourceExtension::Fade(*current, 0.0f, duration, [this, paused = Engine::ObjectRef<Engine::AudioSource>(current)] {
        if (!isPause_) return;
        if (Engine::AudioSource* source = paused.Get()) source->Pause();
    });
}

void BgmSource::UnPause(float start, float duration) {
    if (disposed_ || !isPause_) return;
    // Cleared before CrossFade, which reads it to choose between playing and holding the new
    // source.
    isPause_ = false;
    nextTime_ = never;
    const Engine::AudioSource* current = CurrentSource();
    CrossFade(current ? current->clip() : nullptr, start, duration, true);
}

BgmSource::Progress BgmSource::ProgressOf(const Engine::AudioSource& source) const {
    // A paused or stopped source reports zero for both values, not its last position.
    if (!source.isPlaying()) return {0.0f, 0.0f};
    const float position = source.time();
    const auto& clip = source.clip();
    const float length = clip ? clip->length() : 0.0f;
    const float clipProgress = length > 0 ? std::clamp(position / length, 0.0f, 1.0f) : 0.0f;
    return {clipProgress, LoopRegionProgress(position, loopStart_, loopEnd_)};
}

void BgmSource::Step() {
    Engine::AudioSource* current = CurrentSource();
    if (!current) return;
    const Engine::ObjectRef<Engine::AudioSource> stepSource(current);
    // While no passes are wanted nextTime_ is the largest double, which the clock does not reach.
    if (Engine::AudioSettings::dspTime() >= nextTime_ && current->clip()) {
        const std::weak_ptr<char> alive = lifetime_;
        // No fade between passes: the old source stops as the new one starts, at full volume
        // unless paused.
        CrossFade(current->clip(), loopStart_, 0.0f, true);
        if (alive.expired()) return;
        const double pass = static_cast<double>(loopEnd_) - loopStart_;
        const double now = Engine::AudioSettings::dspTime();
        // CrossFade has swapped the sources, so this sets the end of the new pass.
        if (Engine::AudioSource* started = CurrentSource()) started->SetScheduledEndTime(now + pass);
        nextTime_ = now + pass - bgmPassLead;
    }
    if (const Engine::AudioSource* source = stepSource.Get()) playingClipNormalizedProgress_.SetValue(ProgressOf(*source));
}

void BgmSource::Dispose() {
    if (disposed_) return;
    // Set first, so a repeated call, such as the one from the destructor, returns at once.
    disposed_ = true;
    disposable_.Dispose();
    for (const auto& handle : audioSources_) {
        if (Engine::AudioSource* source = handle.Get()) {
            // Pending fades hold completions that capture this; removing them drops those
            // completions without running them, so onStop is not called for clips ended here.
            AudioFader::Remove(*source);
            source->Stop();
            source->SetClip(nullptr);
            Engine::Object::Destroy(source);
        }
    }
    // With the list empty CurrentSource returns null, which turns later calls into no-ops.
    audioSources_.clear();
}

}  // namespace Brivel::Audio
