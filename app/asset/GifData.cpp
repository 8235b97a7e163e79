/*
 * Decodes the bytes of a GIF into textures with display times, and counts who is showing them.
 * SetGifData resets the source record and hands over to Fill, which reads the images one after
 * another on the worker pool, chooses the frames to keep once all delays are known, pads them on
 * the pool where needed and then makes the textures. An exception from Fill stops in SetGifData,
 * so callers learn the outcome from Source.complete.
 */
#include "app/asset/GifData.h"

#include <algorithm>
#include <exception>

#include "engine/core/Color32.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/GifDecoder.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/ThreadPool.h"

namespace Tamsine {

namespace {

struct DecodedGifFrame {
    std::vector<std::uint8_t> rgba;
    float delay = 0;
};

// The frame in a transparent buffer whose sides are multiples of 4, rows in the decoder's order.
std::vector<std::uint8_t> PadGifFrame(const std::vector<std::uint8_t>& rgba, int width, int height, int paddedWidth,
                                      int paddedHeight) {
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(paddedWidth) * paddedHeight * 4, 0);
    // The frame is centred; an odd remainder goes to the right and bottom. Width 197 padded to 200
    // leaves 1 column on the left and 2 on the right.
    const int left = (paddedWidth - width) / 2;
    const int top = (paddedHeight - height) / 2;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, static_cast<std::ptrdiff_t>(width) * 4,
                    padded.begin() + (static_cast<std::ptrdiff_t>(y + top) * paddedWidth + left) * 4);
    return padded;
}

// A texture of the pixels, the decoder's top row at the top.
std::shared_ptr<Engine::Texture2D> MakeGifTexture(const std::vector<std::uint8_t>& rgba, int width, int height) {
    auto texture = Engine::Texture2D::Create(width, height, Engine::TextureFormat::RGBA32, false);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Texture rows run from the bottom up and decoder rows from the top down, so y = 0 takes
        // the decoder's last row.
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                Engine::Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

}  // namespace

Engine::Disposable GifData::Scope() {
    ++*useCount_;
    // The disposable holds the counter itself, so it can still be disposed after this GifData is
    // gone.
    return Engine::Disposable::Create([count = useCount_] { --*count; });
}

float GifData::DelaySeconds(int centiseconds) {
    return centiseconds > 1 ? static_cast<float>(centiseconds) / 100.0f : 0.1f;
}

std::vector<std::pair<int, float>> GifData::SelectFrames(const std::vector<float>& delays) {
    std::vector<std::pair<int, float>> kept;
    if (delays.empty()) return kept;
    // Each frame adds MaxFrameCount / count to acc, and a frame is kept when acc reaches 1. For
    // 400 frames of 0.05 s the step is 0.25: frames 0 to 2 are carried and frame 3 is kept with
    // 0.2 s. Up to 100 frames the step is at least 1, so all are kept with their own delay.
    const float step = static_cast<float>(MaxFrameCount) / static_cast<float>(delays.size());
    float acc = 0, carry = 0;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        acc = acc + step;
        if (acc < 1.0f) {
            carry = carry + delays[i];
            continue;
        }
        acc = acc - 1.0f;
        kept.emplace_back(static_cast<int>(i), carry + delays[i]);
        carry = 0;
    }
    return kept;
}

void GifData::DestroyFrames() {
    for (auto& texture : Frames) Engine::Object::DestroyImmediate(texture.get());
    Frames.clear();
    Delays.clear();
}

bool GifData::IsWithin(const Engine::GifDecoder::Limits& limits) const {
    // The screen area is multiplied in 64 bits, since two large int sides could overflow.
    if (Source.bytes > limits.maxBytes || Source.largestSide > limits.maxSide || Source.images > limits.maxFrames ||
        static_cast<std::int64_t>(Source.width) * Source.height > limits.maxCanvasPixels)
        return false;
    if (Frames.size() > static_cast<std::size_t>(std::max(limits.maxFrames, 0))) return false;
    // Textures are padded to multiples of 4.
    const int paddedSide = limits.maxSide + (4 - limits.maxSide % 4) % 4;
    // A maxSide of 1022 allows textures of 1024, while 1024 stays 1024. Null frames are passed
    // over.
    return std::none_of(Frames.begin(), Frames.end(), [&](const std::shared_ptr<Engine::Texture2D>& frame) {
        return frame && (frame->width() > paddedSide || frame->height() > paddedSide);
    });
}

Engine::Task<void> GifData::SetGifData(std::vector<std::uint8_t> bytes, Engine::CancellationToken token,
                                       Engine::GifDecoder::Limits limits) {
    Source = SourceInfo{};
    // Taken before the bytes are moved into Fill, which leaves nothing here to measure.
    Source.bytes = bytes.size();
    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto fill = Fill(std::move(bytes), token, limits);
    try {
        co_await fill;
    } catch (...) {
        Engine::Debug::LogError("GIF decoding ended: " + Engine::ExceptionMessage(std::current_exception()));
    }
}

Engine::Task<void> GifData::Fill(std::vector<std::uint8_t> bytes, Engine::CancellationToken token,
                                 Engine::GifDecoder::Limits limits) {
    {
        // Shared with the pool work, so the decoder lives as long as a read of it does. Each read
        // is awaited before the next Peek, so the two never touch it at once.
        auto decoder = std::make_shared<Engine::GifDecoder>(bytes, limits);
        bytes.clear();
        const int width = decoder->width(), height = decoder->height();
        Source.width = width;
        Source.height = height;
        Source.largestSide = decoder->largestSide();
        std::vector<DecodedGifFrame> decoded;
        while (decoder->HasMore()) {
            const Engine::GifDecoder::Token ahead = decoder->Peek();
            if (ahead == Engine::GifDecoder::Token::Image) {
                token.ThrowIfCancellationRequested();
                // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
                auto read = Engine::ThreadPool::Run([decoder] { return decoder->ReadImage(); });
                Engine::GifCanvas canvas = co_await read;
                Source.images = decoder->frameCount();
                Source.largestSide = decoder->largestSide();
                // Checked again because the token may have been cancelled while the image was
                // being read.
                token.ThrowIfCancellationRequested();
                decoded.push_back({std::move(canvas.rgba), DelaySeconds(canvas.delayCentiseconds)});
            } else if (ahead == Engine::GifDecoder::Token::Comment) {
                Engine::Debug::Log(decoder->ReadComment());
            } else {
                decoder->Skip();
            }
        }

        // Textures are made only after the loop has read everything, because SelectFrames needs
        // the full number of frames. An exception during reading therefore leaves no new textures.
        std::vector<float> delays;
        for (const auto& frame : decoded) delays.push_back(frame.delay);
        // The outer remainder keeps multiples of 4 as they are: 198 gives 198 + 2 = 200, and 200
        // gives 200 + 0.
        const int paddedWidth = width + (4 - width % 4) % 4;
        const int paddedHeight = height + (4 - height % 4) % 4;
        for (const auto& [index, shown] : SelectFrames(delays)) {
            auto& frame = decoded[static_cast<std::size_t>(index)];
            if (paddedWidth != width || paddedHeight != height) {
                token.ThrowIfCancellationRequested();
                auto pad = Engine::ThreadPool::Run([rgba = std::move(frame.rgba), width, height, paddedWidth, paddedHeight] {
                    return PadGifFrame(rgba, width, height, paddedWidth, paddedHeight);
                });
                frame.rgba = co_await pad;
                token.ThrowIfCancellationRequested();
            }
            Frames.push_back(MakeGifTexture(frame.rgba, paddedWidth, paddedHeight));
            Delays.push_back(shown);
            // The swap gives the pixel memory back at once, where clear() would keep its capacity
            // until decoded goes away.
            std::vector<std::uint8_t>().swap(frame.rgba);
        }
        // Reached only when nothing above threw, which is what callers rely on.
        Source.complete = true;
    }
}

}  // namespace Tamsine
