#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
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

// Rasterised glyphs of one face by (glyph, size, synthetic style), within a byte budget: when a
// new glyph would go over it, the least recently used glyphs leave first (a glyph larger than the
// whole budget is handed out without being kept). Glyphs are shared with the layouts that use
// them, so dropping one from the cache never invalidates a layout. Thread-safe.
class GlyphCache {
public:
    using Rasterise = std::function<std::shared_ptr<const GlyphBitmap>()>;

    static constexpr std::size_t DefaultByteBudget = std::size_t{32} << 20;
    // The setting "GlyphCacheBytes" when it is a positive number, else DefaultByteBudget.
    static std::size_t ConfiguredByteBudget();

    GlyphCache() : GlyphCache(ConfiguredByteBudget()) {}
    explicit GlyphCache(std::size_t byteBudget) : byteBudget_(byteBudget) {}

    // The cached glyph, or the result of `rasterise` cached under the key. `rasterise` runs
    // under the cache's lock, which also serialises the face's rasteriser.
    std::shared_ptr<const GlyphBitmap> GetOrAdd(std::uint64_t key, const Rasterise& rasterise);

    // Glyphs held, and the bytes they are counted at (pixels and bookkeeping).
    std::size_t size() const;
    std::size_t bytes() const;
    std::size_t byteBudget() const { return byteBudget_; }
    void Clear();

    static std::uint64_t Key(std::uint32_t glyphId, int size26_6, bool syntheticBold, bool syntheticItalic);
    // What one glyph counts against the budget.
    static std::size_t CostOf(const GlyphBitmap& glyph);

private:
    struct Entry {
        std::uint64_t key;
        std::shared_ptr<const GlyphBitmap> glyph;
        std::size_t cost;
    };

    mutable std::mutex mutex_;
    std::size_t byteBudget_;
    std::size_t bytes_ = 0;
    // Most recently used first.
    std::list<Entry> recent_;
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> glyphs_;
};

}  // namespace Engine
