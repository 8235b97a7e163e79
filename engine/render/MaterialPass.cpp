/*
 * Answers a pass's parameter lookups during a draw and supplies the default full-screen blit. Each
 * value lookup tries the renderer's block, then the material, then a fallback, and either source
 * may be null. Blit picks between running the pass's 8-bit program straight over the pixel buffers
 * and drawing one rectangle through the rasterizer, which gets the pass and context through its
 * state.
 */
#include "engine/render/MaterialPass.h"

#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPropertySet.h"

namespace Engine {

// Asks by id alone, so it doesn't tell which type of value is stored or which of the two holds it.
bool MaterialContext::Has(int id) const {
    return (block_ && block_->Has(id)) || (material_ && material_->properties().Has(id));
}

// With 0.5 in the block and 2 in the material the result is 0.5; without the block's entry it is
// 2; with neither it is the caller's fallback. The Try call's result decides, not the value, so a
// 0 stored in the block still overrides the material.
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

// A null from the block means "look further", so a block can replace the material's texture but
// cannot hide it.
Texture* MaterialContext::GetTexture(int id) const {
    if (block_)
        if (Texture* texture = block_->GetTexture(id)) return texture;
    return material_ ? material_->properties().GetTexture(id) : nullptr;
}

// An empty array in the block counts as absent and the material's array is used instead.
std::span<const float> MaterialContext::GetFloatArray(int id) const {
    if (block_)
        if (auto values = block_->GetFloatArray(id); !values.empty()) return values;
    return material_ ? material_->properties().GetFloatArray(id) : std::span<const float>();
}

std::span<const Vector4> MaterialContext::GetVectorArray(int id) const {
    if (block_)
        if (auto values = block_->GetVectorArray(id); !values.empty()) return values;
    return material_ ? material_->properties().GetVectorArray(id) : std::span<const Vector4>();
}

// The block is not consulted: a renderer can override values but not keywords.
bool MaterialContext::IsKeywordEnabled(std::string_view keyword) const {
    return material_ && material_->IsKeywordEnabled(keyword);
}

float MaterialContext::GetFloat(std::string_view name, float fallback) const {
    return GetFloat(Shader::PropertyToID(name), fallback);
}

int MaterialContext::GetInt(std::string_view name, int fallback) const { return GetInt(Shader::PropertyToID(name), fallback); }

Color MaterialContext::GetColor(std::string_view name, Color fallback) const {
    return GetColor(Shader::PropertyToID(name), fallback);
}

// The null test has to come before IsAlive and shader(), which are called through the pointer. The
// block goes to Resolve along with the material's parameters so that it can supply bound values
// too.
BlendState MaterialContext::blendState() const {
    if (!material_ || !material_->IsAlive() || !material_->shader()) return BlendState::Alpha();
    return material_->shader()->blend().Resolve(block_, &material_->properties());
}

void MaterialPass::Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const {
    // The blend comes from the pass, not from context.blendState(), so the blend state of the
    // material's shader has no say here.
    const BlendState blend = BlitBlend(context);
    const bool sameSize = source.width() == destination.width() && source.height() == destination.height();
    // All three conditions matter: a 256x256 source into a 128x128 destination needs sampling, a
    // blend that keeps part of the destination needs its old pixels, and a pass without an 8-bit
    // program has only Shade.
    if (sameSize && blend.Replaces() && shadesColors()) {
        // Texel on pixel, replacing: each fragment is exactly its texel, so the 8-bit program runs
        // on the pixels as they are.
        auto from = source.pixelBuffer();
        // Every destination pixel is overwritten next, so a clear still pending has nothing to
        // contribute.
        destination.DiscardDeferredClear();
        // The base ShadeColors does nothing, so a pass that returns true from shadesColors must
        // override it or the destination gets no picture.
        ShadeColors(context, from, destination.pixelBuffer(), AlphaForm::Straight);
        return;
    }
    // The state only points to the source, this pass and the context; all three outlive the
    // DrawRect call below.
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
