/*
 * Copies a render target's pixels into a new texture, flipping alpha on request; both shortcuts go
 * through CreateTexture.
 */
#include "app/utility/graphics/RenderTextureExtensions.h"

#include "app/utility/graphics/RenderTargetScopes.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderTexture.h"

namespace Tamsine {

std::shared_ptr<Engine::Texture2D> RenderTextureExtensions::CreateTexture(Engine::RenderTexture& self,
                                                                          bool inverseAlpha,
                                                                          Engine::TextureFormat format) {
    auto texture = Engine::Texture2D::Create(self.width(), self.height(), format, false);
    {
        // ReadPixels reads from the active target, so self has to be active here. The inner block
        // gives the caller's target back before the pixels are edited.
        Detail::ActiveRenderTargetScope previous;
        Engine::RenderTexture::SetActive(&self);
        texture->ReadPixels(Engine::Rect(0, 0, static_cast<float>(self.width()), static_cast<float>(self.height())), 0,
                            0);
    }
    if (inverseAlpha) {
        auto pixels = texture->GetPixels32();
        // Works in bytes: 255 becomes 0 and 64 becomes 191.
        for (Engine::Color32& pixel : pixels) pixel.a = static_cast<std::uint8_t>(255 - pixel.a);
        texture->SetPixels32(pixels);
    }
    // The steps above change the CPU copy; Apply uploads it, so it has to follow the last change.
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Texture2D> RenderTextureExtensions::ToTexture(Engine::RenderTexture& self,
                                                                      Engine::TextureFormat format) {
    return CreateTexture(self, false, format);
}

std::shared_ptr<Engine::Texture2D> RenderTextureExtensions::ToTextureAndInverseAlpha(Engine::RenderTexture& self,
                                                                                     Engine::TextureFormat format) {
    return CreateTexture(self, true, format);
}

}  // namespace Tamsine
