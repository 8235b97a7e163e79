#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class Material;

// Materials built into the program, reached by resource path as the game engine's built-in
// resources are: "Material/PostEffect/BlurEffect" (shader "PostEffect/BlurEffect") and
// "Material/PostEffect/OverlayBlend" (shader "PostEffect/OverlayBlend"). Main thread.
class BuiltinMaterials {
public:
    static constexpr std::string_view BlurEffectPath = "Material/PostEffect/BlurEffect";
    static constexpr std::string_view OverlayBlendPath = "Material/PostEffect/OverlayBlend";

    // A new material of the path's shader; null for a path that names none.
    static std::shared_ptr<Material> Load(std::string_view path);
};

}  // namespace Engine
