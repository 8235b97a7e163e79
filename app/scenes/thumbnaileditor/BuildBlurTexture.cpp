/*
 * Turns a picture into a soft grey shadow of the same size by blurring its alpha with a Gaussian.
 * CreateBlurTexture takes out the alpha, BlurAlpha smooths it along the columns and then along the
 * rows, and the result becomes the alpha of one fixed grey; the source colours are dropped. The
 * two passes give what a square kernel would, up to rounding, with far fewer multiplications per
 * pixel.
 */
#include "app/scenes/thumbnaileditor/BuildBlurTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"

namespace Tamsine::ThumbnailEditor {

namespace {

void CheckDeviationOfBlur(float sig) {
    // A deviation of 0 would divide by zero and fill the shadow with NaN.
    if (!(sig > 0) || !std::isfinite(sig))
        throw Engine::ArgumentOutOfRangeException("sig", "The deviation must be a positive number of pixels: " +
                                                             std::to_string(sig));
}

// weight[d] for offsets 0..reach: the kernel is symmetric, and offsets that reach past every
// pixel of the picture never contribute, so a huge deviation costs no more than the picture.
std::vector<float> HalfKernelOfBlur(float sig, int longestSide) {
    const float halfLength = std::ceil(3 * sig);
    // Three deviations to each side, but no further than the picture: a deviation of 2 gives a
    // reach of 6, or 3 when the longest side is 4. The minimum is taken in float because a huge
    // value would not fit an int.
    const int reach = static_cast<int>(std::min(halfLength, static_cast<float>(longestSide - 1)));
    const float twoSigmaSquared = 2 * sig * sig;
    const float norm = std::sqrt(twoSigmaSquared * std::numbers::pi_v<float>);
    std::vector<float> weights(static_cast<std::size_t>(reach) + 1);
    for (int d = 0; d <= reach; ++d) weights[d] = std::exp(-static_cast<float>(d) * d / twoSigmaSquared) / norm;
    return weights;
}

}  // namespace

std::vector<float> BuildBlurTexture::BlurAlpha(std::span<const float> alpha, int width, int height, float sig) {
    CheckDeviationOfBlur(sig);
    // The cast comes first so that the product is computed in size_t and not in int.
    if (width <= 0 || height <= 0 || alpha.size() != static_cast<std::size_t>(width) * height)
        throw Engine::ArgumentException("The alpha plane does not match its size.", "alpha");
    const std::vector<float> weights = HalfKernelOfBlur(sig, std::max(width, height));
    const int reach = static_cast<int>(weights.size()) - 1;
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y; };

    std::vector<float> vertical(alpha.size());
    for (int y = 0; y < height; ++y) {
        // The window is cut at the border and the weights are not rescaled, so everything outside
        // counts as transparent. With a deviation of 1, a large opaque picture drops to about 0.70
        // at the middle of an edge and stays near 1 inside.
        const int from = std::max(0, y - reach), to = std::min(height - 1, y + reach);
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int row = from; row <= to; ++row) sum += weights[std::abs(row - y)] * alpha[at(x, row)];
            vertical[at(x, y)] = sum;
        }
    }
    std::vector<float> blurred(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int from = std::max(0, x - reach), to = std::min(width - 1, x + reach);
            float sum = 0;
            for (int column = from; column <= to; ++column) sum += weights[std::abs(column - x)] * vertical[at(column, y)];
            blurred[at(x, y)] = sum;
        }
    }
    return blurred;
}

std::shared_ptr<Engine::Texture2D> BuildBlurTexture::CreateBlurTexture(const Engine::Texture2D& tex, float sig) {
    // Tested here as well as in BlurAlpha, so that a bad deviation fails before the pixels are
    // read.
    CheckDeviationOfBlur(sig);
    const std::vector<Engine::Color> source = tex.GetPixels();
    std::vector<float> alpha(source.size());
    std::transform(source.begin(), source.end(), alpha.begin(), [](const Engine::Color& c) { return c.a; });
    const std::vector<float> blurred = BlurAlpha(alpha, tex.width(), tex.height(), sig);

    std::vector<Engine::Color> pixels(blurred.size());
    std::transform(blurred.begin(), blurred.end(), pixels.begin(),
                   [](float a) { return Engine::Color(0.25f, 0.25f, 0.25f, a); });
    auto texture = Engine::Texture2D::Create(tex.width(), tex.height());
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

}  // namespace Tamsine::ThumbnailEditor
