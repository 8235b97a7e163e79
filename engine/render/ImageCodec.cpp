/*
 * Chooses a decoder for an encoded picture by its leading bytes and enforces the size limits
 * around it. A photo on disk is read whole into memory and then takes the same path through Decode
 * as bytes from elsewhere, with the photo options set. Failures come back as false with a reason
 * in the error string, and the picture is left empty. The checks on size caps and on encoder input
 * are shared with the format-specific code.
 */
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace Engine {
namespace {

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> jpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
    // The length test comes first, so input shorter than the prefix is never read past its end.
    return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

ImageFileType ImageCodec::DetectType(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, pngSignature)) return ImageFileType::Png;
    if (StartsWith(bytes, jpegSignature)) return ImageFileType::Jpeg;
    return ImageFileType::Unknown;
}

bool ImageCodec::WithinCaps(std::int64_t width, std::int64_t height) {
    // The sides are tested before the product, which then stays far from overflow. 8192 x 4096 is
    // exactly MaxPixels and passes; 8192 x 4097 does not.
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error,
                        const ImageDecodeOptions& options) {
    // Cleared up front so that the early return below also leaves no old picture behind.
    image = DecodedImage{};
    if (bytes.size() > (options.photo ? MaxPhotoFileBytes : MaxEncodedBytes)) {
        error = "image file of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
                std::to_string(options.photo ? MaxPhotoFileBytes : MaxEncodedBytes) + " bytes";
        return false;
    }
    bool ok = false;
    switch (DetectType(bytes)) {
        case ImageFileType::Png:
            ok = DecodePng(bytes, image, error, options);
            break;
        case ImageFileType::Jpeg:
            ok = DecodeJpeg(bytes, image, error, options);
            break;
        case ImageFileType::Unknown:
            error = bytes.empty() ? "no image data" : "not a PNG or JPEG file";
            break;
    }
    // A decoder may have set the size and filled some rows before failing; this drops the partial
    // picture.
    if (!ok) image = DecodedImage{};
    return ok;
}

bool ImageCodec::DecodePhotoFile(const std::filesystem::path& file, DecodedImage& image, std::string& error,
                                 bool bottomRowFirst) {
    image = DecodedImage{};
    std::error_code ec;
    // The error_code form reports a missing or unreadable file without throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the photo " + file.string() + ": " + ec.message();
        return false;
    }
    // Refused by size before any memory is taken for the contents.
    if (size > MaxPhotoFileBytes) {
        error = "photo file of " + std::to_string(size) + " bytes is over the cap of " +
                std::to_string(MaxPhotoFileBytes) + " bytes";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        error = "out of memory for the photo file";
        return false;
    }
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        error = "cannot open the photo " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // An empty file skips the read and passes the check below; Decode then reports that there is
    // no image data.
    const std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    // Catches a file that became shorter after its size was taken, as well as read errors.
    if (read != bytes.size()) {
        error = "cannot read the photo " + file.string();
        return false;
    }
    ImageDecodeOptions options;
    options.bottomRowFirst = bottomRowFirst;
    options.photo = true;
    return Decode(bytes, image, error, options);
}

bool ImageCodec::CheckEncodeInput(std::span<const std::uint8_t> rgba, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " is empty";
        return false;
    }
    // The match must be exact, with no padding between rows: 100 x 50 needs 20000 bytes. The
    // factors are widened first, since the product can exceed an int.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "pixel data does not match the image size";
        return false;
    }
    return true;
}

}  // namespace Engine
