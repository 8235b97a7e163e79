#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"

namespace Brivel::Audio {

// Background music on a pair of looping sources that cross-fade: every play starts on the other
// source and fades it in while the current one fades out. It pauses with a fade, resumes by
// restarting the tune, and can loop a region of a tune in passes timed on the audio clock.
// Disposable; after disposal every call does nothing. Main thread only.
class BgmSource {
public:
    // Clip progress (position / length) and loop progress (through the loop region), each 0 to 1.
    using Progress = std::pair<float, float>;

    // `onStop` gets a clip's name when its source stopped because another clip replaced it.
    BgmSource(Engine::GameObject& rootObject, std::shared_ptr<Engine::AudioMixerGroup> mixerGroup,
              std::function<void(const std::string&)> onStop);
    ~BgmSource();
    BgmSource(const BgmSource&) = delete;
    BgmSource& operator=(const BgmSource&) = delete;

    // Cross-fades to `clip` from `start` seconds (0 when outside the clip) over `duration`, and
    // clears the pause. Ends the loop passes of an earlier play with loop points.
    void Play(std::shared_ptr<Engine::AudioClip> clip, float start, float duration, bool loop);
    // Plays `clip` looping from `start`, and when either point is above 0 loops the region from
    // `start` to `end` (seconds; the whole clip for points outside it) in passes.
    void Play(std::shared_ptr<Engine::AudioClip> clip, float start, float end, float duration);
    // Fades the current source out over `duration`, then pauses it (unless unpaused meanwhile).
    void Pause(float duration);
    // After a Pause: cross-fades to the current tune restarted from `start` seconds. Ends the loop
    // passes of an earlier play with loop points.
    void UnPause(float start, float duration);

    // The name of the clip the current source plays; "" when nothing plays (paused included).
    std::string PlayingClipName() const;
    bool IsPause() const { return isPause_; }
    const Engine::Rx::ReadOnlyReactiveProperty<Progress>& PlayingClipNormalizedProgress() const {
        return playingClipNormalizedProgress_;
    }

    void Dispose();

private:
    static constexpr double never = std::numeric_limits<double>::max();

    Engine::AudioSource* CurrentSource() const;
    void CrossFade(const std::shared_ptr<Engine::AudioClip>& clip, float start, float duration, bool loop);
    void Step();
    Progress ProgressOf(const Engine::AudioSource& source) const;

    std::function<void(const std::string&)> onStop_;
    std::vector<Engine::ObjectRef<Engine::AudioSource>> audioSources_;  // empty once disposed
    int currentIndex_ = -1;
    float loopStart_ = 0;
    float loopEnd_ = 0;
    double nextTime_ = never;
    Engine::Disposable disposable_;
    Engine::Rx::ReactiveProperty<Progress> playingClipNormalizedProgress_{Progress{0.0f, 0.0f}};
    bool isPause_ = false;
    bool disposed_ = false;
    // Gone with the pair: a step that called out (onStop) checks it before going on.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace Brivel::Audio
