#pragma once

#include <memory>
#include <span>

#include "engine/core/Color.h"
#include "engine/render/MaterialPass.h"

namespace Engine {
class Shader;
}

namespace Tamsine {

// The avatar's shaders as CPU passes. Both colour-translate shaders share one pass and differ only
// in how they blend: "Brivel/Shader/ColorTranslateTexture" takes all four factors from
// "_BlendSrcCol", "_BlendDstCol", "_BlendSrcAlp", "_BlendDstAlp" (the sprite blend where unset);
// the "OutputPng" one takes its colour factors from them but composites alpha One /
// OneMinusSrcAlpha, so a picture over a transparent background keeps the avatar's coverage.
// "Brivel/Shader/SpriteWithBrightness" draws a sprite as it is, made brighter or darker.
class AvatarShaders {
public:
    // Registers the three shaders (once; later calls do nothing) and gives them.
    static void Register();
    static std::shared_ptr<Engine::Shader> ColorTranslate();
    static std::shared_ptr<Engine::Shader> ColorTranslateOutputPng();
    static std::shared_ptr<Engine::Shader> SpriteWithBrightness();

    // How far (in 8-bit levels) a colour may lie from the line through the source colours and still
    // be translated.
    static constexpr float TranslateReach = 24.0f;

    // The texel's colour moved from the polyline through `source` onto the same place along
    // `destination`, or as it is when farther than TranslateReach; alpha is kept.
    static Engine::Color Translate(Engine::Color texel, std::span<const Engine::Color, 4> source,
                                   std::span<const Engine::Color, 4> destination);
    // The hue turned by 30 degrees per step.
    static Engine::Color TurnHue(Engine::Color color, int steps);
    // The colour times 1 + 0.1 per step, each channel within 0..1; alpha is kept.
    static Engine::Color Brighten(Engine::Color color, int steps);
};

// "_TrsActive" 1 translates the texel (source colours "_SrcColor1".."4", destinations
// "_DstColor1".."4"); "_MulActive1", "2", "3", "E" 1 multiply by "_MultiTex1", "2", "3", "E" at
// the same point, texels equal to "_IgnoreCol" skipped; then the vertex colour, then "_ColorTint".
class ColorTranslatePass final : public Engine::MaterialPass {
public:
    void Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const override;
    bool keepsClearTexelsClear() const override { return true; }
    // Unless a multiply texture is read at the fragment's uv.
    bool ShadesTexelAndColorOnly(const Engine::MaterialContext& context) const override;
};

// "_Brightness" steps of 10 percent.
class SpriteBrightnessPass final : public Engine::MaterialPass {
public:
    void Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const override;
    bool keepsClearTexelsClear() const override { return true; }
    bool ShadesTexelAndColorOnly(const Engine::MaterialContext&) const override { return true; }
};

}  // namespace Tamsine
