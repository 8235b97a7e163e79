#include "engine/render/PixelMath.h"

namespace Engine::Pixels {
namespace {

constexpr std::array<std::uint8_t, 256 * 256> MakeUnpremultiplyTable() {
    std::array<std::uint8_t, 256 * 256> table{};
    for (std::uint32_t a = 1; a < 256; ++a)
        for (std::uint32_t v = 0; v < 256; ++v)
            table[a * 256 + v] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    return table;
}

}  // namespace

// Built by the compiler: no start-up work, and usable from other statics' initialisers.
alignas(64) constinit const std::array<std::uint8_t, 256 * 256> UnpremultiplyTable = MakeUnpremultiplyTable();

}  // namespace Engine::Pixels
