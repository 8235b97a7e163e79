#pragma once

#include <cstdint>
#include <string>

namespace Brivel::Media {

// What one video file is written with. Audio fields are -1 for a video without sound.
struct EncoderConfig {
    std::int32_t Fps = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t AudioSampleRate = -1;
    std::int32_t AudioChannels = -1;
    std::string SavePath;

    bool HasAudio() const { return AudioSampleRate > 0 && AudioChannels > 0; }
    bool operator==(const EncoderConfig&) const = default;
};

}  // namespace Brivel::Media
