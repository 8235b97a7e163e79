#pragma once

#include "engine/render/MaterialPass.h"

namespace Engine {

// Shader "PostEffect/BlurEffect": a separable Gaussian over the whole picture, computed on
// premultiplied colour so that transparent pixels add no colour and alpha blurs with it. Sigma is
// "_BlurSigma" pixels (8 by default) at a destination width of "_BlurReferenceWidth" (750), scaled
// with the destination's width; beyond the picture's edges it reads transparent black.
class GaussianBlurPass final : public MaterialPass {
public:
    static constexpr const char* SigmaProperty = "_BlurSigma";
    static constexpr const char* ReferenceWidthProperty = "_BlurReferenceWidth";
    static constexpr float DefaultSigma = 8.0f;
    static constexpr float DefaultReferenceWidth = 750.0f;
    // Taps reach this many sigmas out on each side.
    static constexpr float RadiusInSigmas = 3.0f;
    // Sigma is held to this many pixels, so that a hostile size cannot make the kernel huge.
    static constexpr float MaxSigma = 128.0f;

    // The sigma in pixels for a destination this wide.
    static float SigmaFor(const MaterialContext& context, int destinationWidth);

    void Shade(const MaterialContext& context, std::span<Fragment> fragments) const override {}
    void Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const override;
};

}  // namespace Engine
