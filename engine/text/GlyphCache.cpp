/*
 * Keeps rasterised glyphs in a recency list, with a map from key to list node for direct lookup.
 * Both containers and the byte total change together under one mutex. GetOrAdd rasterises on a
 * miss, then evicts from the list's tail until the new cost fits.
 */
#include "engine/text/GlyphCache.h"

#include "engine/core/Settings.h"

namespace Engine {

std::size_t GlyphCache::ConfiguredByteBudget() {
    const auto configured = Settings::GetInt("GlyphCacheBytes");
    return configured && *configured > 0 ? static_cast<std::size_t>(*configured) : DefaultByteBudget;
}

// The mutex is not recursive, so `rasterise` must not call back into this cache, and its result is
// dereferenced, so it must not be null.
std::shared_ptr<const GlyphBitmap> GlyphCache::GetOrAdd(std::uint64_t key, const Rasterise& rasterise) {
    std::lock_guard lock(mutex_);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        // Splicing moves the node without invalidating the iterator held in glyphs_.
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->glyph;
    }
    auto glyph = rasterise();
    const std::size_t cost = CostOf(*glyph);
    if (cost > byteBudget_) return glyph;
    while (!recent_.empty() && bytes_ + cost > byteBudget_) {
        bytes_ -= recent_.back().cost;
        glyphs_.erase(recent_.back().key);
        recent_.pop_back();
    }
    recent_.push_front(Entry{key, glyph, cost});
    glyphs_.emplace(key, recent_.begin());
    bytes_ += cost;
    return glyph;
}

std::size_t GlyphCache::size() const {
    std::lock_guard lock(mutex_);
    return glyphs_.size();
}

std::size_t GlyphCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void GlyphCache::Clear() {
    std::lock_guard lock(mutex_);
    glyphs_.clear();
    recent_.clear();
    bytes_ = 0;
}

std::uint64_t GlyphCache::Key(std::uint32_t glyphId, int size26_6, bool syntheticBold, bool syntheticItalic) {
    // Glyph 5 at size 768 with bold gives 5 << 32 | 3072 | 1.
    return (static_cast<std::uint64_t>(glyphId) << 32) | (static_cast<std::uint64_t>(size26_6 & 0x3FFFFFFF) << 2) |
           (syntheticBold ? 1u : 0u) | (syntheticItalic ? 2u : 0u);
}

std::size_t GlyphCache::CostOf(const GlyphBitmap& glyph) {
    // The bitmap, its record and a share of the cache's own nodes.
    constexpr std::size_t bookkeeping = sizeof(GlyphBitmap) + 96;
    return glyph.pixels.capacity() + bookkeeping;
}

}  // namespace Engine
