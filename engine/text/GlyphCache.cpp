#include "engine/text/GlyphCache.h"

namespace Engine {

std::shared_ptr<const GlyphBitmap> GlyphCache::GetOrAdd(std::uint64_t key, const Rasterise& rasterise) {
    std::lock_guard lock(mutex_);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    auto glyph = rasterise();
    // A full cache starts over rather than tracking use: texts reuse few glyphs at few sizes, and
    // the layouts keep the glyphs they hold alive.
    if (glyphs_.size() >= capacity_) glyphs_.clear();
    glyphs_.emplace(key, glyph);
    return glyph;
}

std::size_t GlyphCache::size() const {
    std::lock_guard lock(mutex_);
    return glyphs_.size();
}

void GlyphCache::Clear() {
    std::lock_guard lock(mutex_);
    glyphs_.clear();
}

std::uint64_t GlyphCache::Key(std::uint32_t glyphId, int size26_6, bool syntheticBold, bool syntheticItalic) {
    return (static_cast<std::uint64_t>(glyphId) << 32) | (static_cast<std::uint64_t>(size26_6 & 0x3FFFFFFF) << 2) |
           (syntheticBold ? 1u : 0u) | (syntheticItalic ? 2u : 0u);
}

}  // namespace Engine
