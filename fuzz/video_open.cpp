// libFuzzer target: the video decoder opens any bytes, decodes the first frame, steps through the
// frames and converts them without crashing, reading out of bounds or going past its caps; refusals
// are VideoFormatException.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small caps keep each run fast; the checks are the same at any size.
    Engine::VideoLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxPixels = 1 << 16;
    limits.maxDurationSeconds = 60;
    try {
        auto decoder = Engine::VideoDecoder::Open(std::string(reinterpret_cast<const char*>(data), size), limits);
        Fuzz::Check(decoder->width() > 0 && decoder->height() > 0, "a prepared video has a size");
        Fuzz::Check(static_cast<std::int64_t>(decoder->width()) * decoder->height() <= limits.maxPixels,
                    "the pixel cap holds");
        Fuzz::Check(decoder->duration() > 0 && decoder->duration() <= limits.maxDurationSeconds,
                    "the duration cap holds");
        std::vector<Engine::Color32> pixels(8 * 6);
        decoder->WriteRgba(pixels, 8, 6);
        // Forward through the video, then back to the start as a loop does.
        for (double t : {0.25, 1.0, decoder->duration(), 0.0}) {
            decoder->SeekTo(t);
            Fuzz::Check(decoder->frameTime() >= 0, "frame times are never negative");
            decoder->WriteRgba(pixels, 8, 6);
        }
    } catch (const Engine::VideoFormatException&) {
    }
    return 0;
}
