#pragma once

#include "engine/render/MaterialPass.h"

namespace Engine {

// Shader "Engine/Tint": moves the colour towards "_TintColor" by that colour's alpha, keeping the
// shape's alpha ("_TintColor" unset or transparent: no change). Brings a picture to one hue, as
// a highlight or a disabled look does.
class TintPass final : public MaterialPass {
public:
    static constexpr const char* TintColorProperty = "_TintColor";

    void Shade(const MaterialContext& context, std::span<Fragment> fragments) const override;
    bool shadesColors() const override { return true; }
    void ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                     AlphaForm form) const override;
};

}  // namespace Engine
