#pragma once

#include <array>

#include "engine/render/MaterialPass.h"

namespace Engine {

// Shader "PostEffect/ColorMatrix": a colour filter. Twelve floats "_M00" ... "_M23" hold three rows
// (red, green, blue out) of four columns (red, green, blue in, and an offset), applied to straight
// colour in 0..1 and clamped; alpha stays. An unset entry reads as the identity's.
class ColorMatrixPass final : public MaterialPass {
public:
    using Matrix = std::array<float, 12>;

    static Matrix MatrixOf(const MaterialContext& context);
    // The property name of row `row`, column `column` ("_M" row column).
    static const char* PropertyName(int row, int column);

    void Shade(const MaterialContext& context, std::span<Fragment> fragments) const override;
    bool shadesColors() const override { return true; }
    void ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                     AlphaForm form) const override;
};

}  // namespace Engine
