#include "engine/render/BrightnessPass.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render/Shader.h"

namespace Engine {

namespace {

float BrightnessOf(const MaterialContext& context) {
    static const int brightnessId = Shader::PropertyToID(BrightnessPass::BrightnessProperty);
    const float brightness = context.GetFloat(brightnessId, 1.0f);
    return brightness > 0 ? std::min(brightness, 256.0f) : 0.0f;
}

}  // namespace

void BrightnessPass::ShadePremultiplied(const MaterialContext& context, std::span<Color32> colors) const {
    const float brightness = BrightnessOf(context);
    if (brightness == 1.0f) return;
    // Premultiplied, a channel's cap is its alpha.
    const auto factor = static_cast<std::uint32_t>(brightness * 256.0f + 0.5f);
    if (factor <= 256) {
        // Darker: every channel shrinks, two at a time, four pixels at once.
        auto darker = [factor](auto v) {
            const auto rb = ((v & 0x00FF00FFu) * factor + 0x00800080u) >> 8 & 0x00FF00FFu;
            const auto g = (((v >> 8) & 0xFFu) * factor + 0x80u) >> 8;
            return rb | g << 8 | (v & 0xFF000000u);
        };
        typedef std::uint32_t U32x4 __attribute__((vector_size(16)));
        std::size_t i = 0;
        for (; i + 4 <= colors.size(); i += 4) {
            U32x4 four;
            std::memcpy(&four, &colors[i], sizeof four);
            four = darker(four);
            std::memcpy(static_cast<void*>(&colors[i]), &four, sizeof four);
        }
        for (; i < colors.size(); ++i)
            colors[i] = std::bit_cast<Color32>(darker(std::bit_cast<std::uint32_t>(colors[i])));
        return;
    }
    for (Color32& c : colors) {
        auto scale = [factor, a = static_cast<std::uint32_t>(c.a)](std::uint8_t v) {
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(a, (v * factor + 128) >> 8));
        };
        c.r = scale(c.r);
        c.g = scale(c.g);
        c.b = scale(c.b);
    }
}

void BrightnessPass::Shade(const MaterialContext& context, std::span<Fragment> fragments) const {
    const float brightness = BrightnessOf(context);
    if (brightness == 1.0f) return;
    for (Fragment& fragment : fragments) {
        Color& c = fragment.result;
        c.r = std::min(1.0f, c.r * brightness);
        c.g = std::min(1.0f, c.g * brightness);
        c.b = std::min(1.0f, c.b * brightness);
    }
}

}  // namespace Engine
