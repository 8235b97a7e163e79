#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/PixelMemory.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
ENGINE_ENUM(FilterMode, Point, Bilinear, Trilinear)

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };
ENGINE_ENUM(TextureWrapMode, Repeat, Clamp, Mirror)

// A picture in memory: RGBA8 pixels, row-major, row 0 the bottom row. Textures are engine objects:
// Object::Destroy releases the pixel memory (at the end of the frame; DestroyImmediate at once),
// handles then read as missing, and pixel access on a destroyed texture throws
// NullReferenceException. Main thread only.
class Texture : public Object {
public:
    // Either side of any texture, at most, and width x height at most.
    static constexpr int MaxSize = 16384;
    static constexpr std::int64_t MaxPixels = std::int64_t{64} << 20;

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    // (1 / width, 1 / height).
    Vector2 texelSize() const;

    // Grows each time the pixels change in a way a drawer caching them should notice (Apply,
    // LoadImage, a blit or a render into it).
    std::uint32_t updateCount() const { return updateCount_; }
    void IncrementUpdateCount() { ++updateCount_; }

    // The colour buffer for the renderer: width x height pixels, row 0 the bottom row. Throws
    // NullReferenceException once destroyed.
    std::span<Color32> pixelBuffer();
    std::span<const Color32> pixelBuffer() const;

    // A fill of every pixel that has not happened yet (a camera's clear): a draw that covers every
    // pixel with opaque colour makes it unnecessary (DiscardDeferredClear); any other access to the
    // pixels fills first.
    void DeferClear(Color32 color);
    bool hasDeferredClear() const { return deferredClear_.has_value(); }
    void DiscardDeferredClear() { deferredClear_.reset(); }
    // The colour buffer as it is, a deferred clear still pending: only for the renderer, which
    // settles the clear before it draws.
    std::span<Color32> pixelsAsStored();

    // Colour at normalised coordinates ((0, 0) the bottom-left corner of the bottom-left pixel,
    // (1, 1) the top-right corner), with texel centres at (i + 0.5) / size as on a GPU and the
    // texture's wrap mode outside 0..1. Sample uses the filter mode (Trilinear samples as Bilinear:
    // no mip levels are kept). Bilinear filters premultiplied texels, as drawing does: transparent
    // texels add nothing to the colour, and where all four are transparent it is transparent black.
    Color Sample(float u, float v) const;
    Color SampleBilinear(float u, float v) const;
    Color SamplePoint(float u, float v) const;

    // Textures neither destroyed nor freed.
    static int LiveCount();

protected:
    Texture();
    // Zero-filled buffer of the new size. ArgumentException outside 1..MaxSize or over MaxPixels.
    void AllocatePixels(int width, int height);
    // Takes `pixels` (width x height RGBA8, row 0 the bottom row) as the buffer. ArgumentException
    // for a size out of range or memory of another size.
    void AdoptPixels(int width, int height, PixelMemory pixels);
    static void CheckSize(int width, int height);
    void ThrowIfDestroyed() const;
    // The pixel at (x, y) after the wrap mode brought it into the texture.
    Color32 WrappedPixel(int x, int y) const;
    void OnDestroyObject() override;

private:
    int WrapIndex(int index, int size) const;
    void LeaveLiveCount();
    void SettleDeferredClear() const;

    // Mutable: a deferred clear is settled by the first read.
    mutable PixelMemory pixels_;
    mutable std::optional<Color32> deferredClear_;
    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::uint32_t updateCount_ = 0;
    bool counted_ = true;
};

}  // namespace Engine
