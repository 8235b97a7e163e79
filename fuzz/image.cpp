// Image files from servers and other users (engine/render/ImageCodec), PNG or JPEG by signature:
// any bytes either decode to a picture within the caps or fail with a reason, never anything else.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::ImageCodec;
    Engine::DecodedImage image;
    std::string error;
    if (ImageCodec::Decode(std::span(data, size), image, error)) {
        Fuzz::Check(ImageCodec::WithinCaps(image.width, image.height) && image.width > 0 && image.height > 0,
                    "a decoded picture is within the caps");
        Fuzz::Check(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                    "a decoded picture holds width x height pixels");
    } else {
        Fuzz::Check(image.rgba.empty() && !error.empty(), "a refused file leaves no pixels and says why");
    }
    return 0;
}
