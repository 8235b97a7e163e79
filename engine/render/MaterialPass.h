#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/BlendState.h"
#include "engine/render/Texture.h"

namespace Engine {

class Material;
class RenderTexture;
class ShaderPropertySet;
class Texture;

// One pixel of a draw on its way through a pass. Straight alpha throughout.
struct Fragment {
    // The main texture's filtered colour at `uv` (white without a texture).
    Color texel;
    // The interpolated vertex colour times the renderer's colour.
    Color color;
    Vector2 uv;
    // The second texture-coordinate set (zero when the mesh has none), and how it changes from this
    // pixel to the next one to the right and the next one up: a shader's ddx and ddy.
    Vector4 uv1;
    Vector4 uv1PerPixelX;
    Vector4 uv1PerPixelY;
    // Comes in as texel * color; the pass writes what the pixel gets.
    Color result;
};

// The parameters a pass sees during one draw: the renderer's property block first, then the
// material's.
class MaterialContext {
public:
    MaterialContext(const Material* material, const ShaderPropertySet* block, const Texture* mainTexture)
        : material_(material), block_(block), mainTexture_(mainTexture) {}

    const Material* material() const { return material_; }
    // What the draw samples (null: white).
    const Texture* mainTexture() const { return mainTexture_; }

    bool Has(int id) const;
    float GetFloat(int id, float fallback = 0) const;
    int GetInt(int id, int fallback = 0) const;
    Color GetColor(int id, Color fallback = Color::white()) const;
    Vector4 GetVector(int id, Vector4 fallback = {}) const;
    // Null when neither holds a live texture.
    Texture* GetTexture(int id) const;
    float GetFloat(std::string_view name, float fallback = 0) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    // Empty when neither holds such an array.
    std::span<const float> GetFloatArray(int id) const;
    std::span<const Vector4> GetVectorArray(int id) const;
    // Keywords are the material's (false without one).
    bool IsKeywordEnabled(std::string_view keyword) const;

    // The material's shader's blend state with its bound values taken from these parameters
    // (compositing "over" without a live material).
    BlendState blendState() const;

private:
    const Material* material_;
    const ShaderPropertySet* block_;
    const Texture* mainTexture_;
};

// A shader's CPU program. Geometry (sprites, UI graphics) runs Shade over each row of fragments
// it covers and blends the results with the shader's blend state; full-screen passes run Blit.
// Passes are shared between draws and must not keep per-draw state. Main thread.
class MaterialPass {
public:
    virtual ~MaterialPass() = default;

    virtual void Shade(const MaterialContext& context, std::span<Fragment> fragments) const = 0;
    // A pass that needs only the fragment's colour (texel times vertex colour) may also offer an
    // 8-bit program, which is much faster; drawing then calls it instead of Shade, with the colours
    // straight or premultiplied as `form` says, each output from the input at the same place (the
    // two may be the same span; they have the same size). Alpha stays as it is, and premultiplied
    // channels stay at or below it.
    virtual bool shadesColors() const { return false; }
    // Promises about Shade that let drawing skip work: every fragment whose texel has alpha 0
    // comes out with alpha 0; and (for these parameters) a fragment's result follows from its
    // texel and colour alone, read from nothing else (uv, uv1, other fragments).
    virtual bool keepsClearTexelsClear() const { return false; }
    virtual bool ShadesTexelAndColorOnly(const MaterialContext& context) const { return false; }
    // How the program reads the main texture outside 0..1, when it fixes that itself rather than
    // following the texture's wrap mode.
    virtual std::optional<TextureWrapMode> MainTextureWrap(const MaterialContext& context) const {
        return std::nullopt;
    }
    virtual void ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                             AlphaForm form) const {}
    // How a full-screen pass meets the destination: Off (the picture replaces it) unless the pass
    // blends over what is there (an overlay).
    virtual BlendState BlitBlend(const MaterialContext& context) const { return BlendState::Off(); }
    // Draws `source` over the whole of `destination` through this pass: by default every
    // destination pixel is a fragment sampling `source` at the same normalised point (vertex
    // colour white), blended with BlitBlend(). A pass that needs neighbouring pixels (a blur)
    // overrides it. `source` is never `destination`.
    virtual void Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const;
};

}  // namespace Engine
