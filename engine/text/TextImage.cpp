/*
 * Keeps a block of straight-alpha pixels whose size is fixed at construction, and composites
 * colours into it with integer arithmetic. Column x of row y lies at y * width + x. GetPixel and
 * SetPixel throw for a point outside, while Blend returns without drawing, so a caller may let a
 * shape run past the edges.
 */
#include "engine/text/TextImage.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

TextImage::TextImage(int width, int height, Color32 fill) {
    if (width < 0 || width > MaxSide) throw ArgumentOutOfRangeException("width");
    if (height < 0 || height > MaxSide) throw ArgumentOutOfRangeException("height");
    // Both sides can pass their own check and still ask for too much: 16384 x 4096 is exactly the
    // 67108864 pixels allowed, and one more row throws.
    if (static_cast<std::int64_t>(width) * height > MaxPixels)
        throw ArgumentOutOfRangeException("height", "The image would have more than TextImage::MaxPixels pixels.");
    width_ = width;
    height_ = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // A clear image, as every text starts, is zeroed in one go.
    if (fill == Color32()) {
        pixels_.clear();
        pixels_.resize(count);
    } else {
        pixels_.assign(count, fill);
    }
}

Color32 TextImage::GetPixel(int x, int y) const {
    if (x < 0 || x >= width_) throw ArgumentOutOfRangeException("x");
    if (y < 0 || y >= height_) throw ArgumentOutOfRangeException("y");
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TextImage::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || x >= width_) throw ArgumentOutOfRangeException("x");
    if (y < 0 || y >= height_) throw ArgumentOutOfRangeException("y");
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void TextImage::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void TextImage::Blend(int x, int y, Color32 color, int coverage) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_ || coverage <= 0) return;
    Color32& target = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // An opaque colour over a clear pixel, as most glyph pixels are: what the blend below gives.
    if (target.a == 0 && color.a == 255) {
        target = Color32(color.r, color.g, color.b, static_cast<std::uint8_t>(std::min(coverage, 255)));
        return;
    }
    // Alphas scaled to 0 ... 255 * 255 keep the arithmetic in integers.
    const int sourceAlpha = color.a * std::min(coverage, 255);
    if (sourceAlpha == 0) return;
    // What the source leaves of the target's alpha. Opaque black at coverage 128 over opaque
    // white: sourceAlpha 32640, targetAlpha 127, alpha 128 + 127 = 255, and each channel becomes
    // (0 + 255 * 127 + 127) / 255 = 127.
    const int targetAlpha = target.a * (255 * 255 - sourceAlpha) / (255 * 255);
    const int alpha = sourceAlpha / 255 + targetAlpha;
    // Both shares can round down to 0, as with color.a 1 and coverage 100 over a clear pixel; mix
    // would then divide by zero.
    if (alpha == 0) return;
    auto mix = [&](int source, int destination) {
        return static_cast<std::uint8_t>(
            std::min(255, (source * sourceAlpha / 255 + destination * targetAlpha + alpha / 2) / alpha));
    };
    target = Color32(mix(color.r, target.r), mix(color.g, target.g), mix(color.b, target.b),
                     static_cast<std::uint8_t>(std::min(alpha, 255)));
}

}  // namespace Engine
