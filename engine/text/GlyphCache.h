#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Engine {

// One rasterised glyph. Rows run top-down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // From the pen position on the baseline to the left column and up to the top row.
    int left = 0;
    int top = 0;
    // Colour glyphs (emoji) hold premultiplied RGBA, four bytes a pixel; the others one coverage
    // byte a pixel, to be tinted with the text's colour.
    bool color = false;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width == 0 || height == 0; }
};

// Rasterised glyphs of one face by (glyph, size, synthetic style). Glyphs are shared with the
// layouts that use them, so dropping the cache never invalidates a layout. Thread-safe.
class GlyphCache {
public:
    using Rasterise = std::function<std::shared_ptr<const GlyphBitmap>()>;

    explicit GlyphCache(std::size_t capacity = 4096) : capacity_(capacity) {}

    // The cached glyph, or the result of `rasterise` cached under the key. `rasterise` runs
    // under the cache's lock, which also serialises the face's rasteriser.
    std::shared_ptr<const GlyphBitmap> GetOrAdd(std::uint64_t key, const Rasterise& rasterise);

    std::size_t size() const;
    void Clear();

    static std::uint64_t Key(std::uint32_t glyphId, int size26_6, bool syntheticBold, bool syntheticItalic);

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::unordered_map<std::uint64_t, std::shared_ptr<const GlyphBitmap>> glyphs_;
};

}  // namespace Engine
