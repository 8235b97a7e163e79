#pragma once

#include <memory>

#include "engine/render/Texture2D.h"

namespace Engine {
class RenderTexture;
}

namespace Tamsine {

// Reading a render target back into a readable texture.
class RenderTextureExtensions {
public:
    // A texture of the target's size in `format` (without mip chain) holding all of its pixels,
    // read with the target active; the render target active before is active again afterwards,
    // also when reading fails. With `inverseAlpha` each pixel's alpha becomes 1 - alpha.
    static std::shared_ptr<Engine::Texture2D> CreateTexture(
        Engine::RenderTexture& self, bool inverseAlpha, Engine::TextureFormat format = Engine::TextureFormat::RGBA32);
    static std::shared_ptr<Engine::Texture2D> ToTexture(Engine::RenderTexture& self,
                                                        Engine::TextureFormat format = Engine::TextureFormat::RGBA32);
    static std::shared_ptr<Engine::Texture2D> ToTextureAndInverseAlpha(
        Engine::RenderTexture& self, Engine::TextureFormat format = Engine::TextureFormat::RGBA32);
};

}  // namespace Tamsine
