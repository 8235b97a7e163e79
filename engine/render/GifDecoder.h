#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

// A GIF that cannot be read: not a GIF, truncated, corrupt, or over the decoder's limits.
class GifDecodeException : public Exception {
public:
    explicit GifDecodeException(std::string message) : Exception(std::move(message)) {}
};

// One image of a GIF as it shows: the whole logical screen with the image drawn over what the
// frames before it left (their disposal applied, transparent pixels keeping what lies beneath).
struct GifCanvas {
    // width x height RGBA8 pixels, rows from the top of the picture down, as the file holds them.
    std::vector<std::uint8_t> rgba;
    // The stored delay in hundredths of a second (0 when the image has no control block).
    int delayCentiseconds = 0;
};

// Reads a GIF (giflib) as a stream of tokens: images, comments and everything else. GIFs come
// from servers and other users, so it is bounded: a file over the byte cap, a screen or an image
// over the pixel or side cap, more images than the frame cap or more decoded pixels in all than
// the total cap is refused with GifDecodeException, as is every defect the library reports; an
// image over a cap is refused before any of its data is decoded, and nothing is read past the end
// of the bytes.
//
//     GifDecoder gif(bytes);
//     while (gif.HasMore()) {
//         switch (gif.Peek()) {
//             case GifDecoder::Token::Image: frames.push_back(gif.ReadImage()); break;
//             case GifDecoder::Token::Comment: Log(gif.ReadComment()); break;
//             default: gif.Skip();
//         }
//     }
//
// One thread at a time may use a decoder; it may move between threads between calls.
class GifDecoder {
public:
    struct Limits {
        std::size_t maxBytes = std::size_t{32} << 20;            // 32 MiB of file
        std::int64_t maxCanvasPixels = std::int64_t{16} << 20;    // a screen of 4096 x 4096
        int maxFrames = 2000;
        std::int64_t maxDecodedPixels = std::int64_t{64} << 20;  // 256 MiB of canvases in all
        int maxSide = 65535;                                      // of the screen and of each image
    };
    enum class Token { Image, Comment, Other, End };
    // Comments longer than this as UTF-8 are cut (at a character boundary).
    static constexpr std::size_t MaxCommentBytes = 4096;

    // Reads the header and the logical screen. The bytes are copied.
    explicit GifDecoder(std::span<const std::uint8_t> bytes);
    GifDecoder(std::span<const std::uint8_t> bytes, const Limits& limits);
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // The logical screen size from the header.
    int width() const { return width_; }
    int height() const { return height_; }
    // Images read so far.
    int frameCount() const { return frameCount_; }
    // The longest side of the screen and of the images read so far.
    int largestSide() const { return largestSide_; }

    // Whether a token other than the end lies ahead.
    bool HasMore() { return Peek() != Token::End; }
    // The token ahead, without consuming it. The end is the trailer, or the end of the bytes
    // after at least one image (a missing trailer is common and harmless).
    Token Peek();
    // The image ahead composed onto the canvas. InvalidOperationException when no image is ahead.
    GifCanvas ReadImage();
    // The comment ahead, its bytes as UTF-8 (ill-formed bytes as U+FFFD).
    // InvalidOperationException when no comment is ahead.
    std::string ReadComment();
    // Passes over the token ahead (an image is still decoded, so the next one composes right).
    void Skip();

    // Every image and comment of a GIF.
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<GifCanvas> frames;
        std::vector<std::string> comments;
    };
    static Decoded DecodeAll(std::span<const std::uint8_t> bytes);
    static Decoded DecodeAll(std::span<const std::uint8_t> bytes, const Limits& limits);

private:
    struct State;
    [[noreturn]] void Fail(const std::string& what, int error) const;
    void ReadExtension();

    std::unique_ptr<State> state_;
    Limits limits_;
    int width_ = 0;
    int height_ = 0;
    int frameCount_ = 0;
    int largestSide_ = 0;
};

}  // namespace Engine
