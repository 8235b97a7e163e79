// PNG decoding past libpng's checksums. The input is a PNG whose IDAT chunks hold the image data
// before compression; the target rebuilds the file, deflating that data into one IDAT chunk and
// giving every chunk its CRC, so a mutation reaches the decoder instead of failing a checksum.
// The raw-bytes target (image) covers damaged checksums and streams.

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t ReadBig32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void AppendBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    AppendBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBig32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 1) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

// Chunks as length, type, data and a CRC that is ignored; a length past the end takes what is left.
std::vector<std::uint8_t> Rebuild(std::span<const std::uint8_t> input) {
    if (input.size() >= Signature.size() && std::equal(Signature.begin(), Signature.end(), input.begin()))
        input = input.subspan(Signature.size());
    std::vector<std::uint8_t> file(Signature.begin(), Signature.end());
    std::vector<std::uint8_t> imageData;
    std::size_t imageDataAt = 0;
    bool sawImageData = false;
    while (input.size() >= 8) {
        const std::size_t length = std::min<std::size_t>(ReadBig32(input.data()), input.size() - 8);
        const std::string_view type(reinterpret_cast<const char*>(input.data() + 4), 4);
        const auto data = input.subspan(8, length);
        input = input.subspan(std::min(input.size(), 8 + length + 4));
        if (type == "IDAT") {
            if (!sawImageData) imageDataAt = file.size();
            sawImageData = true;
            imageData.insert(imageData.end(), data.begin(), data.end());
        } else {
            AppendChunk(file, type, data);
        }
    }
    if (sawImageData) {
        std::vector<std::uint8_t> chunk;
        AppendChunk(chunk, "IDAT", Deflate(imageData));
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(imageDataAt), chunk.begin(), chunk.end());
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::ImageCodec;
    const std::vector<std::uint8_t> file = Rebuild(std::span(data, size));
    Engine::DecodedImage image;
    std::string error;
    if (ImageCodec::Decode(file, image, error)) {
        Fuzz::Check(ImageCodec::WithinCaps(image.width, image.height) && image.width > 0 && image.height > 0,
                    "a decoded picture is within the caps");
        Fuzz::Check(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                    "a decoded picture holds width x height pixels");
    } else {
        Fuzz::Check(image.rgba.empty() && !error.empty(), "a refused file leaves no pixels and says why");
    }
    return 0;
}
