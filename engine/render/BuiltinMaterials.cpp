/*
 * Builds materials from a fixed table of paths and shader names; a path must match an entry
 * exactly, and each successful Load creates a separate material.
 */
#include "engine/render/BuiltinMaterials.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {

struct BuiltinMaterialEntry {
    std::string_view path;
    std::string_view shader;
};
constexpr BuiltinMaterialEntry BuiltinMaterialEntries[] = {
    {BuiltinMaterials::BlurEffectPath, Shader::BlurEffectName},
    {BuiltinMaterials::OverlayBlendPath, Shader::OverlayBlendName},
};

}  // namespace

std::shared_ptr<Material> BuiltinMaterials::Load(std::string_view path) {
    for (const auto& entry : BuiltinMaterialEntries) {
        if (entry.path != path) continue;
        auto material = Material::Create(Shader::Find(entry.shader));
        // The name is the part after the last slash: "Material/PostEffect/BlurEffect" gives
        // "BlurEffect".
        material->SetName(std::string(path.substr(path.rfind('/') + 1)));
        return material;
    }
    return nullptr;
}

}  // namespace Engine
