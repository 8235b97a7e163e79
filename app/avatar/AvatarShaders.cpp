/*
 * Supplies the avatar's three sprite shaders and the colour arithmetic behind them. The getters
 * register the shaders on first use and then look them up by name; two of them share one
 * translating pass and differ in blending. That pass reads the material's properties once per
 * call, then maps sampled texels from a source colour ramp to a destination ramp, multiplies in
 * optional textures and the fragment's colour, and finally turns the hue. The brightness pass
 * instead scales the result a fragment already holds.
 */
#include "app/avatar/AvatarShaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "app/avatar/AvatarDef.h"
#include "engine/core/Color32.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Tamsine {

namespace {

// Shader property names resolved to ids. The index links the arrays: src[i] is replaced by dst[i],
// and mulActive[i] switches mulTex[i]. The last multiply slot ends in E, not 4.
struct AvatarShaderIds {
    int trsActive = Engine::Shader::PropertyToID("_TrsActive");
    std::array<int, 4> src{Engine::Shader::PropertyToID("_SrcColor1"), Engine::Shader::PropertyToID("_SrcColor2"),
                           Engine::Shader::PropertyToID("_SrcColor3"), Engine::Shader::PropertyToID("_SrcColor4")};
    std::array<int, 4> dst{Engine::Shader::PropertyToID("_DstColor1"), Engine::Shader::PropertyToID("_DstColor2"),
                           Engine::Shader::PropertyToID("_DstColor3"), Engine::Shader::PropertyToID("_DstColor4")};
    std::array<int, 4> mulActive{
        Engine::Shader::PropertyToID("_MulActive1"), Engine::Shader::PropertyToID("_MulActive2"),
        Engine::Shader::PropertyToID("_MulActive3"), Engine::Shader::PropertyToID("_MulActiveE")};
    std::array<int, 4> mulTex{Engine::Shader::PropertyToID("_MultiTex1"), Engine::Shader::PropertyToID("_MultiTex2"),
                              Engine::Shader::PropertyToID("_MultiTex3"), Engine::Shader::PropertyToID("_MultiTexE")};
    int ignoreCol = Engine::Shader::PropertyToID("_IgnoreCol");
    int colorTint = Engine::Shader::PropertyToID("_ColorTint");
    int brightness = Engine::Shader::PropertyToID("_Brightness");
};

// A function-local static, so the names are resolved at first use and not during static
// initialisation; C++ guarantees that it is built once even with several threads.
const AvatarShaderIds& AvatarShaderIdsOf() {
    static const AvatarShaderIds ids;
    return ids;
}

Engine::Color32 Levels8AvatarShaders(Engine::Color c) { return Engine::Color32(c); }

// Compares in 8-bit levels, so small float differences from sampling do not break a match. Alpha
// counts too: transparent black is not equal to opaque black.
bool SameTexelAvatarShaders(Engine::Color a, Engine::Color b) {
    const Engine::Color32 x = Levels8AvatarShaders(a), y = Levels8AvatarShaders(b);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace

// Runs its body once. Callers arriving during the first run wait until the shaders are registered,
// and later calls return at once, so the getters can call it freely.
void AvatarShaders::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto pass = std::make_shared<ColorTranslatePass>();
        Engine::ShaderBlend blend =
            Engine::ShaderBlend::FromProperties("_BlendSrcCol", "_BlendDstCol", "_BlendSrcAlp", "_BlendDstAlp");
        Engine::Shader::Register(std::string(AvatarDef::DEFAULT_SHADER_NAME), pass, blend);
        // Colour factors bound as above; alpha always composited "over".
        Engine::ShaderBlend png = Engine::ShaderBlend::FromProperties("_BlendSrcCol", "_BlendDstCol", {}, {});
        Engine::Shader::Register(std::string(AvatarDef::THUMBNAIL_SHADER_NAME), pass, png);
        Engine::Shader::Register(std::string(AvatarDef::BRIGHTNESS_SHADER_NAME),
                                 std::make_shared<SpriteBrightnessPass>(),
                                 Engine::ShaderBlend::Fixed(Engine::BlendState::Alpha()));
    });
}

std::shared_ptr<Engine::Shader> AvatarShaders::ColorTranslate() {
    // Has to come before the lookup, which relies on the name being registered.
    Register();
    return Engine::Shader::Find(AvatarDef::DEFAULT_SHADER_NAME);
}

std::shared_ptr<Engine::Shader> AvatarShaders::ColorTranslateOutputPng() {
    Register();
    return Engine::Shader::Find(AvatarDef::THUMBNAIL_SHADER_NAME);
}

std::shared_ptr<Engine::Shader> AvatarShaders::SpriteWithBrightness() {
    Register();
    return Engine::Shader::Find(AvatarDef::BRIGHTNESS_SHADER_NAME);
}

// Finds the point of the source ramp nearest to the texel and returns the matching point of the
// destination ramp. With source greys at levels 0, 100, 200 and 255, a grey of 150 lies on the
// second segment with t = 15000 / 30000 = 0.5, so it becomes the colour halfway between
// destination[1] and destination[2].
Engine::Color AvatarShaders::Translate(Engine::Color texel, std::span<const Engine::Color, 4> source,
                                       std::span<const Engine::Color, 4> destination) {
    // In 8-bit units so the reach reads as levels.
    const std::array<float, 3> p{texel.r * 255.0f, texel.g * 255.0f, texel.b * 255.0f};
    // Distances stay squared, so no root is needed. Starting at the reach rules out segments
    // farther away; a texel exactly at the reach is still accepted while no segment has been
    // chosen.
    float bestDistance2 = TranslateReach * TranslateReach;
    int bestSegment = -1;
    float bestT = 0;
    for (int i = 0; i < 3; ++i) {
        const Engine::Color a = source[i], b = source[i + 1];
        const std::array<float, 3> s{a.r * 255.0f, a.g * 255.0f, a.b * 255.0f};
        const std::array<float, 3> d{(b.r - a.r) * 255.0f, (b.g - a.g) * 255.0f, (b.b - a.b) * 255.0f};
        const float length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Two equal neighbouring source colours give a segment of length 0; t stays 0, which
        // avoids dividing by zero and treats the segment as a point.
        float t = 0;
        if (length2 > 0)
            t = std::clamp(((p[0] - s[0]) * d[0] + (p[1] - s[1]) * d[1] + (p[2] - s[2]) * d[2]) / length2, 0.0f, 1.0f);
        float distance2 = 0;
        for (int c = 0; c < 3; ++c) {
            const float off = p[c] - (s[c] + d[c] * t);
            distance2 += off * off;
        }
        // The first segment wins a tie, so a source colour met twice keeps its first destination.
        if (distance2 < bestDistance2 || (bestSegment < 0 && distance2 <= bestDistance2)) {
            bestDistance2 = distance2;
            bestSegment = i;
            bestT = t;
        }
    }
    // Colours outside the reach of the ramp pass through unchanged. Translated ones take only red,
    // green and blue from the destination and keep the texel's alpha.
    if (bestSegment < 0) return texel;
    const Engine::Color from = destination[bestSegment], to = destination[bestSegment + 1];
    return {from.r + (to.r - from.r) * bestT, from.g + (to.g - from.g) * bestT, from.b + (to.b - from.b) * bestT,
            texel.a};
}

// Twelve steps make a full circle, 30 degrees each, so 13 acts like 1. Step 0 returns the colour
// itself and skips the HSV round trip.
Engine::Color AvatarShaders::TurnHue(Engine::Color color, int steps) {
    steps %= 12;
    if (steps == 0) return color;
    float h = 0, s = 0, v = 0;
    Engine::Color::RGBToHSV(color, h, s, v);
    h += static_cast<float>(steps) / 12.0f;
    // Brings the hue back into 0 to 1 for negative steps too: hue 0.05 turned by -1 is about
    // -0.033, and subtracting its floor of -1 gives about 0.967.
    h -= std::floor(h);
    Engine::Color turned = Engine::Color::HSVToRGB(h, s, v, false);
    // HSV carries no alpha, so it is copied back from the input.
    turned.a = color.a;
    return turned;
}

// Each step is 10 percent. At step 3 a channel of 0.5 becomes 0.65 and one of 0.9 stops at 1; from
// step -10 down the factor is 0 and the colour is black. Alpha is kept.
Engine::Color AvatarShaders::Brighten(Engine::Color color, int steps) {
    if (steps == 0) return color;
    const float factor = std::max(0.0f, 1.0f + 0.1f * static_cast<float>(steps));
    return {std::min(1.0f, color.r * factor), std::min(1.0f, color.g * factor), std::min(1.0f, color.b * factor),
            color.a};
}

void ColorTranslatePass::Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const {
    const AvatarShaderIds& ids = AvatarShaderIdsOf();
    const bool translate = context.GetInt(ids.trsActive, 0) == 1;
    std::array<Engine::Color, 4> source{}, destination{};
    for (int i = 0; i < 4; ++i) {
        source[i] = context.GetColor(ids.src[i], Engine::Color::clear());
        destination[i] = context.GetColor(ids.dst[i], Engine::Color::clear());
    }
    std::array<Engine::Texture*, 4> multiply{};
    bool anyMultiply = false;
    for (int i = 0; i < 4; ++i) {
        // A slot takes part only if its switch is exactly 1 and a texture is bound; otherwise its
        // pointer stays null and the loop below skips it.
        if (context.GetInt(ids.mulActive[i], 0) == 1) multiply[i] = context.GetTexture(ids.mulTex[i]);
        anyMultiply = anyMultiply || multiply[i];
    }
    const Engine::Color ignore = context.GetColor(ids.ignoreCol, Engine::Color(0, 0, 0, 1));
    const int tint = context.GetInt(ids.colorTint, 0);
    // With nothing to do, the fragments' results are left as they came in.
    if (!translate && !anyMultiply && tint == 0) return;

    // Neighbouring fragments mostly sample the same texel: a run of equal texels is translated once.
    Engine::Color lastTexel, lastTranslated;
    // Needed for the first fragment, whose texel could happen to equal the initial lastTexel and
    // would then receive a colour that was never computed.
    bool haveLast = false;
    for (Engine::Fragment& fragment : fragments) {
        Engine::Color c = fragment.texel;
        if (translate) {
            const Engine::Color texel = fragment.texel;
            if (!haveLast || texel.r != lastTexel.r || texel.g != lastTexel.g || texel.b != lastTexel.b || texel.a != lastTexel.a) {
                lastTexel = texel;
                lastTranslated = AvatarShaders::Translate(texel, source, destination);
                haveLast = true;
            }
            c = lastTranslated;
        }
        for (Engine::Texture* texture : multiply) {
            if (!texture) continue;
            const Engine::Color m = texture->Sample(fragment.uv.x, fragment.uv.y);
            // A sample equal to the ignore colour leaves the fragment as it is. With the default
            // of opaque black, those areas would otherwise multiply the colour to black.
            if (SameTexelAvatarShaders(m, ignore)) continue;
            c.r *= m.r;
            c.g *= m.g;
            c.b *= m.b;
        }
        // The fragment's colour goes in before the hue turn, so it is turned along with the rest.
        // This is also the only step that changes alpha.
        c = Engine::Color(c.r * fragment.color.r, c.g * fragment.color.g, c.b * fragment.color.b,
                          c.a * fragment.color.a);
        fragment.result = AvatarShaders::TurnHue(c, tint);
    }
}

// False as soon as Shade would multiply a texture in: that sample depends on the fragment's uv, so
// equal texels with equal colours could still give different results. The test mirrors the one in
// Shade and has to change with it.
bool ColorTranslatePass::ShadesTexelAndColorOnly(const Engine::MaterialContext& context) const {
    const AvatarShaderIds& ids = AvatarShaderIdsOf();
    for (int i = 0; i < 4; ++i)
        if (context.GetInt(ids.mulActive[i], 0) == 1 && context.GetTexture(ids.mulTex[i])) return false;
    return true;
}

void SpriteBrightnessPass::Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const {
    const int steps = context.GetInt(AvatarShaderIdsOf().brightness, 0);
    if (steps == 0) return;
    // Works on the result and not on the texel, so whatever is already in it is brightened as
    // well.
    for (Engine::Fragment& fragment : fragments) fragment.result = AvatarShaders::Brighten(fragment.result, steps);
}

}  // namespace Tamsine
