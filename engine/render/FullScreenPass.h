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
};

}  // namespace Engine
