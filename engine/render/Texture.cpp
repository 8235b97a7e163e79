/*
 * Owns a texture's pixel memory and reads colours from it. Allocation or adoption installs a
 * buffer, a clear may stay pending in deferredClear_, and normal pixel access settles it first,
 * even through const methods. Sampling turns normalised coordinates into texel indices, wraps them
 * and reads through WrappedPixel. Destroying the object frees the pixels, while the C++ object can
 * live on until its last owner lets go.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/PixelMath.h"

namespace Engine {
namespace {

std::atomic<int> liveTextures{0};

// A texel index from a floored coordinate; far-out and non-finite coordinates stay castable.
int ToIndex(float floored) {
    // Casting NaN or an out-of-range float to int is undefined, hence the cut at 2^30. That also
    // leaves room for the x0 + 1 in SampleBilinear.
    constexpr float limit = 1 << 30;
    if (!(floored > -limit)) return floored != floored ? 0 : -(1 << 30);
    if (floored > limit) return 1 << 30;
    return static_cast<int>(floored);
}

}  // namespace

Texture::Texture() { ++liveTextures; }

Texture::~Texture() { LeaveLiveCount(); }

// Reached from both OnDestroyObject and the destructor; counted_ makes sure a texture leaves the
// count once.
void Texture::LeaveLiveCount() {
    if (counted_) {
        counted_ = false;
        --liveTextures;
    }
}

int Texture::LiveCount() { return liveTextures.load(); }

Vector2 Texture::texelSize() const {
    return {width_ > 0 ? 1.0f / static_cast<float>(width_) : 0.0f,
            height_ > 0 ? 1.0f / static_cast<float>(height_) : 0.0f};
}

void Texture::CheckSize(int width, int height) {
    // Both limits matter: 16384 x 4096 is exactly MaxPixels and passes, while 16384 x 16384 has
    // valid sides but too many pixels.
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize ||
        static_cast<std::int64_t>(width) * height > MaxPixels)
        throw ArgumentException("Texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is out of range (1 to " + std::to_string(MaxSize) + " a side).",
                                "width");
}

void Texture::AllocatePixels(int width, int height) {
    // Runs before any member changes, so a refused size leaves the old buffer and dimensions in
    // place.
    CheckSize(width, height);
    pixels_ = PixelMemory(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Color32));
    // A pending fill was meant for the old contents and must not overwrite the new buffer.
    deferredClear_.reset();
    width_ = width;
    height_ = height;
}

void Texture::AdoptPixels(int width, int height, PixelMemory pixels) {
    CheckSize(width, height);
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Color32))
        throw ArgumentException("The pixel memory does not match the texture size.", "pixels");
    pixels_ = std::move(pixels);
    deferredClear_.reset();
    width_ = width;
    height_ = height;
}

void Texture::ThrowIfDestroyed() const {
    if (IsDestroyed()) ThrowMissingObject();
}

// Writing through the span does not raise updateCount; the writer must call IncrementUpdateCount
// for cached copies to be refreshed.
std::span<Color32> Texture::pixelBuffer() {
    ThrowIfDestroyed();
    SettleDeferredClear();
    return pixels_.pixels();
}

std::span<const Color32> Texture::pixelBuffer() const {
    ThrowIfDestroyed();
    SettleDeferredClear();
    return pixels_.pixels();
}

std::span<Color32> Texture::pixelsAsStored() {
    ThrowIfDestroyed();
    return pixels_.pixels();
}

// Only records the colour; a second call before the fill replaces the first.
void Texture::DeferClear(Color32 color) {
    ThrowIfDestroyed();
    deferredClear_ = color;
}

void Texture::SettleDeferredClear() const {
    if (!deferredClear_) return;
    const Color32 color = *deferredClear_;
    deferredClear_.reset();
    const std::span<Color32> pixels = pixels_.pixels();
    // The narrowing to int fits, since CheckSize caps the count at MaxPixels, 2^26.
    PixelKernels::Fill(reinterpret_cast<Pixels::PixelWord*>(pixels.data()), Pixels::Pack(color),
                       static_cast<int>(pixels.size()));
}

int Texture::WrapIndex(int index, int size) const {
    if (index >= 0 && index < size) return index;
    switch (wrapMode_) {
        case TextureWrapMode::Clamp:
            return index < 0 ? 0 : size - 1;
        // The mirrored pattern repeats every two sizes. For size 4, index 5 gives m = 5 and then 8
        // - 1 - 5 = 2, and the edge texel appears twice in a row (3, then 4 as 3).
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            int m = index % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default: {
            int m = index % size;
            return m < 0 ? m + size : m;
        }
    }
}

Color32 Texture::WrappedPixel(int x, int y) const {
    ThrowIfDestroyed();
    SettleDeferredClear();
    x = WrapIndex(x, width_);
    y = WrapIndex(y, height_);
    return pixels_.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

Color Texture::SamplePoint(float u, float v) const {
    ThrowIfDestroyed();
    // Floor rather than a plain cast, which would round -0.5 to 0 and break wrapping just below
    // zero.
    int x = ToIndex(std::floor(u * static_cast<float>(width_)));
    int y = ToIndex(std::floor(v * static_cast<float>(height_)));
    return WrappedPixel(x, y);
}

Color Texture::SampleBilinear(float u, float v) const {
    ThrowIfDestroyed();
    // The half texel shift puts texel centres on whole numbers. With width 4 and u = 0.5, fx is
    // 1.5, so texels 1 and 2 mix equally.
    float fx = u * static_cast<float>(width_) - 0.5f;
    float fy = v * static_cast<float>(height_) - 0.5f;
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    // Infinity minus infinity is NaN, which would spoil every weight.
    float tx = std::isfinite(fx) ? fx - x0f : 0.0f;
    float ty = std::isfinite(fy) ? fy - y0f : 0.0f;
    int x0 = ToIndex(x0f);
    int y0 = ToIndex(y0f);
    const Color texels[4] = {WrappedPixel(x0, y0), WrappedPixel(x0 + 1, y0), WrappedPixel(x0, y0 + 1),
                             WrappedPixel(x0 + 1, y0 + 1)};
    const float weights[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    // Premultiplied: each texel's colour counts by its alpha, so transparent texels add nothing.
    Color sum(0, 0, 0, 0);
    // Opaque red and fully transparent green at half weight each sum to (0.5, 0, 0, 0.5); dividing
    // by alpha below gives pure red at alpha 0.5, with no green.
    for (int i = 0; i < 4; ++i) {
        const float w = weights[i] * texels[i].a;
        sum.r += texels[i].r * w;
        sum.g += texels[i].g * w;
        sum.b += texels[i].b * w;
        sum.a += w;
    }
    // Avoids dividing by zero when no texel contributes.
    if (sum.a <= 0) return {0, 0, 0, 0};
    return {std::min(1.0f, sum.r / sum.a), std::min(1.0f, sum.g / sum.a), std::min(1.0f, sum.b / sum.a),
            std::min(1.0f, sum.a)};
}

Color Texture::Sample(float u, float v) const {
    return filterMode_ == FilterMode::Point ? SamplePoint(u, v) : SampleBilinear(u, v);
}

// Width and height keep their values, so size queries still answer after destruction while pixel
// access throws.
void Texture::OnDestroyObject() {
    pixels_ = PixelMemory();
    deferredClear_.reset();
    LeaveLiveCount();
}

}  // namespace Engine
