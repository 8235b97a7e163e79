#pragma once

#include <memory>
#include <string>

namespace Engine {
class Texture2D;
}

namespace Brivel::UI {

// One texture rendered for a native text, cached under the text's content hash. The native text
// service owns cached textures and destroys them only when it evicts them.
class TextureCache {
public:
    TextureCache(std::string key, std::shared_ptr<Engine::Texture2D> texture);

    const std::string& Key() const { return key_; }
    // Null once the texture is destroyed.
    Engine::Texture2D* Texture() const;
    // The texture for an image component to show; null once it is destroyed.
    std::shared_ptr<Engine::Texture2D> SharedTexture() const;
    // A non-empty key and a texture that still exists.
    bool IsValid() const;

private:
    std::string key_;
    std::shared_ptr<Engine::Texture2D> texture_;
};

}  // namespace Brivel::UI
