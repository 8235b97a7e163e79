#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> jpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
    return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

ImageFileType ImageCodec::DetectType(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, pngSignature)) return ImageFileType::Png;
    if (StartsWith(bytes, jpegSignature)) return ImageFileType::Jpeg;
    return ImageFileType::Unknown;
}

bool ImageCodec::WithinCaps(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
    image = DecodedImage{};
    if (bytes.size() > MaxEncodedBytes) {
        error = "image file of " + std::to_string(bytes.size()) + " bytes is over the cap of " +
                std::to_string(MaxEncodedBytes) + " bytes";
        return false;
    }
    bool ok = false;
    switch (DetectType(bytes)) {
        case ImageFileType::Png:
            ok = DecodePng(bytes, image, error);
            break;
        case ImageFileType::Jpeg:
            ok = DecodeJpeg(bytes, image, error);
            break;
        case ImageFileType::Unknown:
            error = bytes.empty() ? "no image data" : "not a PNG or JPEG file";
            break;
    }
    if (!ok) image = DecodedImage{};
    return ok;
}

bool ImageCodec::CheckEncodeInput(std::span<const std::uint8_t> rgba, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " is empty";
        return false;
    }
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "pixel data does not match the image size";
        return false;
    }
    return true;
}

}  // namespace Engine
