// libFuzzer target: the WAV files a scripted microphone plays, mixed down to mono. Any input must
// end in a sound of whole samples within -1 to 1 at a frequency above 0, or in IOException.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/MonoWav.h"
#include "engine/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto sound =
            Engine::Detail::DecodeMonoWav(std::string_view(reinterpret_cast<const char*>(data), size), "input.wav");
        if (sound.frequency < 1 || sound.samples.size() > size) __builtin_trap();
        for (const float sample : sound.samples)
            if (!(sample >= -1.0f && sample <= 1.0f)) __builtin_trap();
    } catch (const Engine::IOException&) {
    }
    return 0;
}
