#pragma once

#include <memory>

namespace Engine {

class Material;

// A component that changes the material the graphic on its object draws with. At each material
// update the graphic hands its material to every modifier of its object, in component order
// (itself included when it is one), each getting what the one before returned; the last result
// is what draws. Modifiers are called whether enabled or not: a modifier checks its own state.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    // May return `baseMaterial` itself (changed or not) or another material; null draws with the
    // default UI material.
    virtual std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) = 0;
};

}  // namespace Engine
