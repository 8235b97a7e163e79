#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioGroup.h"
#include "app/audio/AudioVolume.h"
#include "app/audio/IAudioClipRepository.h"
#include "app/audio/IAudioPlayer.h"
#include "app/audio/ISePlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"

namespace Brivel::Audio {
class BgmSource;
class JingleSource;
class SeSource;
}  // namespace Brivel::Audio

namespace Tamsine::Audio {

// The app's audio service. Sounds are asked for by key (their asset name); the player asks the
// repository for the clip, optionally after a delay, and plays it on one of three pools routed to
// the mixer's groups: the background-music pair ("Master/Bgm"), two jingle sources
// ("Master/Jingle") and three sound-effect sources ("Master/Se").
//
// Every accepted request leaves its key pending until its clip arrives; a clip plays only while a
// key of its name is pending, and consumes one. Quiet mode (StopAll until Restart) refuses sound
// effects and jingles, not music. Background music always loops.
//
// Built without a mixer, the player logs "Missing AudioMixer." and ignores every call. It is
// disposed when its root object is destroyed. Main thread only.
class AudioPlayer : public IAudioPlayer<AudioGroup>, public ISePlayer {
public:
    AudioPlayer(Engine::GameObject* rootObject, std::shared_ptr<Engine::AudioMixer> mixer,
                std::shared_ptr<IAudioClipRepository<AudioGroup>> repository, float bgmVolume, float jingleVolume,
                float seVolume);
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // A request by key without a fade duration.
    void Play(AudioGroup group, const std::string& key, bool loop, float delay) override;
    // Plays the clip (delay unused) only while a request for a key of its name is pending, which
    // it consumes. A Bgm or Unknown clip that passes throws ArgumentOutOfRangeException.
    void PlayForClip(AudioGroup group, std::shared_ptr<Engine::AudioClip> clip, bool loop, float delay) override;
    // Drops one pending request of the key; Se: fades out every playing instance of the key; Bgm:
    // pauses the music at once, whatever the key. NotSupportedException ("non supported") for the
    // other groups.
    void Stop(AudioGroup group, const std::string& key) override;
    void PlaySe(const std::string& key, float delay) override;
    void StopSe(const std::string& key) override;
    void PlayJingle(const std::string& key, float delay) override;

    // The clip at once, looping from 0 with a 1 s fade; a null clip is ignored.
    void PlayBgm(std::shared_ptr<Engine::AudioClip> clip);
    // A looping background-music request: the fade time is `fadeDuration` (1 s when not above 0
    // for a tune without a loop region).
    void PlayBgm(const std::string& key, float fadeDuration, float delay);
    void PauseBgm(float duration);
    void UnPauseBgm(float start, float duration);

    // Quiet mode on (and every jingle and sound effect stopped at once), and off.
    void StopAll();
    void Restart();

    // The first mixer group whose path matches `key`, or null.
    std::shared_ptr<Engine::AudioMixerGroup> GetMixerGroup(const std::string& key) const;
    // The name of a tune whose source stopped because another tune replaced it.
    Engine::Rx::Observable<std::string> StopBgmObservable() const { return stopBgmSubject_.AsObservable(); }
    // Null for a player built without a mixer.
    AudioVolume* Volume() const { return volume_.get(); }

    virtual void Dispose();

private:
    void Request(AudioGroup group, const std::string& key, float duration, bool loop, float delay);
    void Load(AudioGroup group, const std::string& key, float duration, bool loop,
              const std::shared_ptr<Engine::SerialDisposable>& request);
    // Whether a clip of this name may play now; consumes its pending key.
    bool PassGate(const Engine::AudioClip& clip);
    void Arrive(AudioGroup group, const std::shared_ptr<Engine::AudioClip>& clip, bool loop);
    void ArriveBgm(const std::shared_ptr<BgmAsset>& asset, float duration);
    bool Usable() const { return mixer_ != nullptr && !disposed_; }

    Engine::ObjectRef<Engine::GameObject> rootObject_;
    std::shared_ptr<Engine::AudioMixer> mixer_;
    std::shared_ptr<IAudioClipRepository<AudioGroup>> repository_;
    std::unique_ptr<Brivel::Audio::BgmSource> bgmSource_;
    std::unique_ptr<Brivel::Audio::SeSource> seSource_;
    std::unique_ptr<Brivel::Audio::JingleSource> jingleSource_;
    std::vector<std::string> loading_;
    bool sceneLoading_ = false;
    Engine::Rx::Subject<std::string> stopBgmSubject_;
    Engine::CompositeDisposable disposables_;
    Engine::Disposable rootDestroyed_;
    std::unique_ptr<AudioVolume> volume_;
    bool disposed_ = false;
};

}  // namespace Tamsine::Audio
