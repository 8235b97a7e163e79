#include "engine/render/ColorMatrixPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/PixelMath.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {

constexpr const char* NamesOfColorMatrix[12] = {"_M00", "_M01", "_M02", "_M03", "_M10", "_M11",
                                                "_M12", "_M13", "_M20", "_M21", "_M22", "_M23"};

// One output channel as sums of looked-up terms: each input level times its entry, in 1/65536
// steps, the offset and the rounding half in the first table.
struct ChannelOfColorMatrix {
    std::int32_t fromRed[256];
    std::int32_t fromGreen[256];
    std::int32_t fromBlue[256];

    void Build(const float* row) {
        auto fixed = [](double v) {
            // Far past the 0..255 range either way is as good as its edge: keeps sums in int32.
            return static_cast<std::int32_t>(std::llround(std::clamp(v, -4096.0, 4096.0) * 65536.0));
        };
        for (int level = 0; level < 256; ++level) {
            const double v = level;
            fromRed[level] = fixed(row[0] * v + row[3] * 255.0) + 32768;
            fromGreen[level] = fixed(row[1] * v);
            fromBlue[level] = fixed(row[2] * v);
        }
    }
    std::uint8_t Apply(const Color32 c) const {
        const std::int32_t sum = fromRed[c.r] + fromGreen[c.g] + fromBlue[c.b];
        return static_cast<std::uint8_t>(std::clamp(sum >> 16, 0, 255));
    }
};

}  // namespace

const char* ColorMatrixPass::PropertyName(int row, int column) { return NamesOfColorMatrix[row * 4 + column]; }

ColorMatrixPass::Matrix ColorMatrixPass::MatrixOf(const MaterialContext& context) {
    static const auto ids = [] {
        std::array<int, 12> result{};
        for (int i = 0; i < 12; ++i) result[static_cast<std::size_t>(i)] = Shader::PropertyToID(NamesOfColorMatrix[i]);
        return result;
    }();
    Matrix matrix{};
    for (int i = 0; i < 12; ++i) {
        const float identity = i % 5 == 0 ? 1.0f : 0.0f;
        const float value = context.GetFloat(ids[static_cast<std::size_t>(i)], identity);
        // A broken entry counts as the identity's, not as a picture of NaN.
        matrix[static_cast<std::size_t>(i)] = std::isfinite(value) ? value : identity;
    }
    return matrix;
}

void ColorMatrixPass::Shade(const MaterialContext& context, std::span<Fragment> fragments) const {
    const Matrix m = MatrixOf(context);
    for (Fragment& fragment : fragments) {
        Color& c = fragment.result;
        const float r = c.r, g = c.g, b = c.b;
        c.r = std::clamp(m[0] * r + m[1] * g + m[2] * b + m[3], 0.0f, 1.0f);
        c.g = std::clamp(m[4] * r + m[5] * g + m[6] * b + m[7], 0.0f, 1.0f);
        c.b = std::clamp(m[8] * r + m[9] * g + m[10] * b + m[11], 0.0f, 1.0f);
    }
}

void ColorMatrixPass::ShadeColors(const MaterialContext& context, std::span<const Color32> input,
                                  std::span<Color32> output, AlphaForm form) const {
    const Matrix m = MatrixOf(context);
    ChannelOfColorMatrix channels[3];
    for (int i = 0; i < 3; ++i) channels[i].Build(m.data() + i * 4);
    if (form == AlphaForm::Premultiplied) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Color32 straight = Pixels::Unpremultiply(input[i]);
            const Color32 result{channels[0].Apply(straight), channels[1].Apply(straight), channels[2].Apply(straight),
                                 straight.a};
            output[i] = Pixels::Premultiply(result);
        }
        return;
    }
    // Straight colour, the full-screen case: packed words.
    const auto* in = reinterpret_cast<const Pixels::PixelWord*>(input.data());
    auto* out = reinterpret_cast<Pixels::PixelWord*>(output.data());
    auto level = [](std::int32_t sum) -> std::uint32_t {
        return sum <= 0 ? 0u : (sum >= (255 << 16) ? 255u : static_cast<std::uint32_t>(sum) >> 16);
    };
    // Pictures hold long runs of one colour (clear space, flat fills) and few colours over all
    // (a scaled piece repeats its texels' mixes): a run is mapped once, a colour met lately too.
    // The table only pays over a whole picture, not a sprite's span.
    constexpr int slotBits = 12;
    const bool remember = input.size() >= (std::size_t{4} << slotBits);
    std::vector<std::uint64_t> seen(remember ? std::size_t{1} << slotBits : 0, 0);
    std::vector<std::uint32_t> mapped(seen.size());
    std::uint32_t lastIn = 0, lastOut = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::uint32_t p = in[i];
        if (haveLast && p == lastIn) {
            out[i] = lastOut;
            continue;
        }
        lastIn = p;
        haveLast = true;
        const std::uint32_t slot = (p * 2654435761u) >> (32 - slotBits);
        const std::uint64_t key = p | std::uint64_t{1} << 32;
        if (remember && seen[slot] == key) {
            lastOut = mapped[slot];
            out[i] = lastOut;
            continue;
        }
        const std::uint32_t r = p & 0xFFu, g = (p >> 8) & 0xFFu, b = (p >> 16) & 0xFFu;
        const std::uint32_t red = level(channels[0].fromRed[r] + channels[0].fromGreen[g] + channels[0].fromBlue[b]);
        const std::uint32_t green = level(channels[1].fromRed[r] + channels[1].fromGreen[g] + channels[1].fromBlue[b]);
        const std::uint32_t blue = level(channels[2].fromRed[r] + channels[2].fromGreen[g] + channels[2].fromBlue[b]);
        lastOut = red | green << 8 | blue << 16 | (p & 0xFF000000u);
        if (remember) {
            seen[slot] = key;
            mapped[slot] = lastOut;
        }
        out[i] = lastOut;
    }
}

}  // namespace Engine
