#include "engine/render/TintPass.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace Engine {

void TintPass::ShadePremultiplied(const MaterialContext& context, std::span<Color32> colors) const {
    static const int tintId = Shader::PropertyToID(TintColorProperty);
    const Color tint = context.GetColor(tintId, Color::clear());
    if (tint.a <= 0) return;
    // Premultiplied the move is c + (tint * a - c) * amount, still at most a.
    const auto amount = static_cast<std::uint32_t>(std::min(tint.a, 1.0f) * 256.0f + 0.5f);
    auto level = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const std::uint32_t tr = level(tint.r), tg = level(tint.g), tb = level(tint.b);
    for (Color32& c : colors) {
        const std::uint32_t a = c.a;
        auto mix = [a, amount](std::uint8_t v, std::uint32_t t) {
            const std::uint32_t target = (t * a + 127) / 255;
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
    const float amount = tint.a < 1 ? tint.a : 1.0f;
    for (Fragment& fragment : fragments) {
        Color& c = fragment.result;
        c.r += (tint.r - c.r) * amount;
        c.g += (tint.g - c.g) * amount;
        c.b += (tint.b - c.b) * amount;
    }
}

}  // namespace Engine
