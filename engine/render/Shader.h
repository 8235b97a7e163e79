#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class MaterialPass;

// A named way of drawing. There is no GPU: a shader is a CPU MaterialPass, or none for the
// renderer's own drawing (the texture times the vertex colour, blended "over" in premultiplied
// alpha). Shaders are registered by name for the life of the process and found by that name;
// registering a name again swaps the pass of the same shader object, so materials made earlier
// draw with the new pass. Thread-safe.
class Shader {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Built in: the renderer's own drawing of sprites and of UI graphics, and two passes.
    static constexpr std::string_view SpritesDefaultName = "Sprites/Default";
    static constexpr std::string_view UIDefaultName = "UI/Default";
    // TintPass and BrightnessPass.
    static constexpr std::string_view TintName = "Engine/Tint";
    static constexpr std::string_view BrightnessName = "Engine/Brightness";

    Shader(Passkey, std::string name, std::shared_ptr<const MaterialPass> pass);

    const std::string& name() const { return name_; }
    // Null: the renderer's own drawing.
    std::shared_ptr<const MaterialPass> pass() const;

    // The shader of that name, or null.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Creates the shader, or gives an existing one the new pass. ArgumentException for an empty name.
    static std::shared_ptr<Shader> Register(std::string name, std::shared_ptr<const MaterialPass> pass);

    // A process-wide id for a parameter name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);

private:
    struct Registry;
    static Registry& State();

    std::string name_;
    std::shared_ptr<const MaterialPass> pass_;
};

}  // namespace Engine
