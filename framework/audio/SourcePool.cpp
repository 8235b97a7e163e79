/*
 * Lends out audio sources and remembers the plays on them as a list of source indexes, oldest
 * first. A caller takes a source from Choose, starts it and passes it to Track; plays that end by
 * themselves leave the list at the next Choose. StopAll keeps the sources for reuse, while Dispose
 * destroys them.
 */
#include "framework/audio/SourcePool.h"

#include <algorithm>

#include "framework/audio/AudioFader.h"

namespace Brivel::Audio {

SourcePool::SourcePool(Engine::GameObject& rootObject, const std::shared_ptr<Engine::AudioMixerGroup>& mixerGroup,
                       int count, bool loop) {
    for (int i = 0; i < count; ++i) {
        auto* source = rootObject.AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(loop);
        source->SetOutputAudioMixerGroup(mixerGroup);
        audioSources_.emplace_back(source);
    }
}

int SourcePool::IndexOf(const Engine::AudioSource* source) const {
    for (std::size_t i = 0; i < audioSources_.size(); ++i)
        if (audioSources_[i].Get() == source) return static_cast<int>(i);
    return -1;
}

// A destroyed source counts as ended, so every index left belongs to a live, playing source.
void SourcePool::ForgetEnded() {
    std::erase_if(playingIndexes_, [this](int index) {
        Engine::AudioSource* source = At(static_cast<std::size_t>(index));
        return !source || !source->isPlaying();
    });
}

Engine::AudioSource* SourcePool::Choose() {
    if (disposed_) return nullptr;
    ForgetEnded();
    for (std::size_t i = 0; i < audioSources_.size(); ++i) {
        Engine::AudioSource* source = At(i);
        if (source && !source->isPlaying()) return source;
    }
    // No source is idle here. With plays [2, 0], source 2 is taken and [0] remains; a single
    // tracked play is left to finish.
    if (playingIndexes_.size() < 2) return nullptr;
    // Needs no null check, because ForgetEnded has just removed the destroyed sources.
    Engine::AudioSource* oldest = At(static_cast<std::size_t>(playingIndexes_.front()));
    playingIndexes_.erase(playingIndexes_.begin());
    oldest->Stop();
    oldest->SetClip(nullptr);
    return oldest;
}

void SourcePool::Track(const Engine::AudioSource* source) {
    const int index = IndexOf(source);
    if (index >= 0) playingIndexes_.push_back(index);
}

void SourcePool::Untrack(int index) { std::erase(playingIndexes_, index); }

void SourcePool::StopAll() {
    if (disposed_) return;
    for (std::size_t i = 0; i < audioSources_.size(); ++i) {
        if (Engine::AudioSource* source = At(i)) {
            source->Stop();
            source->SetLoop(false);
            source->SetClip(nullptr);
        }
    }
    playingIndexes_.clear();
}

void SourcePool::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (std::size_t i = 0; i < audioSources_.size(); ++i) {
        if (Engine::AudioSource* source = At(i)) {
            AudioFader::Remove(*source);
            source->Stop();
            source->SetClip(nullptr);
            Engine::Object::Destroy(source);
        }
    }
    // From here size() is 0 and no index is valid for At, which checks no range.
    audioSources_.clear();
    playingIndexes_.clear();
}

}  // namespace Brivel::Audio
