// libFuzzer target: the GIF decoder reads any bytes as a token stream without crashing, reading out
// of bounds or exceeding its limits; refusals are GifDecodeException.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep each run fast; the checks are the same at any size.
    Engine::GifDecoder::Limits limits;
    limits.maxBytes = 1 << 20;
    limits.maxCanvasPixels = 1 << 16;
    limits.maxFrames = 64;
    limits.maxDecodedPixels = 1 << 20;
    limits.maxSide = 200;
    try {
        Engine::GifDecoder gif(std::span<const std::uint8_t>(data, size), limits);
        if (gif.width() > limits.maxSide || gif.height() > limits.maxSide) __builtin_trap();
        while (gif.HasMore()) {
            switch (gif.Peek()) {
                case Engine::GifDecoder::Token::Image: {
                    const Engine::GifCanvas canvas = gif.ReadImage();
                    if (canvas.rgba.size() != static_cast<std::size_t>(gif.width()) * gif.height() * 4) __builtin_trap();
                    if (gif.largestSide() > limits.maxSide || gif.frameCount() > limits.maxFrames) __builtin_trap();
                    break;
                }
                case Engine::GifDecoder::Token::Comment:
                    if (gif.ReadComment().size() > Engine::GifDecoder::MaxCommentBytes) __builtin_trap();
                    break;
                default:
                    gif.Skip();
                    break;
            }
        }
    } catch (const Engine::GifDecodeException&) {
    }
    return 0;
}
