/*
 * Prepares texture pixels for drawing: it classifies them as opaque or white and keeps a
 * premultiplied copy where one is needed. Acquire fills a Source from a cache keyed by texture
 * address, refreshing the entry when the texture changed, and TrimCache drops entries that are
 * gone or idle. The cache has no lock.
 */
#include "engine/render/TexelFilter.h"

#include <memory>
#include <span>
#include <unordered_map>

#include "engine/core/Time.h"

namespace Engine::Texels {
namespace {

struct CachedTexels {
    // Weak, so the cache never keeps a texture alive, and able to show that an address now belongs
    // to a different texture.
    std::weak_ptr<const Object> owner;
    std::uint32_t updateCount = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;
    bool white = false;
    // Made when a draw first needs it; never for an opaque texture, whose own pixels serve.
    bool premultipliedReady = false;
    std::vector<Color32> premultiplied;
    int lastUsedFrame = 0;
};

constexpr int CacheKeepFrames = 120;

std::unordered_map<const Texture*, CachedTexels>& TexelCache() {
    static auto* cache = new std::unordered_map<const Texture*, CachedTexels>;
    return *cache;
}

void Inspect(std::span<const Color32> pixels, bool& opaque, bool& white) {
    opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
    white =
        opaque && std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return Pixels::Pack(c) == 0xFFFFFFFFu; });
}

void Premultiply(std::span<const Color32> pixels, std::vector<Color32>& out) {
    out.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = Pixels::Premultiply(pixels[i]);
}

}  // namespace

// For size 4, Clamp takes -1 to 0 and 6 to 3, Repeat takes -1 to 3, and Mirror takes -1 to 0, 4 to
// 3 and 5 to 2. `size` must be above 0.
std::int64_t WrapIndex(std::int64_t index, std::int64_t size, TextureWrapMode mode) {
    if (index >= 0 && index < size) return index;
    switch (mode) {
        case TextureWrapMode::Clamp: return index < 0 ? 0 : size - 1;
        case TextureWrapMode::Mirror: {
            const std::int64_t period = 2 * size;
            std::int64_t m = index % period;
            // The remainder keeps the sign of the index, so negatives are shifted into 0..period -
            // 1.
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default: {
            const std::int64_t m = index % size;
            return m < 0 ? m + size : m;
        }
    }
}

bool Acquire(const Texture& texture, Source& source, bool needPremultiplied, std::vector<Color32>& scratch) {
    // Checked first because pixelBuffer() throws on a destroyed texture; `source` stays untouched.
    if (!texture.IsAlive()) return false;
    // This also carries out a pending deferred clear, so the inspection below sees the final
    // pixels.
    const std::span<const Color32> pixels = texture.pixelBuffer();
    source.straight = pixels.data();
    source.width = texture.width();
    source.height = texture.height();
    source.premultiplied = nullptr;
    if (texture.weak_from_this().expired()) {
        // Not owned by a shared_ptr: nothing tells when it goes, so it is not cached.
        Inspect(pixels, source.opaque, source.white);
        if (source.opaque) {
            source.premultiplied = pixels.data();
        } else if (needPremultiplied) {
            Premultiply(pixels, scratch);
            source.premultiplied = scratch.data();
        }
        return true;
    }
    CachedTexels& entry = TexelCache()[&texture];
    const auto owner = entry.owner.lock();
    // A new entry has an empty owner and therefore fails the first test, which makes first use and
    // refresh the same path. Pixel changes are noticed only through updateCount.
    if (owner.get() != &texture || entry.updateCount != texture.updateCount() || entry.width != texture.width() ||
        entry.height != texture.height()) {
        entry.owner = texture.weak_from_this();
        entry.updateCount = texture.updateCount();
        entry.width = texture.width();
        entry.height = texture.height();
        Inspect(pixels, entry.opaque, entry.white);
        entry.premultipliedReady = false;
    }
    if (needPremultiplied && !entry.opaque && !entry.premultipliedReady) {
        Premultiply(pixels, entry.premultiplied);
        entry.premultipliedReady = true;
    }
    // Frees the copy left from a time when the texture still had transparent texels; clear() would
    // keep the capacity.
    if (entry.opaque) std::vector<Color32>().swap(entry.premultiplied);
    entry.lastUsedFrame = Time::frameCount();
    source.opaque = entry.opaque;
    source.white = entry.white;
    // The pointer into the entry's vector survives rehashing of the map, but not a refresh of this
    // texture or its removal by TrimCache. It may be set even when the caller did not ask for it.
    if (entry.opaque)
        source.premultiplied = pixels.data();
    else if (entry.premultipliedReady)
        source.premultiplied = entry.premultiplied.data();
    return true;
}

void TrimCache() {
    auto& cache = TexelCache();
    const int frame = Time::frameCount();
    for (auto it = cache.begin(); it != cache.end();) {
        const auto owner = it->second.owner.lock();
        const bool gone = !owner || owner.get() != it->first || owner->IsDestroyed();
        // An entry last used at frame 100 is kept through frame 220 and erased at 221. erase
        // returns the next iterator, so only the other branch advances.
        if (gone || frame - it->second.lastUsedFrame > CacheKeepFrames)
            it = cache.erase(it);
        else
            ++it;
    }
}

std::size_t cacheSize() { return TexelCache().size(); }

}  // namespace Engine::Texels
