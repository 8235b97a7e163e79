/*
 * Blurs a texture with a separable Gaussian: one sweep along the rows into a float buffer, then
 * one down the columns into 8-bit pixels. Blit brings the source to the destination's size,
 * SigmaFor turns the material's settings into a sigma in destination pixels, and a small sigma
 * ends in a plain copy. Both sweeps share one normalised kernel and work on premultiplied colour,
 * which is made straight again only as the output is stored.
 */
#include "engine/render/GaussianBlurPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/FullScreenPass.h"
#include "engine/render/PixelMath.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {

// Needs sigma above 0, as it divides by it. The odd length puts the centre weight at index radius;
// dividing by the sum keeps flat areas at their level.
std::vector<float> KernelOfGaussianBlur(float sigma) {
    const int radius = static_cast<int>(std::ceil(sigma * GaussianBlurPass::RadiusInSigmas));
    std::vector<float> weights(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) {
        const float w = std::exp(-0.5f * static_cast<float>(k * k) / (sigma * sigma));
        weights[static_cast<std::size_t>(k + radius)] = w;
        sum += w;
    }
    for (float& w : weights) w /= sum;
    return weights;
}

// Rows of premultiplied colour, 0..255 a channel, blurred along x; the row is read through a
// zero-padded copy so that beyond the edges counts as transparent black.
void BlurRowsOfGaussianBlur(std::span<const Color32> pixels, int width, int height, const std::vector<float>& weights,
                            std::vector<float>& out) {
    const int radius = static_cast<int>(weights.size() / 2);
    const std::size_t padded = static_cast<std::size_t>(width + 2 * radius) * 4;
    // Reused for each row: only the middle is overwritten, so the padding at both ends stays zero.
    std::vector<float> row(padded, 0.0f);
    out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f);
    for (int y = 0; y < height; ++y) {
        const Color32* in = pixels.data() + static_cast<std::size_t>(y) * width;
        float* p = row.data() + static_cast<std::size_t>(radius) * 4;
        for (int x = 0; x < width; ++x) {
            // Weighting by alpha keeps the hidden colour of clear pixels from bleeding into their
            // neighbours.
            const Color32 c = Pixels::Premultiply(in[x]);
            p[x * 4 + 0] = c.r;
            p[x * 4 + 1] = c.g;
            p[x * 4 + 2] = c.b;
            p[x * 4 + 3] = c.a;
        }
        float* o = out.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            // Pixel x sits at padded index x + radius, so a window starting at x is centred on it:
            // with radius 3, x 0 reads texels 0 to 6, the first three being padding.
            const float* window = row.data() + static_cast<std::size_t>(x) * 4;
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const float w = weights[k];
                for (int c = 0; c < 4; ++c) acc[c] += w * window[k * 4 + c];
            }
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = acc[c];
        }
    }
}

// Divides by the unrounded alpha: colour 64 at alpha 128 gives 127.5, stored as 128. An alpha that
// rounds to 0 returns early, which also avoids dividing by 0.
Color32 StraightOfGaussianBlur(const float* premultiplied) {
    const float a = std::min(premultiplied[3], 255.0f);
    const auto a8 = static_cast<std::uint8_t>(std::lround(a));
    if (a8 == 0) return {0, 0, 0, 0};
    auto channel = [a](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v * 255.0f / a, 0.0f, 255.0f)));
    };
    return {channel(premultiplied[0]), channel(premultiplied[1]), channel(premultiplied[2]), a8};
}

// Columns of the row-blurred image, row by row into the destination: each output row sums whole
// input rows, which runs over memory in order.
void BlurColumnsOfGaussianBlur(const std::vector<float>& rows, int width, int height, const std::vector<float>& weights,
                               std::span<Color32> destination) {
    const int radius = static_cast<int>(weights.size() / 2);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<float> acc(stride);
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        // Rows outside the picture are skipped without rescaling the weights, so they count as
        // transparent black, like the row padding. In a tall picture with radius 3, y 1 sums rows
        // 0 to 4 with weights 2 to 6.
        const int first = std::max(0, y - radius), last = std::min(height - 1, y + radius);
        for (int yy = first; yy <= last; ++yy) {
            const float w = weights[static_cast<std::size_t>(yy - y + radius)];
            const float* in = rows.data() + static_cast<std::size_t>(yy) * stride;
            for (std::size_t i = 0; i < stride; ++i) acc[i] += w * in[i];
        }
        Color32* out = destination.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = StraightOfGaussianBlur(acc.data() + static_cast<std::size_t>(x) * 4);
    }
}

}  // namespace

float GaussianBlurPass::SigmaFor(const MaterialContext& context, int destinationWidth) {
    static const int sigmaId = Shader::PropertyToID(SigmaProperty);
    static const int referenceId = Shader::PropertyToID(ReferenceWidthProperty);
    const float sigma = context.GetFloat(sigmaId, DefaultSigma);
    const float reference = context.GetFloat(referenceId, DefaultReferenceWidth);
    if (!std::isfinite(sigma) || !std::isfinite(reference) || sigma <= 0 || reference <= 0) return 0;
    // Keeps the blur in proportion to the output: sigma 4 at reference 1000 becomes 2 on a
    // destination 500 wide, if the cap allows. The cap bounds the kernel's length and so the work
    // per pixel.
    return std::min(MaxSigma, sigma * static_cast<float>(destinationWidth) / reference);
}

void GaussianBlurPass::Blit(const MaterialContext& context, const Texture& source, RenderTexture& destination) const {
    const int width = destination.width(), height = destination.height();
    std::shared_ptr<RenderTexture> scaled;
    const Texture* input = &source;
    if (source.width() != width || source.height() != height) {
        scaled = RenderTexture::GetTemporary(width, height);
        // Without a material this is a plain stretch, so it does not come back into this pass.
        FullScreenPass::Blit(source, *scaled);
        input = scaled.get();
    }
    const float sigma = SigmaFor(context, width);
    auto pixels = input->pixelBuffer();
    destination.DiscardDeferredClear();
    auto out = destination.pixelBuffer();
    // Under half a pixel the kernel is one tap.
    if (sigma < 0.5f) {
        std::copy(pixels.begin(), pixels.end(), out.begin());
    } else {
        const std::vector<float> weights = KernelOfGaussianBlur(sigma);
        std::vector<float> rows;
        BlurRowsOfGaussianBlur(pixels, width, height, weights, rows);
        BlurColumnsOfGaussianBlur(rows, width, height, weights, out);
    }
    // pixels may view the temporary's buffer, so it is given back only after the last read.
    if (scaled) RenderTexture::ReleaseTemporary(scaled);
}

}  // namespace Engine
