/*
 * Blends colours towards the material's tint, by the tint's alpha, and leaves each pixel's own
 * alpha alone. ShadeColors does it on 8-bit pixels in integer arithmetic, Shade on the float
 * results of fragments; both stop early when the tint's alpha is zero or less.
 */
#include "engine/render/TintPass.h"

#include <algorithm>

#include "engine/render/PixelMath.h"
#include "engine/render/Shader.h"

namespace Engine {

void TintPass::ShadeColors(const MaterialContext& context, std::span<const Color32> input, std::span<Color32> output,
                           AlphaForm form) const {
    static const int tintId = Shader::PropertyToID(TintColorProperty);
    const Color tint = context.GetColor(tintId, Color::clear());
    // The copy comes before the early return, so `output` is filled even without a tint. When both
    // spans start at the same memory, the work is done in place.
    if (input.data() != output.data()) std::copy(input.begin(), input.end(), output.begin());
    if (tint.a <= 0) return;
    // c + (tint - c) * amount; premultiplied the tint is weighted by the pixel's alpha too, so the
    // result stays at or below it.
    const auto amount = static_cast<std::uint32_t>(std::min(tint.a, 1.0f) * 256.0f + 0.5f);
    const std::uint32_t tr = Pixels::ToUnorm8(tint.r), tg = Pixels::ToUnorm8(tint.g), tb = Pixels::ToUnorm8(tint.b);
    const bool premultiplied = form == AlphaForm::Premultiplied;
    for (Color32& c : output) {
        const std::uint32_t a = c.a;
        auto mix = [a, amount, premultiplied](std::uint8_t v, std::uint32_t t) {
            const std::uint32_t target = premultiplied ? Pixels::MulDiv255(t, a) : t;
            // The weights add up to 256 and 128 rounds to nearest, so the result fits a byte. At
            // alpha 0.5 the amount is 128, and 200 moves towards 100 as (25600 + 12800 + 128) >> 8
            // = 150.
            return static_cast<std::uint8_t>((v * (256 - amount) + target * amount + 128) >> 8);
        };
        c.r = mix(c.r, tr);
        c.g = mix(c.g, tg);
        c.b = mix(c.b, tb);
    }
}

void TintPass::Shade(const MaterialContext& context, std::span<Fragment> fragments) const {
    static const int tintId = Shader::PropertyToID(TintColorProperty);
    const Color tint = context.GetColor(tintId, Color::clear());
    if (tint.a <= 0) return;
    // Capped at 1 so that a larger alpha cannot push the colour past the tint.
    const float amount = tint.a < 1 ? tint.a : 1.0f;
    for (Fragment& fragment : fragments) {
        Color& c = fragment.result;
        c.r += (tint.r - c.r) * amount;
        c.g += (tint.g - c.g) * amount;
        c.b += (tint.b - c.b) * amount;
    }
}

}  // namespace Engine
