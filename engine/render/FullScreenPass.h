#pragma once

namespace Engine {

class Material;
class RenderTexture;
class Texture;

// Whole-texture drawing for image effects. Main thread only.
class FullScreenPass {
public:
    // Draws `source` over the whole of `destination` through the material's pass (see
    // MaterialPass::Blit) with the material's parameters, "_MainTex" being `source`. Without a
    // material, or with one whose shader has no pass, `source` is copied (stretched, by its
    // filter mode). Source and destination may be the same texture. Afterwards `destination` is
    // the active render texture. NullReferenceException for a destroyed texture.
    static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);
    // Blit(overlay, under, overlayMaterial) and then Blit(under, destination, material), with the
    // same pixels in both textures; when both passes take texels on pixels (same sizes, the second
    // an 8-bit program that replaces) it runs as one sweep, each stretch of rows filtered while it
    // is at hand. The three textures must be different ones.
    static void BlitOverThen(const Texture& overlay, RenderTexture& under, const Material* overlayMaterial,
                             RenderTexture& destination, const Material* material);
};

}  // namespace Engine
