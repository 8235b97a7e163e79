/*
 * Multiplies colour channels by a brightness read from the material, leaving alpha alone.
 * ShadeColors works on packed 8-bit colours in fixed point and Shade on float fragments; both take
 * the number from BrightnessOf, so they share its limits.
 */
#include "engine/render/BrightnessPass.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/PixelKernels.h"
#include "engine/render/Shader.h"

namespace Engine {

namespace {

float BrightnessOf(const MaterialContext& context) {
    static const int brightnessId = Shader::PropertyToID(BrightnessPass::BrightnessProperty);
    const float brightness = context.GetFloat(brightnessId, 1.0f);
    // Negative and NaN values fail the comparison and become black. The upper limit keeps
    // ShadeColors within 32 bits: 255 * 256 * 65536 + 32768 is still below 2^32.
    return brightness > 0 ? std::min(brightness, 256.0f) : 0.0f;
}

}  // namespace

void BrightnessPass::ShadeColors(const MaterialContext& context, std::span<const Color32> input,
                                 std::span<Color32> output, AlphaForm form) const {
    const float brightness = BrightnessOf(context);
    // Brightness times 65536: darker keeps every channel below what it was, so straight and
    // premultiplied colours scale alike, four pixels at a time.
    const auto factor = static_cast<std::uint32_t>(brightness * 65536.0f + 0.5f);
    if (factor < 65536) {
        PixelKernels::ScaleColour(reinterpret_cast<Pixels::PixelWord*>(output.data()),
                                  reinterpret_cast<const Pixels::PixelWord*>(input.data()),
                                  static_cast<int>(input.size()), factor);
        return;
    }
    // The loop below works in place on the output, so the input is copied there first unless both
    // are the same memory.
    if (input.data() != output.data()) std::copy(input.begin(), input.end(), output.begin());
    if (factor == 65536) return;
    // Brighter: a channel's cap is 255 straight, its alpha premultiplied.
    const bool premultiplied = form == AlphaForm::Premultiplied;
    for (Color32& c : output) {
        const std::uint32_t cap = premultiplied ? c.a : 255;
        // Brightness 1.5 is factor 98304: 100 becomes 150, and 200 would become 300 but is cut to
        // the cap. The premultiplied cap keeps colour from exceeding alpha.
        auto scale = [factor, cap](std::uint8_t v) {
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(cap, (v * factor + 32768) >> 16));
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
