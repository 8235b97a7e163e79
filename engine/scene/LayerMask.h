#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A set of layers as bits (bit n = layer n), with the project's layer names. Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the others (3, 6..31)
// can be named with SetLayerName. Names stay registered for the life of the process.
struct LayerMask {
    static constexpr int LayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // A mask with every layer, and with none.
    static constexpr LayerMask Everything() { return LayerMask(-1); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view layerName);
    // The name of the layer, or "" when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        int mask = 0;
        ((mask |= MaskOf(std::string_view(layerNames))), ...);
        return mask;
    }
    // Names a user layer (3, 6..31); an empty name clears it. Built-in layers keep their names:
    // renaming one, or a layer out of range, throws ArgumentOutOfRangeException.
    static void SetLayerName(int layer, std::string name);

private:
    static int MaskOf(std::string_view layerName) {
        int layer = NameToLayer(layerName);
        return layer >= 0 ? static_cast<int>(1u << layer) : 0;
    }
};

}  // namespace Engine
