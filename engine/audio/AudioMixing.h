#pragma once

// Internal to engine/audio: the sources and listeners the mixer knows, and the mixing of one block.

#include <cstdint>
#include <span>

namespace Engine {
class AudioSource;
}

namespace Engine::Detail {

class AudioMixing {
public:
    static void AddSource(AudioSource* source);
    static void RemoveSource(AudioSource* source);
    static void AddListener();
    static void RemoveListener();
    static int listenerCount();

    // Adds every playing source into `stereo` (interleaved, 2 floats a frame), a block that starts at
    // frame `blockStart` of the audio clock, advancing the sources by the block's frames.
    static void Mix(std::span<float> stereo, std::int64_t blockStart, int sampleRate);
};

// The per-frame rendering and the audio clock (AudioOutput.cpp).
class AudioDriver {
public:
    // Starts rendering every frame, once per process.
    static void EnsureRunning();
    static std::int64_t renderedFrames();
};

}  // namespace Engine::Detail
