/*
 * Keeps textures in a list ordered by last use, with a running byte total, both guarded by one
 * mutex. A key matches on entry name and PNG content; Find moves a match to the front, and Add
 * inserts there and trims from the back. Textures being let go are handed to locals that outlive
 * the lock, so their release runs outside it.
 */
#include "app/asset/TemplateTextureCache.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/render/Texture2D.h"

namespace Tamsine {

namespace {

// Counts four bytes a pixel, widened before multiplying so large sides do not overflow int. A 2048
// by 2048 texture takes 16 MiB; with the PNG bytes Add puts on top, three such fit the default 64
// MiB, not four.
std::size_t PixelBytesOfTemplateTexture(const Engine::Texture2D& texture) {
    return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
}

}  // namespace

// Copies of a key share one buffer of bytes, so copying it into an entry is cheap.
TemplateTextureKey::TemplateTextureKey(std::string entry, std::span<const std::uint8_t> png)
    : entry_(std::move(entry)),
      png_(std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end())),
      digest_(std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {}

std::span<const std::uint8_t> TemplateTextureKey::png() const {
    if (!png_) return {};
    return *png_;
}

bool operator==(const TemplateTextureKey& a, const TemplateTextureKey& b) {
    // The digest rejects most mismatches quickly; the bytes are still compared, so two PNGs with
    // equal hashes stay apart.
    if (a.digest_ != b.digest_ || a.entry_ != b.entry_) return false;
    const auto left = a.png();
    const auto right = b.png();
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

TemplateTextureCache::TemplateTextureCache(std::size_t maxTextures, std::size_t maxBytes)
    : maxTextures_(maxTextures), maxBytes_(maxBytes) {}

TemplateTextureCache::~TemplateTextureCache() = default;

TemplateTextureCache& TemplateTextureCache::Shared() {
    struct SharedCache {
        TemplateTextureCache cache;
        // Textures are engine objects: none outlives the engine session that made it.
        Engine::PlayerLoopRegistration shutdown = Engine::Application::OnShutdown([this] { cache.Clear(); }, 50);
    };
    static SharedCache shared;
    return shared.cache;
}

// Neither reorders the list nor asks whether the texture is alive; Find does both on the main
// thread.
bool TemplateTextureCache::Holds(const TemplateTextureKey& key) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == key; });
}

std::shared_ptr<Engine::Texture2D> TemplateTextureCache::Find(const TemplateTextureKey& key) {
    ENGINE_ASSERT_MAIN_THREAD("TemplateTextureCache::Find");
    // Declared before the lock, so it is destroyed after the unlock.
    std::shared_ptr<Engine::Texture2D> dead;
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end()) return nullptr;
    if (!found->texture->IsAlive()) {
        // Someone destroyed it (a package unloaded with its objects): it is no picture any more.
        bytes_ -= found->bytes;
        dead = std::move(found->texture);
        entries_.erase(found);
        return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, found);
    return entries_.front().texture;
}

void TemplateTextureCache::Add(const TemplateTextureKey& key, std::shared_ptr<Engine::Texture2D> texture) {
    ENGINE_ASSERT_MAIN_THREAD("TemplateTextureCache::Add");
    if (!texture || !texture->IsAlive() || maxTextures_ == 0) return;
    const std::size_t bytes = PixelBytesOfTemplateTexture(*texture) + key.png().size();
    if (bytes > maxBytes_) return;
    std::vector<std::shared_ptr<Engine::Texture2D>> released;
    std::lock_guard lock(mutex_);
    if (const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == key; });
        found != entries_.end()) {
        // The replaced entry's bytes come off first, or the key would count twice.
        bytes_ -= found->bytes;
        released.push_back(std::move(found->texture));
        entries_.erase(found);
    }
    entries_.push_front({key, std::move(texture), bytes});
    bytes_ += bytes;
    TrimLocked(released);
}

// The caller must hold mutex_. With room for two, adding C to B, A drops A. The entry just added
// always survives, as Add has checked that it fits alone.
void TemplateTextureCache::TrimLocked(std::vector<std::shared_ptr<Engine::Texture2D>>& released) {
    while (!entries_.empty() && (entries_.size() > maxTextures_ || bytes_ > maxBytes_)) {
        bytes_ -= entries_.back().bytes;
        released.push_back(std::move(entries_.back().texture));
        entries_.pop_back();
    }
}

void TemplateTextureCache::Clear() {
    ENGINE_ASSERT_MAIN_THREAD("TemplateTextureCache::Clear");
    std::list<Entry> released;
    std::lock_guard lock(mutex_);
    released.swap(entries_);
    bytes_ = 0;
}

std::size_t TemplateTextureCache::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t TemplateTextureCache::Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace Tamsine
