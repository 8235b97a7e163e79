#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Texture2D;
}

namespace Tamsine {

// A texture entry of a template as the cache knows it: the entry's name and its exact PNG bytes.
// Changed bytes under the same name are another key, so a changed package never meets a stale
// texture. Made on any thread.
class TemplateTextureKey {
public:
    TemplateTextureKey() = default;
    TemplateTextureKey(std::string entry, std::span<const std::uint8_t> png);

    const std::string& entry() const { return entry_; }
    std::span<const std::uint8_t> png() const;
    std::uint64_t digest() const { return digest_; }

    friend bool operator==(const TemplateTextureKey& a, const TemplateTextureKey& b);

private:
    std::string entry_;
    std::shared_ptr<const std::vector<std::uint8_t>> png_;
    std::uint64_t digest_ = 0;
};

// Decoded template textures kept across template loads, so that an item loaded again (a room the
// post rig builds for every picture) reuses its pictures instead of decoding its PNGs again.
// Bounded by count and by bytes; the least recently used go first. Dropping a texture here only
// lets go of the cache's share: instances that still show it keep it. Textures handed out are
// shared by every template that uses them, so nothing may draw into them.
//
// Find, Add and Clear belong to the main thread; Holds may be asked from any thread, so that the
// workers decoding templates can skip the PNGs the cache already has.
class TemplateTextureCache {
public:
    static constexpr std::size_t DefaultMaxTextures = 32;
    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

    explicit TemplateTextureCache(std::size_t maxTextures = DefaultMaxTextures, std::size_t maxBytes = DefaultMaxBytes);
    ~TemplateTextureCache();
    TemplateTextureCache(const TemplateTextureCache&) = delete;
    TemplateTextureCache& operator=(const TemplateTextureCache&) = delete;

    // The cache template loads use; emptied at engine shutdown.
    static TemplateTextureCache& Shared();

    // Any thread: whether a texture of the key is kept (it may still go before Find asks).
    bool Holds(const TemplateTextureKey& key) const;
    // The kept texture of the key, now the most recently used; null when there is none (or it was
    // destroyed meanwhile).
    std::shared_ptr<Engine::Texture2D> Find(const TemplateTextureKey& key);
    // Keeps `texture` under the key as the most recently used, then lets the least recently used go
    // until both bounds hold. A texture larger than the byte bound alone is not kept.
    void Add(const TemplateTextureKey& key, std::shared_ptr<Engine::Texture2D> texture);
    void Clear();

    std::size_t Count() const;
    // The pixels and PNG bytes kept.
    std::size_t Bytes() const;

private:
    struct Entry {
        TemplateTextureKey key;
        std::shared_ptr<Engine::Texture2D> texture;
        std::size_t bytes = 0;
    };

    void TrimLocked(std::vector<std::shared_ptr<Engine::Texture2D>>& released);

    std::size_t maxTextures_;
    std::size_t maxBytes_;
    mutable std::mutex mutex_;
    // Most recently used first.
    std::list<Entry> entries_;
    std::size_t bytes_ = 0;
};

}  // namespace Tamsine
