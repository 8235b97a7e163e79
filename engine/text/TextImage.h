#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color32.h"

namespace Engine {

// A plain RGBA8 image that texts are drawn into. Rows run top-down (row 0 is the top row) and
// alpha is straight (colours are not premultiplied), as PNG stores them.
class TextImage {
public:
    // The largest side and pixel count accepted.
    static constexpr int MaxSide = 16384;
    static constexpr std::int64_t MaxPixels = std::int64_t{64} << 20;

    TextImage() = default;
    // ArgumentOutOfRangeException for a negative side, one above MaxSide, or more than MaxPixels.
    TextImage(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    // y counts from the top row. ArgumentOutOfRangeException outside the image.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);

    // Row-major, top row first.
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

    // Composites a colour with this much coverage (0 ... 255) over the pixel ("over", straight
    // alpha). Points outside the image are ignored.
    void Blend(int x, int y, Color32 color, int coverage);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace Engine
