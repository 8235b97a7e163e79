/*
 * Turns the bytes of a WAV file into mono float samples. DecodeMonoWav walks the chunks in order,
 * keeps the format from "fmt " and returns at the first "data" chunk, using ReadLittle for the
 * header fields and DecodeSample for each sample. The format chunk must therefore come before the
 * data.
 */
#include "engine/audio/MonoWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Exceptions.h"

namespace Engine::Detail {

namespace {

// Goes from the last byte to the first, so the bytes 34 12 give 0x1234. The caller must make sure
// that size bytes, at most 4, exist at the position.
std::uint32_t ReadLittle(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

float DecodeSample(std::string_view bytes, std::size_t at, int bits, bool isFloat) {
    if (isFloat) {
        const std::uint32_t raw = ReadLittle(bytes, at, 4);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        // NaN and infinity become silence, so they cannot spoil the channel average.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.992. The
        // wider ones are signed, so the casts bring back the sign: 0x8000 gives -1.
        case 8: return (static_cast<float>(static_cast<unsigned char>(bytes[at])) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(ReadLittle(bytes, at, 2))) / 32768.0f;
        default: return static_cast<float>(static_cast<std::int32_t>(ReadLittle(bytes, at, 4))) / 2147483648.0f;
    }
}

}  // namespace

MonoSound DecodeMonoWav(std::string_view bytes, const std::string& file) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw IOException(file + " is not a WAV file");

    int channels = 0, frequency = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t length = ReadLittle(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Limits the chunk to the bytes there are, whatever length it claims.
        const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size() - body));
        if (id == "fmt ") {
            if (available < 16) throw IOException(file + " has a short format chunk");
            format = static_cast<int>(ReadLittle(bytes, body, 2));
            channels = static_cast<int>(ReadLittle(bytes, body + 2, 2));
            frequency = static_cast<int>(ReadLittle(bytes, body + 4, 4));
            bits = static_cast<int>(ReadLittle(bytes, body + 14, 2));
        } else if (id == "data") {
            const bool isFloat = format == 3;
            // Values still at 0, because no format chunk came first, are refused here, which also
            // keeps frameBytes above 0.
            if (channels < 1 || frequency < 1 || !(format == 1 || format == 0xFFFE || (isFloat && bits == 32)) ||
                !(bits == 8 || bits == 16 || bits == 32))
                throw IOException(file + " is not 8, 16 or 32-bit PCM or 32-bit float");
            const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(channels);
            MonoSound sound;
            sound.frequency = frequency;
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a
            // frame, make 2 frames.
            sound.samples.resize(available / frameBytes);
            for (std::size_t frame = 0; frame < sound.samples.size(); ++frame) {
                float sum = 0;
                for (int channel = 0; channel < channels; ++channel)
                    sum += DecodeSample(bytes, body + frame * frameBytes + static_cast<std::size_t>(channel * bits / 8), bits, isFloat);
                sound.samples[frame] = sum / static_cast<float>(channels);
            }
            return sound;
        }
        // Chunks are padded to an even length, so one of 5 bytes is stepped over as 6. The 64-bit
        // length cannot wrap when 1 is added.
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(length + (length & 1), bytes.size() - body));
    }
    throw IOException(file + " has no format and data chunks");
}

}  // namespace Engine::Detail
