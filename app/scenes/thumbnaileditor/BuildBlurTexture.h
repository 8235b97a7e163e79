#pragma once

#include <memory>
#include <span>
#include <vector>

namespace Engine {
class Texture2D;
}

namespace Tamsine::ThumbnailEditor {

// The soft grey shadow of a picture's alpha, for the thumbnail tool.
class BuildBlurTexture {
public:
    // A new texture of the picture's size: red, green and blue 0.25, and as alpha the picture's
    // alpha blurred with a Gaussian of standard deviation `sig` pixels. The kernel spans
    // ceil(3 sig) pixels to each side and is not normalised; terms beyond the picture's edge are
    // left out, so the shadow fades towards the edges. ArgumentOutOfRangeException for a `sig`
    // that is not a positive finite number; InvalidOperationException for an unreadable texture.
    static std::shared_ptr<Engine::Texture2D> CreateBlurTexture(const Engine::Texture2D& tex, float sig);

    // The blur of an alpha plane (index x + width * y) as CreateBlurTexture computes it, before
    // the values become pixels.
    static std::vector<float> BlurAlpha(std::span<const float> alpha, int width, int height, float sig);
};

}  // namespace Tamsine::ThumbnailEditor
