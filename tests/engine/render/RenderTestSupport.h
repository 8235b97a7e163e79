/*
 * Gives the render tests predictable inputs from two sides: textures filled by a per-pixel
 * function, and encoded image bytes built or searched without an image library. The PNG side is
 * layered. HandPng::Build gathers header and rows, StoredZlib wraps the rows, PutChunk frames each
 * part, and PutBigEndian and Crc32 supply lengths and checksums. All of it is stateless apart from
 * the fields a caller sets on a HandPng before calling Build.
 */
#pragma once

// Small builders shared by the render tests: patterned textures and PNG files written by hand
// (stored deflate blocks, no library), so the decoder is fed files our encoder never makes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace RenderTest {

using Bytes = std::vector<std::uint8_t>;

// A texture whose pixel (x, y) is pixel(x, y).
inline std::shared_ptr<Engine::Texture2D> Patterned(int width, int height,
                                                    const std::function<Engine::Color32(int, int)>& pixel,
                                                    Engine::TextureFormat format = Engine::TextureFormat::RGBA32) {
    auto texture = Engine::Texture2D::Create(width, height, format);
    std::vector<Engine::Color32> pixels;
    // The x loop is the inner one, so the list is row-major starting at y = 0, and pixel (x, y)
    // ends up at index y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Every channel, alpha included, depends on the position, so a swapped axis, a shifted row or a
// lost alpha shows up in a compare. Pattern(4, 3) is (37, 33, 12, 59).
inline Engine::Color32 Pattern(int x, int y) {
    return {static_cast<std::uint8_t>((x * 7 + y * 3) % 256), static_cast<std::uint8_t>((y * 11) % 256),
            static_cast<std::uint8_t>((x * y) % 256), static_cast<std::uint8_t>((x * 5 + y * 13) % 256)};
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Bits are taken lowest first. 0u - (crc & 1u) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the body alone, while the checksum covers the four type letters and the body.
// An empty body is allowed and still gives a 12-byte chunk.
inline void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) blocks.
inline Bytes StoredZlib(const Bytes& data) {
    Bytes out = {0x78, 0x01};
    std::size_t pos = 0;
    // The body runs at least once, so empty data still gets one final block of length 0. 70000
    // bytes become a block of 65535 followed by a final one of 4465.
    do {
        std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
        bool last = pos + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // A stored block repeats its 16-bit length as its complement, low byte first in both.
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < data.size());
    // This is the Adler-32 checksum over the uncompressed bytes, which closes a zlib stream.
    // Reducing at each byte keeps both sums under 65521, so each fits its 16-bit half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

// Describes a PNG field by field. Nothing compares the rows, palette or depth with the declared
// size and colour type, so a test that wants a well-formed file has to keep them consistent.
struct HandPng {
    HandPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType,
            std::vector<Bytes> rows = {})
        : width(width), height(height), bitDepth(bitDepth), colorType(colorType), rows(std::move(rows)) {}

    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colorType = 6;
    // Rows of packed samples without the filter byte (filter 0 is added).
    std::vector<Bytes> rows;
    Bytes palette;       // PLTE body, when not empty
    Bytes transparency;  // tRNS body, when not empty
    // When false, the IDAT chunk is left out entirely, which differs from having no rows, where
    // IDAT holds an empty zlib stream.
    bool withImageData = true;

    Bytes Build() const {
        Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Bytes header;
        PutBigEndian(header, width);
        PutBigEndian(header, height);
        header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
        PutChunk(out, "IHDR", header);
        // PNG wants the palette before the transparency and both before the image data, so the
        // order of these calls matters.
        if (!palette.empty()) PutChunk(out, "PLTE", palette);
        if (!transparency.empty()) PutChunk(out, "tRNS", transparency);
        if (withImageData) {
            Bytes raw;
            for (const auto& row : rows) {
                raw.push_back(0);
                raw.insert(raw.end(), row.begin(), row.end());
            }
            PutChunk(out, "IDAT", StoredZlib(raw));
        }
        PutChunk(out, "IEND", {});
        return out;
    }
};

// Offset of the JPEG start-of-frame marker (baseline or progressive), walking the segments
// before it; npos when there is none.
inline std::size_t FindStartOfFrame(const Bytes& jpeg) {
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        std::uint8_t marker = jpeg[pos + 1];
        if (marker == 0xC0 || marker == 0xC2) return pos;
        // The stored length includes its own two bytes but not the two marker bytes. A segment at
        // 2 with length 16 puts the next marker at 20.
        pos += 2 + (static_cast<std::size_t>(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
    }
    return std::string::npos;
}

}  // namespace RenderTest
