#pragma once

// The benchmarks' yardstick: the same pictures composed with pixman (premultiplied a8r8g8b8 images,
// the format its fast paths cover best; PIXMAN_OP_OVER, bilinear filtering), so a counter can say
// how our renderer compares with a mature 2D compositor on the same machine and in the same process.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"

typedef union pixman_image pixman_image_t;

namespace PixmanReference {

// Destination pixel centre to source texel coordinates: (x, y) -> (xx * x + xy * y + x0, yx * x + yy * y + y0).
struct Affine {
    double xx = 1, xy = 0, x0 = 0;
    double yx = 0, yy = 1, y0 = 0;
};

// Premultiplied pixels, B, G, R, A in memory, top row first.
class Image {
public:
    Image(int width, int height);
    // Straight-alpha pixels (bottom row first, as textures store them), premultiplied on the way in.
    Image(std::span<const Engine::Color32> straight, int width, int height);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    int width() const { return width_; }
    int height() const { return height_; }
    pixman_image_t* get() const { return image_; }
    std::span<const std::uint32_t> pixels() const { return pixels_; }

    // Every pixel to one colour (PIXMAN_OP_SRC).
    void Clear(Engine::Color32 straight);
    // A solid colour over a rectangle: replaced when opaque, else composed over.
    void Fill(int x, int y, int width, int height, Engine::Color color);
    // `source` over the rectangle through `toSource`, bilinear, clamped at its edges or transparent
    // outside (`padEdges` false), with an opacity mask when `opacity` is below 1.
    void Over(const Image& source, int x, int y, int width, int height, const Affine& toSource, bool padEdges = true,
              float opacity = 1);
    // `source` with its colour channels times `brightness` (at most 1), alpha kept, into this image.
    void Brightness(const Image& source, float brightness);

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* image_;
};

// The mapping that stretches the texel rectangle (u, v, w, h) over the destination rectangle
// (x, y, width, height).
Affine Stretch(double u, double v, double w, double h, int x, int y, int width, int height);

}  // namespace PixmanReference
