#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/render/PixelMemory.h"

namespace Engine {

enum class ImageFileType { Unknown, Png, Jpeg };

// How Decode lays out and treats a file.
struct ImageDecodeOptions {
    // Rows from the bottom of the picture up, as textures hold them; else from the top down.
    bool bottomRowFirst = false;
    // A photo the user picked from their own files: the EXIF orientation of a JPEG is applied, and a
    // JPEG over the side or pixel caps decodes scaled down by 2, 4 or 8 to the largest size within
    // them instead of being refused.
    bool photo = false;
};

// Pixels of a decoded file: RGBA8, width x height, rows as ImageDecodeOptions asked.
struct DecodedImage {
    int width = 0;
    int height = 0;
    ImageFileType type = ImageFileType::Unknown;
    // The file carries transparency (a PNG alpha channel or transparent palette entries).
    bool hasAlpha = false;
    PixelMemory rgba;
};

// PNG (libpng) and JPEG (libjpeg-turbo) in memory. Pure functions: any thread may call them.
// Files come from servers and other users, so decoding is bounded: a file over the byte cap or
// whose header claims more than the side or pixel caps is refused before any pixel memory is
// taken, pixel memory is only touched by rows that decode, and a truncated or corrupt file is an
// error, never a crash.
class ImageCodec {
public:
    // Largest encoded file accepted.
    static constexpr std::size_t MaxEncodedBytes = std::size_t{64} << 20;  // 64 MiB
    // Largest photo file read by DecodePhotoFile: phone cameras write 50 to 200 Mpx JPEGs.
    static constexpr std::size_t MaxPhotoFileBytes = std::size_t{256} << 20;  // 256 MiB
    // Largest width or height of a decoded picture.
    static constexpr int MaxSide = 8192;
    // Largest width x height of a decoded picture: 32 Mpixel, 128 MiB of RGBA.
    static constexpr std::int64_t MaxPixels = std::int64_t{32} << 20;

    // By the file's signature.
    static ImageFileType DetectType(std::span<const std::uint8_t> bytes);

    // Decodes a PNG or JPEG. On failure returns false, leaves `image` empty and says why in `error`.
    // JPEGs decode opaque (alpha 255), CMYK ones converted to RGB; any warning of the JPEG decoder
    // (premature end of data, corrupt entropy data) refuses the file.
    static bool Decode(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                       const ImageDecodeOptions& options = {});
    // Reads a photo the user picked (up to MaxPhotoFileBytes) and decodes it with `photo` set.
    static bool DecodePhotoFile(const std::filesystem::path& file, DecodedImage& image, std::string& error,
                                bool bottomRowFirst = false);

    // `rgba` holds width x height pixels, top row first. Without `withAlpha` the file is RGB and
    // alpha is dropped. Tuned for speed on app-drawn pictures (screenshots, text) over the last
    // bytes of size. False with a reason on failure (bad sizes, the library refusing).
    static bool EncodePng(std::span<const std::uint8_t> rgba, int width, int height, bool withAlpha,
                          std::vector<std::uint8_t>& file, std::string& error);
    // Baseline JPEG with 4:2:0 chroma; quality is clamped to 1..100. Alpha is dropped.
    static bool EncodeJpeg(std::span<const std::uint8_t> rgba, int width, int height, int quality,
                           std::vector<std::uint8_t>& file, std::string& error);

    // Whether a picture of that size is within MaxSide and MaxPixels.
    static bool WithinCaps(std::int64_t width, std::int64_t height);

private:
    static bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                          const ImageDecodeOptions& options);
    static bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                           const ImageDecodeOptions& options);
    static bool CheckEncodeInput(std::span<const std::uint8_t> rgba, int width, int height, std::string& error);
};

}  // namespace Engine
