/*
 * Pairs a key with a shared texture and passes each texture read through a liveness check, so a
 * destroyed texture reads as null while the pointer is still held.
 */
#include "framework/ui/TextureCache.h"

#include "engine/render/Texture2D.h"

namespace Brivel::UI {

TextureCache::TextureCache(std::string key, std::shared_ptr<Engine::Texture2D> texture)
    : key_(std::move(key)), texture_(std::move(texture)) {}

Engine::Texture2D* TextureCache::Texture() const {
    return texture_ && texture_->IsAlive() ? texture_.get() : nullptr;
}

std::shared_ptr<Engine::Texture2D> TextureCache::SharedTexture() const {
    return Texture() ? texture_ : nullptr;
}

bool TextureCache::IsValid() const { return !key_.empty() && Texture() != nullptr; }

}  // namespace Brivel::UI
