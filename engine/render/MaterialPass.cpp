#include "engine/render/MaterialPass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPropertySet.h"

namespace Engine {
namespace {

// Channel v of alpha a, premultiplied and back, as tables: a full-screen pass converts every pixel
// twice, and a division per channel costs more than the pass itself.
struct AlphaTables {
    std::array<std::uint8_t, 256 * 256> premultiply;
    std::array<std::uint8_t, 256 * 256> unpremultiply;

    AlphaTables() {
        for (std::uint32_t a = 0; a < 256; ++a)
            for (std::uint32_t v = 0; v < 256; ++v) {
                const std::uint32_t x = v * a + 128;
                premultiply[a * 256 + v] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
                unpremultiply[a * 256 + v] =
                    a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255u + a / 2) / a));
            }
    }
};

const AlphaTables& Tables() {
    static const AlphaTables tables;
    return tables;
}

Color32 Premultiplied(Color32 c, const AlphaTables& t) {
    if (c.a == 255) return c;
    const std::uint8_t* row = t.premultiply.data() + c.a * 256;
    return {row[c.r], row[c.g], row[c.b], c.a};
}

Color32 Unpremultiplied(Color32 c, const AlphaTables& t) {
    if (c.a == 255) return c;
    if (c.a == 0) return Color32(0, 0, 0, 0);
    const std::uint8_t* row = t.unpremultiply.data() + c.a * 256;
    return {row[c.r], row[c.g], row[c.b], c.a};
}

// out[x] = convert(in[x]) for a row. Opaque pixels convert to themselves and all-zero ones stay zero,
// so four such in a row are copied at once.
template <typename Convert>
void ConvertRow(const Color32* in, Color32* out, std::size_t width, Convert convert) {
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint32_t p[4];
        std::memcpy(p, in + x, sizeof p);
        if ((p[0] & p[1] & p[2] & p[3]) >> 24 == 255) {
            std::memcpy(static_cast<void*>(out + x), p, sizeof p);
        } else if ((p[0] | p[1] | p[2] | p[3]) == 0) {
            std::memset(static_cast<void*>(out + x), 0, sizeof p);
        } else {
            for (std::size_t i = 0; i < 4; ++i) out[x + i] = convert(in[x + i]);
        }
    }
    for (; x < width; ++x) out[x] = convert(in[x]);
}

}  // namespace

bool MaterialContext::Has(int id) const {
    return (block_ && block_->Has(id)) || (material_ && material_->properties().Has(id));
}

float MaterialContext::GetFloat(int id, float fallback) const {
    float value = fallback;
    if (block_ && block_->TryGetFloat(id, value)) return value;
    if (material_ && material_->properties().TryGetFloat(id, value)) return value;
    return fallback;
}

int MaterialContext::GetInt(int id, int fallback) const {
    int value = fallback;
    if (block_ && block_->TryGetInt(id, value)) return value;
    if (material_ && material_->properties().TryGetInt(id, value)) return value;
    return fallback;
}

Color MaterialContext::GetColor(int id, Color fallback) const {
    Color value = fallback;
    if (block_ && block_->TryGetColor(id, value)) return value;
    if (material_ && material_->properties().TryGetColor(id, value)) return value;
    return fallback;
}

Vector4 MaterialContext::GetVector(int id, Vector4 fallback) const {
    Vector4 value = fallback;
    if (block_ && block_->TryGetVector(id, value)) return value;
    if (material_ && material_->properties().TryGetVector(id, value)) return value;
    return fallback;
}

Texture* MaterialContext::GetTexture(int id) const {
    if (block_)
        if (Texture* texture = block_->GetTexture(id)) return texture;
    return material_ ? material_->properties().GetTexture(id) : nullptr;
}

float MaterialContext::GetFloat(std::string_view name, float fallback) const {
    return GetFloat(Shader::PropertyToID(name), fallback);
}

int MaterialContext::GetInt(std::string_view name, int fallback) const { return GetInt(Shader::PropertyToID(name), fallback); }

Color MaterialContext::GetColor(std::string_view name, Color fallback) const {
    return GetColor(Shader::PropertyToID(name), fallback);
}

BlendState MaterialContext::GetBlendState(int srcColorId, int dstColorId, int srcAlphaId, int dstAlphaId,
                                          BlendState fallback) const {
    auto mode = [this](int id, BlendMode otherwise) {
        if (!Has(id)) return otherwise;
        int value = GetInt(id, -1);
        return value >= 0 && value <= static_cast<int>(BlendMode::OneMinusSrcAlpha) ? static_cast<BlendMode>(value)
                                                                                     : otherwise;
    };
    if (!fallback.enabled) fallback = BlendState::Alpha();
    return BlendState::Factors(mode(srcColorId, fallback.srcColor), mode(dstColorId, fallback.dstColor),
                               mode(srcAlphaId, fallback.srcAlpha), mode(dstAlphaId, fallback.dstAlpha));
}

void MaterialPass::Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const {
    const BlendState blend = BlitBlend(context);
    const bool sameSize = source.width() == destination.width() && source.height() == destination.height();
    if (sameSize && !blend.enabled && shadesPremultiplied()) {
        // Texel on pixel, replacing: row by row without the rasterizer.
        auto from = source.pixelBuffer();
        auto to = destination.pixelBuffer();
        const std::size_t width = static_cast<std::size_t>(source.width());
        std::vector<Color32> row(width);
        const AlphaTables& tables = Tables();
        for (std::size_t y = 0; y < static_cast<std::size_t>(source.height()); ++y) {
            const Color32* in = from.data() + y * width;
            ConvertRow(in, row.data(), width, [&tables](Color32 c) { return Premultiplied(c, tables); });
            ShadePremultiplied(context, row);
            ConvertRow(row.data(), to.data() + y * width, width,
                       [&tables](Color32 c) { return Unpremultiplied(c, tables); });
        }
        return;
    }
    Rasterizer rasterizer(RenderTarget::Of(destination));
    RasterState state;
    state.texture = &source;
    state.pass = this;
    state.context = &context;
    state.blend = blend;
    // Texel on pixel: the nearest texel is the filtered one.
    state.pointSampling = sameSize;
    rasterizer.DrawRect(Rect(0, 0, static_cast<float>(destination.width()), static_cast<float>(destination.height())),
                        state);
}

}  // namespace Engine
