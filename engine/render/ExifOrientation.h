#pragma once

#include <cstdint>
#include <span>

namespace Engine {

// The EXIF orientation tag: how the stored rows must be turned to show the picture upright.
// Cameras write it instead of turning the pixels.
enum class ExifOrientation : std::uint8_t {
    Normal = 1,
    MirrorHorizontal = 2,
    Rotate180 = 3,
    MirrorVertical = 4,
    Transpose = 5,   // mirrored across the top-left to bottom-right diagonal
    Rotate90 = 6,    // clockwise
    Transverse = 7,  // mirrored across the top-right to bottom-left diagonal
    Rotate270 = 8,
};

// The orientation in the body of a JPEG APP1 segment ("Exif\0\0" and a TIFF block). Normal when
// the segment is not EXIF, has no orientation or holds one out of range; every offset is checked
// against the segment, so any bytes are safe.
ExifOrientation ReadExifOrientation(std::span<const std::uint8_t> app1);

// Orientations 5 to 8 turn the picture on its side: width and height trade places.
inline bool SwapsSides(ExifOrientation orientation) { return static_cast<int>(orientation) >= 5; }

}  // namespace Engine
