/*
 * Keeps one process-wide table of 32 layer names, which the lookups search or index and which
 * SetLayerName changes on the main thread.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

}  // namespace

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed layer instead of giving -1.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // The search goes upwards, so a name given to two layers finds the lower one: with 7 and 9
    // both "Enemy", the answer is 7.
    for (int i = 0; i < LayerCount; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    ENGINE_ASSERT_MAIN_THREAD("LayerMask::SetLayerName");
    if (layer < 0 || layer >= LayerCount)
        throw ArgumentOutOfRangeException("layer", "A layer is in the range [0...31].");
    if (IsBuiltIn(layer)) throw ArgumentOutOfRangeException("layer", "Built-in layers cannot be renamed.");
    Names()[layer] = std::move(name);
}

}  // namespace Engine
