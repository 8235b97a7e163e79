#pragma once

#include "engine/render/MaterialPass.h"

namespace Engine {

// Shader "Engine/Brightness": multiplies the colour (not the alpha) by "_Brightness" (1 when
// unset; 0 black, above 1 brighter, each channel capped at 1).
class BrightnessPass final : public MaterialPass {
public:
    static constexpr const char* BrightnessProperty = "_Brightness";

    void Shade(const MaterialContext& context, std::span<Fragment> fragments) const override;
    bool shadesColors() const override { return true; }
    void ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                     AlphaForm form) const override;
};

}  // namespace Engine
