#pragma once

#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace Engine {

class Material;
class RenderTexture;
class ShaderPropertySet;
class Texture;

// Blend factors, numbered as shader parameters carry them (e.g. "_BlendSrcCol" = 5).
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};
ENGINE_ENUM(BlendMode, Zero, One, DstColor, SrcColor, OneMinusDstColor, SrcAlpha, OneMinusSrcColor, DstAlpha,
            OneMinusDstAlpha, SrcAlphaSaturate, OneMinusSrcAlpha)

// How a fragment meets what the target holds. Alpha() is compositing "over": done in
// premultiplied alpha and stored back straight, so it is exact on transparent targets too. Other
// factors apply as a GPU applies them, to the fragment's straight colour and the stored colour:
// stored = fragment * src + stored * dst (colour and alpha with their own factors).
struct BlendState {
    bool enabled = true;
    BlendMode srcColor = BlendMode::SrcAlpha;
    BlendMode dstColor = BlendMode::OneMinusSrcAlpha;
    BlendMode srcAlpha = BlendMode::One;
    BlendMode dstAlpha = BlendMode::OneMinusSrcAlpha;

    static constexpr BlendState Alpha() { return {}; }
    // The fragment replaces what is stored.
    static constexpr BlendState Off() { return {false}; }
    static constexpr BlendState Factors(BlendMode srcColor, BlendMode dstColor, BlendMode srcAlpha,
                                        BlendMode dstAlpha) {
        return {true, srcColor, dstColor, srcAlpha, dstAlpha};
    }
    bool IsAlpha() const {
        return enabled && srcColor == BlendMode::SrcAlpha && dstColor == BlendMode::OneMinusSrcAlpha &&
               srcAlpha == BlendMode::One && dstAlpha == BlendMode::OneMinusSrcAlpha;
    }
    friend bool operator==(const BlendState&, const BlendState&) = default;
};

// One pixel of a draw on its way through a pass. Straight alpha throughout.
struct Fragment {
    // The main texture's filtered colour at `uv` (white without a texture).
    Color texel;
    // The interpolated vertex colour times the renderer's colour.
    Color color;
    Vector2 uv;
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

    // Blend factors read from four integer parameters (e.g. "_BlendSrcCol", "_BlendDstCol",
    // "_BlendSrcAlp", "_BlendDstAlp"); `fallback` where one is missing or out of range.
    BlendState GetBlendState(int srcColorId, int dstColorId, int srcAlphaId, int dstAlphaId,
                             BlendState fallback = BlendState::Alpha()) const;

private:
    const Material* material_;
    const ShaderPropertySet* block_;
    const Texture* mainTexture_;
};

// A shader's CPU program. Geometry (sprites, UI graphics) runs Shade over each row of fragments
// it covers and blends the results with Blend(); full-screen passes run Blit. Passes are shared
// between draws and must not keep per-draw state. Main thread.
class MaterialPass {
public:
    virtual ~MaterialPass() = default;

    virtual void Shade(const MaterialContext& context, std::span<Fragment> fragments) const = 0;
    // A pass that needs only the fragment's colour (texel times vertex colour) may also offer it
    // premultiplied, 8 bits a channel, which is much faster; the geometry then calls this instead
    // of Shade. Each channel must stay at or below the alpha.
    virtual bool shadesPremultiplied() const { return false; }
    virtual void ShadePremultiplied(const MaterialContext& context, std::span<Color32> colors) const {}
    virtual BlendState Blend(const MaterialContext& context) const { return BlendState::Alpha(); }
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
