/*
 * Lays one picture over another by source alpha: inputs of the destination's size go through a
 * single kernel call, other sizes through the base class.
 */
#include "engine/render/OverlayBlendPass.h"

#include <algorithm>

#include "engine/render/PixelKernels.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

void OverlayBlendPass::ShadeColors(const MaterialContext&, std::span<const Color32> input, std::span<Color32> output,
                                   AlphaForm) const {
    // Colours pass through unchanged. Shading in place skips std::copy, which forbids an output
    // that starts inside its input.
    if (input.data() != output.data()) std::copy(input.begin(), input.end(), output.begin());
}

void OverlayBlendPass::Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const {
    if (source.width() != destination.width() || source.height() != destination.height()) {
        MaterialPass::Blit(context, source, destination);
        return;
    }
    // Texel on pixel: the straight "over" kernel on whole rows, the input's alpha counted in.
    auto from = source.pixelBuffer();
    auto into = destination.pixelBuffer();
    // The first mask counts the fragment's alpha lane as 255, so an opaque destination stays
    // opaque: 255 * 128 + 255 * 127 gives 255 again.
    PixelKernels::OverStraight(reinterpret_cast<Pixels::PixelWord*>(into.data()),
                               reinterpret_cast<const Pixels::PixelWord*>(from.data()), static_cast<int>(from.size()),
                               0xFF000000u, 0);
}

}  // namespace Engine
