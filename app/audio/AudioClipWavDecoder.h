#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Tamsine::Audio {

// WAV files (from other users, so outside input) to clips: RIFF with "fmt ", an optional "fact"
// and then "data"; 8-bit (unsigned, 128 silence), 16-bit and 32-bit PCM. Any format tag is read
// as integers.
class AudioClipWavDecoder {
public:
    // The most data one file may claim; a 180 s stereo recording needs about 32 MiB.
    static constexpr std::int64_t MaxDataBytes = std::int64_t{64} << 20;

    // A new clip named `audioClipName`. Bytes the data chunk claims beyond the end of the file read
    // as 0 (at 8 bits, samples the file lacks are silence). ArgumentException "fileBytes is not the correct Wav file format." for a header
    // that is cut short, not RIFF/WAVE/"fmt "/"data" in that order, with no channel, a sample rate
    // below 1, or a data size that is negative or above MaxDataBytes; ArgumentException
    // "bitPerSample is not supported : bitPerSample = N" for other depths.
    static std::shared_ptr<Engine::AudioClip> ToAudioClip(std::span<const std::uint8_t> fileBytes,
                                                          const std::string& audioClipName);

private:
    static std::shared_ptr<Engine::AudioClip> CreateAudioClip(std::span<const std::uint8_t> data, int claimed,
                                                              int bitsPerSample, int channels, int sampleRate,
                                                              const std::string& audioClipName);
    static std::vector<float> Create8BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count);
    static std::vector<float> Create16BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count);
    static std::vector<float> Create32BITAudioClipData(std::span<const std::uint8_t> data, std::size_t count);
};

}  // namespace Tamsine::Audio
