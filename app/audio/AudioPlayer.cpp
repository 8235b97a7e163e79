/*
 * Plays sounds requested by key, loading each clip through the repository first. Requests by key
 * go through Request, which records the key in loading_, waits out any delay and calls Load; the
 * clip comes back through Arrive or ArriveBgm, where PassGate looks for its name in loading_
 * before a source plays it. Stop and StopAll therefore also affect sounds still on their way,
 * through loading_ and sceneLoading_. Timers and load subscriptions sit in disposables_, so
 * Dispose ends them together.
 */
#include "app/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Transform.h"
#include "framework/audio/BgmSource.h"
#include "framework/audio/JingleSource.h"
#include "framework/audio/SeSource.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Audio {

namespace {

constexpr int seSimultaneous = 3;
constexpr float plainBgmFadeSeconds = 1.0f;

// An error raised where a clip arrives belongs to that request alone: it is logged, and the
// stream that delivered the clip goes on.
template <class F>
void ReportArrivalErrors(F&& arrive) {
    try {
        arrive();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

}  // namespace

AudioPlayer::AudioPlayer(Engine::GameObject* rootObject, std::shared_ptr<Engine::AudioMixer> mixer,
                         std::shared_ptr<IAudioClipRepository<AudioGroup>> repository, float bgmVolume,
                         float jingleVolume, float seVolume) {
    // This check comes first, so without a mixer a null rootObject or repository doesn't throw.
    // The sources and volume_ stay null, and Usable() keeps later calls away from them.
    if (!mixer) {
        Brivel::R7Debug::LogError("Missing AudioMixer.");
        return;
    }
    if (!rootObject) throw Engine::ArgumentNullException("rootObject");
    if (!repository) throw Engine::ArgumentNullException("repository");
    rootObject_ = rootObject;
    // Set before the sources are built: GetMixerGroup reads mixer_ and would otherwise return null
    // for all three groups.
    mixer_ = std::move(mixer);
    repository_ = std::move(repository);
    bgmSource_ = std::make_unique<Brivel::Audio::BgmSource>(
        *rootObject, GetMixerGroup("Master/Bgm"), [this](const std::string& name) {
            // A copy of the subject: a subscriber may dispose of the player.
            auto subject = stopBgmSubject_;
            subject.OnNext(name);
        });
    jingleSource_ = std::make_unique<Brivel::Audio::JingleSource>(*rootObject, GetMixerGroup("Master/Jingle"));
    seSource_ = std::make_unique<Brivel::Audio::SeSource>(*rootObject, GetMixerGroup("Master/Se"), seSimultaneous);
    volume_ = std::make_unique<AudioVolume>(mixer_, 1.0f, bgmVolume, jingleVolume, seVolume);
    rootDestroyed_ = rootObject->transform()->OnDestroyAsObservable().Subscribe([this](Engine::Rx::Unit) { Dispose(); });
}

AudioPlayer::~AudioPlayer() { Dispose(); }

void AudioPlayer::Play(AudioGroup group, const std::string& key, bool loop, float delay) {
    Request(group, key, 0.0f, loop, delay);
}

void AudioPlayer::PlaySe(const std::string& key, float delay) { Request(AudioGroup::Se, key, 0.0f, false, delay); }

void AudioPlayer::StopSe(const std::string& key) { Stop(AudioGroup::Se, key); }

void AudioPlayer::PlayJingle(const std::string& key, float delay) {
    Request(AudioGroup::Jingle, key, 0.0f, false, delay);
}

void AudioPlayer::PlayBgm(const std::string& key, float fadeDuration, float delay) {
    Request(AudioGroup::Bgm, key, fadeDuration, true, delay);
}

void AudioPlayer::PlayBgm(std::shared_ptr<Engine::AudioClip> clip) {
    if (!Usable() || !clip) return;
    bgmSource_->Play(std::move(clip), 0.0f, plainBgmFadeSeconds, true);
}

void AudioPlayer::Request(AudioGroup group, const std::string& key, float duration, bool loop, float delay) {
    if (!Usable() || key.empty()) return;
    if (group == AudioGroup::Bgm) {
        // The tune already playing goes on instead of starting over; a paused one is requested
        // anew.
        if (!bgmSource_->IsPause() && bgmSource_->PlayingClipName() == key) return;
    } else if (sceneLoading_) {
        return;
    }
    // Recorded before loading starts, since a clip delivered during Subscribe would otherwise be
    // refused by PassGate. A key asked for twice is stored twice.
    loading_.push_back(key);
    // One handle for both stages: it holds the timer first, then Load puts the repository
    // subscription in its place.
    auto request = std::make_shared<Engine::SerialDisposable>();
    const Engine::Disposable handle(request);
    disposables_.Add(handle);
    if (delay > 0) {
        // Weak, because request owns the timer subscription whose callback this is; a strong
        // pointer would form a cycle.
        std::weak_ptr<Engine::SerialDisposable> weak = request;
        request->SetDisposable(Engine::Rx::Timer(delay).Subscribe([this, group, key, duration, loop, weak](std::int64_t) {
            if (auto waiting = weak.lock()) Load(group, key, duration, loop, waiting);
        }));
    } else {
        Load(group, key, duration, loop, request);
    }
}

void AudioPlayer::Load(AudioGroup group, const std::string& key, float duration, bool loop,
                       const std::shared_ptr<Engine::SerialDisposable>& request) {
    // A finished request leaves the player's disposables, so they do not grow with every sound.
    auto finish = [this, weak = std::weak_ptr<Engine::SerialDisposable>(request)] {
        if (auto finished = weak.lock()) disposables_.Remove(Engine::Disposable(finished));
    };
    auto failed = [finish](std::exception_ptr error) {
        Engine::Debug::LogException(error);
        finish();
    };
    Engine::Disposable loading;
    if (group == AudioGroup::Bgm) {
        loading = repository_->LoadBgmAsync(key, "").Subscribe(
            [this, duration](const std::shared_ptr<BgmAsset>& asset) {
                ReportArrivalErrors([&] { ArriveBgm(asset, duration); });
            },
            failed, finish);
    } else {
        loading = repository_->LoadAsync(group, key, "").Subscribe(
            [this, group, loop](const std::shared_ptr<Engine::AudioClip>& clip) {
                ReportArrivalErrors([&] { Arrive(group, clip, loop); });
            },
            failed, finish);
    }
    request->SetDisposable(loading);
}

bool AudioPlayer::PassGate(const Engine::AudioClip& clip) {
    // Matching is by clip name and count: with "a" pending twice, one Stop leaves one entry, the
    // first clip to arrive uses it and the second is refused.
    auto pending = std::find(loading_.begin(), loading_.end(), clip.name());
    if (pending == loading_.end() || !rootObject_) return false;
    loading_.erase(pending);
    return true;
}

void AudioPlayer::Arrive(AudioGroup group, const std::shared_ptr<Engine::AudioClip>& clip, bool loop) {
    if (!clip || !PassGate(*clip)) return;
    switch (group) {
        case AudioGroup::Se:
            // The gate has already used up the key, so an effect arriving in quiet mode is dropped
            // and Restart does not bring it back.
            if (!sceneLoading_) seSource_->Play(clip, loop);
            return;
        case AudioGroup::Jingle:
            if (!sceneLoading_) jingleSource_->Play(clip);
            return;
        default:
            throw Engine::ArgumentOutOfRangeException("group");
    }
}

void AudioPlayer::ArriveBgm(const std::shared_ptr<BgmAsset>& asset, float duration) {
    if (!asset || !asset->Clip || !PassGate(*asset->Clip)) return;
    if (asset->LoopPoint && asset->LoopPoint->IsValid()) {
        // The fade is passed on as given here, 0 included; without a loop region 0 becomes 1 s and
        // 2.5 stays 2.5. The type of the last argument, float or bool, picks the overload.
        bgmSource_->Play(asset->Clip, asset->LoopPoint->start, asset->LoopPoint->end, duration);
        return;
    }
    bgmSource_->Play(asset->Clip, 0.0f, duration > 0 ? duration : plainBgmFadeSeconds, true);
}

void AudioPlayer::PlayForClip(AudioGroup group, std::shared_ptr<Engine::AudioClip> clip, bool loop, float delay) {
    if (!Usable()) return;
    Arrive(group, clip, loop);
}

void AudioPlayer::Stop(AudioGroup group, const std::string& key) {
    if (!Usable()) return;
    // Removes one entry before the group is looked at, so a Jingle key is dropped even though the
    // call then throws.
    auto pending = std::find(loading_.begin(), loading_.end(), key);
    if (pending != loading_.end()) loading_.erase(pending);
    switch (group) {
        case AudioGroup::Se:
            seSource_->Stop(key);
            return;
        case AudioGroup::Bgm:
            bgmSource_->Pause(0.0f);
            return;
        default:
            throw Engine::NotSupportedException("non supported");
    }
}

void AudioPlayer::PauseBgm(float duration) {
    if (Usable()) bgmSource_->Pause(duration);
}

void AudioPlayer::UnPauseBgm(float start, float duration) {
    if (Usable()) bgmSource_->UnPause(start, duration);
}

void AudioPlayer::StopAll() {
    if (!Usable()) return;
    // loading_ is left alone: a sound requested earlier whose clip arrives after Restart still
    // plays.
    sceneLoading_ = true;
    jingleSource_->StopAll();
    seSource_->StopAll();
}

void AudioPlayer::Restart() {
    if (Usable()) sceneLoading_ = false;
}

std::shared_ptr<Engine::AudioMixerGroup> AudioPlayer::GetMixerGroup(const std::string& key) const {
    if (!mixer_) return nullptr;
    auto groups = mixer_->FindMatchingGroups(key);
    return groups.empty() ? nullptr : groups.front();
}

void AudioPlayer::Dispose() {
    if (disposed_) return;
    // Set first, so that calls made during the teardown fail Usable() and a second Dispose, from
    // the destructor or the root's destruction, returns at once.
    disposed_ = true;
    rootDestroyed_.Dispose();
    // Ends timers and loads before the sources go, so no late clip reaches a disposed source.
    disposables_.Dispose();
    if (bgmSource_) bgmSource_->Dispose();
    if (seSource_) seSource_->Dispose();
    if (jingleSource_) jingleSource_->Dispose();
}

}  // namespace Tamsine::Audio
