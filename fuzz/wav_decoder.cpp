// libFuzzer target: WAV files from other users' voice messages, through the decoder the app uses
// on the receiving device. Any input must end in a clip or in the decoder's ArgumentException.

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/audio/AudioClipWavDecoder.h"
#include "engine/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto clip = Tamsine::Audio::AudioClipWavDecoder::ToAudioClip(std::span<const std::uint8_t>(data, size), "VoiceMessage");
        // The clip must be whole frames of the shape the header gave.
        if (clip->channels() < 1 || clip->frequency() < 1 ||
            clip->sampleBuffer().size() != static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()))
            __builtin_trap();
    } catch (const Engine::ArgumentException&) {
    }
    return 0;
}
