// The EXIF block of a JPEG's APP1 segment (engine/render/ExifOrientation), as photos from the
// device and other users carry it: any bytes give one of the eight orientations, every offset and
// count inside the block checked.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/ExifOrientation.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto orientation = static_cast<int>(Engine::ReadExifOrientation(std::span(data, size)));
    Fuzz::Check(orientation >= 1 && orientation <= 8, "the orientation is one of the eight");
    return 0;
}
