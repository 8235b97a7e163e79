#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// A WAV file mixed down to mono, at its own frequency.
struct MonoSound {
    int frequency = 0;
    std::vector<float> samples;
};

// The PCM of a RIFF WAVE file (8, 16 or 32 bits, or 32-bit float, any channel count) mixed down
// to mono, each sample within -1 to 1. IOException naming `file` when the bytes are not such a
// file; a data chunk longer than the bytes is read as far as they go.
MonoSound DecodeMonoWav(std::string_view bytes, const std::string& file);

}  // namespace Engine::Detail
