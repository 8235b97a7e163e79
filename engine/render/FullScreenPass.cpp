/*
 * Runs a material's pass over a whole texture, or copies the source when there is no pass, and
 * leaves the destination with a raised update count and as the active render texture. Blit first
 * settles what to read, the source or a snapshot of it, then picks between the pass, a plain copy
 * and a stretched draw. BlitOverThen joins two such draws into one sweep when sizes, textures and
 * passes allow, and otherwise calls Blit twice.
 */
#include "engine/render/FullScreenPass.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/OverlayBlendPass.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

void FullScreenPass::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
    ENGINE_ASSERT_MAIN_THREAD("FullScreenPass::Blit");
    if (!source.IsAlive() || !destination.IsAlive()) ThrowMissingObject();
    // Reading and writing one texture: the pass reads a snapshot, as a GPU reads the old pixels.
    std::shared_ptr<Texture2D> snapshot;
    const Texture* input = &source;
    if (&source == &destination) {
        snapshot = Texture2D::Create(source.width(), source.height());
        auto from = source.pixelBuffer();
        std::copy(from.begin(), from.end(), snapshot->pixelBuffer().begin());
        // The sampling settings go along with the pixels, so a pass that samples by them reads the
        // snapshot as it would the source.
        snapshot->SetFilterMode(source.filterMode());
        snapshot->SetWrapMode(source.wrapMode());
        input = snapshot.get();
    }
    std::shared_ptr<const MaterialPass> pass = material ? material->pass() : nullptr;
    if (pass) {
        MaterialContext context(material, nullptr, input);
        pass->Blit(context, *input, destination);
    } else if (input->width() == destination.width() && input->height() == destination.height()) {
        auto from = input->pixelBuffer();
        // The copy below writes the whole destination, so a clear still pending on it would have
        // nothing left to show.
        destination.DiscardDeferredClear();
        std::copy(from.begin(), from.end(), destination.pixelBuffer().begin());
    } else {
        Rasterizer rasterizer(RenderTarget::Of(destination));
        RasterState state;
        state.texture = input;
        state.blend = BlendState::Off();
        rasterizer.DrawRect(
            Rect(0, 0, static_cast<float>(destination.width()), static_cast<float>(destination.height())), state);
    }
    // input points at the snapshot, so it is destroyed only after the drawing is done.
    if (snapshot) Object::DestroyImmediate(snapshot.get());
    destination.IncrementUpdateCount();
    RenderTexture::SetActive(&destination);
}

void FullScreenPass::BlitOverThen(const Texture& overlay, RenderTexture& under, const Material* overlayMaterial,
                                  RenderTexture& destination, const Material* material) {
    ENGINE_ASSERT_MAIN_THREAD("FullScreenPass::BlitOverThen");
    if (!overlay.IsAlive() || !under.IsAlive() || !destination.IsAlive()) ThrowMissingObject();
    std::shared_ptr<const MaterialPass> overlayPass = overlayMaterial ? overlayMaterial->pass() : nullptr;
    std::shared_ptr<const MaterialPass> pass = material ? material->pass() : nullptr;
    const bool sameSizes = overlay.width() == under.width() && overlay.height() == under.height() &&
                           under.width() == destination.width() && under.height() == destination.height();
    const bool distinct = &overlay != &under && &under != &destination && &overlay != &destination;
    const MaterialContext context(material, nullptr, &under);
    // One sweep equals two draws only if index i is the same place in three different textures and
    // the second result does not depend on what destination held. pass is tested for null before
    // it is called, so the order of these tests matters.
    if (!sameSizes || !distinct || !dynamic_cast<const OverlayBlendPass*>(overlayPass.get()) || !pass ||
        !pass->shadesColors() || !pass->BlitBlend(context).Replaces()) {
        Blit(overlay, under, overlayMaterial);
        Blit(under, destination, material);
        return;
    }
    // OverlayBlendPass::Blit and MaterialPass::Blit's texel-on-pixel path, a stretch of rows at a
    // time: big enough that the program's set-up per call stays small, small enough to stay cached.
    const auto from = reinterpret_cast<const Pixels::PixelWord*>(overlay.pixelBuffer().data());
    const std::span<Color32> blended = under.pixelBuffer();
    destination.DiscardDeferredClear();
    const std::span<Color32> out = destination.pixelBuffer();
    // Whole rows, at least one: width 1920 gives 131072 / 1920 = 68 rows, or 130560 pixels. The
    // lower bounds of 1 prevent a division by zero and, for very wide targets, a step of 0 that
    // would never advance the loop.
    const std::size_t stretch = std::max<std::size_t>(static_cast<std::size_t>(under.width()), 1) *
                                std::max<std::size_t>(1, 131072 / std::max(1, under.width()));
    for (std::size_t at = 0; at < blended.size(); at += stretch) {
        const std::size_t n = std::min(stretch, blended.size() - at);
        // Blends into under in place first, because the filter then reads this same stretch; under
        // ends up holding the composite, as it would after the first of two Blits.
        PixelKernels::OverStraight(reinterpret_cast<Pixels::PixelWord*>(blended.data() + at), from + at,
                                   static_cast<int>(n), 0xFF000000u, 0);
        pass->ShadeColors(context, blended.subspan(at, n), out.subspan(at, n), AlphaForm::Straight);
    }
    under.IncrementUpdateCount();
    destination.IncrementUpdateCount();
    RenderTexture::SetActive(&destination);
}

}  // namespace Engine
