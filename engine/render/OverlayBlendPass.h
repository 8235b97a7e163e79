#pragma once

#include "engine/render/MaterialPass.h"

namespace Engine {

// Shader "PostEffect/OverlayBlend": draws its input over what the destination holds, source-over
// by the input's alpha (colour SrcAlpha / OneMinusSrcAlpha, alpha One / OneMinusSrcAlpha).
class OverlayBlendPass final : public MaterialPass {
public:
    void Shade(const MaterialContext& context, std::span<Fragment> fragments) const override {}
    bool shadesColors() const override { return true; }
    void ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                     AlphaForm form) const override;
    BlendState BlitBlend(const MaterialContext& context) const override { return BlendState::Alpha(); }
    void Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const override;
};

}  // namespace Engine
