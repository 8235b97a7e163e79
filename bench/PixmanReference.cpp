/*
 * Wraps pixman images over buffers that the class owns, with colours premultiplied on the way in.
 * Transform, filter and repeat stay on a pixman image between calls, so Over and Brightness set
 * all three on their source before compositing.
 */
#include "PixmanReference.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/render/PixelMath.h"

namespace PixmanReference {
namespace {

// The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 32768. Clamping first keeps the
// result within 16 bits.
std::uint16_t Level16(float value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

// Red 1 at alpha 0.5 gives 32768 in both channels.
pixman_color_t PremultipliedColor(Engine::Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {Level16(c.r * a), Level16(c.g * a), Level16(c.b * a), Level16(a)};
}

pixman_transform_t ToPixman(const Affine& m) {
    pixman_f_transform_t f;
    f.m[0][0] = m.xx;
    f.m[0][1] = m.xy;
    f.m[0][2] = m.x0;
    f.m[1][0] = m.yx;
    f.m[1][1] = m.yy;
    f.m[1][2] = m.y0;
    f.m[2][0] = 0;
    f.m[2][1] = 0;
    f.m[2][2] = 1;
    pixman_transform_t t;
    // pixman stores matrices in 16.16 fixed point, so a scale or offset beyond about 32767 cannot
    // be converted.
    if (!pixman_transform_from_pixman_f_transform(&t, &f)) throw std::runtime_error("pixman transform out of range");
    return t;
}

}  // namespace

// pixman draws straight into `pixels_`, so the vector is initialised before `image_` and must not
// be resized while that lives. The stride is in bytes, four per pixel.
Image::Image(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      image_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4)) {
    if (!image_) throw std::runtime_error("pixman image");
}

// `straight` must hold at least width * height pixels.
Image::Image(std::span<const Engine::Color32> straight, int width, int height) : Image(width, height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Flips the rows: with height 4, row 0 here reads row 3 of the input.
            const Engine::Color32 c =
                Engine::Pixels::Premultiply(straight[static_cast<std::size_t>(height - 1 - y) * width + x]);
            // Alpha is widened to unsigned first, since shifting it by 24 as an int could reach
            // the sign bit.
            pixels_[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(c.b) | c.g << 8 | c.r << 16 | static_cast<std::uint32_t>(c.a) << 24;
        }
}

Image::~Image() { pixman_image_unref(image_); }

void Image::Clear(Engine::Color32 straight) {
    const pixman_color_t color = PremultipliedColor(straight);
    const pixman_rectangle16_t all = {0, 0, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_)};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, image_, &color, 1, &all);
}

void Image::Fill(int x, int y, int width, int height, Engine::Color color) {
    const pixman_color_t premultiplied = PremultipliedColor(color);
    const pixman_rectangle16_t box = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    // An opaque colour hides what lies beneath, so SRC can skip the blend.
    pixman_image_fill_rectangles(color.a >= 1 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, image_, &premultiplied, 1, &box);
}

void Image::Over(const Image& source, int x, int y, int width, int height, const Affine& toSource, bool padEdges,
                 float opacity) {
    // Source and destination origins alike: the transform sees absolute destination coordinates.
    pixman_transform_t transform = ToPixman(toSource);
    pixman_image_set_transform(source.image_, &transform);
    pixman_image_set_filter(source.image_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source.image_, padEdges ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    pixman_image_t* mask = nullptr;
    if (opacity < 1) {
        const pixman_color_t alpha = {0, 0, 0, Level16(opacity)};
        mask = pixman_image_create_solid_fill(&alpha);
    }
    // A null mask means full opacity.
    pixman_image_composite32(PIXMAN_OP_OVER, source.image_, mask, image_, x, y, 0, 0, x, y, width, height);
    if (mask) pixman_image_unref(mask);
}

void Image::Brightness(const Image& source, float brightness) {
    // A component-alpha mask scales each channel on its own: colour by the brightness, alpha by 1.
    const std::uint16_t level = Level16(brightness);
    const pixman_color_t scale = {level, level, level, 0xFFFF};
    pixman_image_t* mask = pixman_image_create_solid_fill(&scale);
    // Without this only the mask's alpha, which is 1, would count and the colours would stay
    // undimmed.
    pixman_image_set_component_alpha(mask, 1);
    // Drops any mapping an earlier Over left, so pixels match one to one.
    pixman_image_set_transform(source.image_, nullptr);
    pixman_image_set_filter(source.image_, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(source.image_, PIXMAN_REPEAT_NONE);
    pixman_image_composite32(PIXMAN_OP_SRC, source.image_, mask, image_, 0, 0, 0, 0, 0, 0, width_, height_);
    pixman_image_unref(mask);
}

// `width` and `height` must not be 0. Stretching u 0, w 100 over x 10, width 50 gives xx 2 and x0
// -20, so x 10 maps to 0 and x 60 to 100.
Affine Stretch(double u, double v, double w, double h, int x, int y, int width, int height) {
    Affine m;
    m.xx = w / width;
    m.yy = h / height;
    m.x0 = u - x * m.xx;
    m.y0 = v - y * m.yy;
    return m;
}

}  // namespace PixmanReference
