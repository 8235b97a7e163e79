#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/BlendState.h"

namespace Engine {

class MaterialPass;
class ShaderPropertySet;

// A shader's blend state, as a game-engine shader declares it: fixed values, any of which a
// parameter may supply instead ("Blend [_BlendSrcCol] [_BlendDstCol], [_BlendSrcAlp] [_BlendDstAlp]").
// A draw takes a bound value from its parameters, the renderer's block first, then the material,
// from the first that holds a number in range (factors 0..10, operations 0..4); else the fixed one.
struct ShaderBlend {
    BlendState state = BlendState::Alpha();
    // Shader::PropertyToID ids; 0 binds nothing.
    int srcColorId = 0;
    int dstColorId = 0;
    int srcAlphaId = 0;
    int dstAlphaId = 0;
    int colorOpId = 0;
    int alphaOpId = 0;

    static ShaderBlend Fixed(BlendState state);
    // The four factors (and, when named, the operation of both colour and alpha) from parameters,
    // `defaults` where a draw does not set them.
    static ShaderBlend FromProperties(std::string_view srcColor, std::string_view dstColor, std::string_view srcAlpha,
                                      std::string_view dstAlpha, std::string_view operation = {},
                                      BlendState defaults = BlendState::Alpha());

    // Either set may be null.
    BlendState Resolve(const ShaderPropertySet* block, const ShaderPropertySet* material) const;
};

// A named way of drawing. There is no GPU: a shader is a CPU MaterialPass, or none for the
// renderer's own drawing (the texture times the vertex colour), and a blend state. Shaders are
// registered by name for the life of the process and found by that name; registering a name again
// swaps the pass and blend of the same shader object, so materials made earlier draw with the new
// ones. Thread-safe.
class Shader {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Built in: the renderer's own drawing of sprites and of UI graphics (colour SrcAlpha /
    // OneMinusSrcAlpha, alpha One / OneMinusSrcAlpha), a plain copy with blending off (what
    // Graphics::Blit draws with), and two passes blending as the sprites do.
    static constexpr std::string_view SpritesDefaultName = "Sprites/Default";
    static constexpr std::string_view UIDefaultName = "UI/Default";
    static constexpr std::string_view BlitCopyName = "Hidden/BlitCopy";
    // TintPass and BrightnessPass.
    static constexpr std::string_view TintName = "Engine/Tint";
    static constexpr std::string_view BrightnessName = "Engine/Brightness";
    // The post picture's passes: GaussianBlurPass, OverlayBlendPass and ColorMatrixPass.
    static constexpr std::string_view BlurEffectName = "PostEffect/BlurEffect";
    static constexpr std::string_view OverlayBlendName = "PostEffect/OverlayBlend";
    static constexpr std::string_view ColorMatrixName = "PostEffect/ColorMatrix";

    Shader(Passkey, std::string name, std::shared_ptr<const MaterialPass> pass, ShaderBlend blend);

    const std::string& name() const { return name_; }
    // Null: the renderer's own drawing.
    std::shared_ptr<const MaterialPass> pass() const;
    ShaderBlend blend() const;

    // The shader of that name, or null.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Creates the shader, or gives an existing one the new pass and blend. ArgumentException for an
    // empty name.
    static std::shared_ptr<Shader> Register(std::string name, std::shared_ptr<const MaterialPass> pass,
                                            ShaderBlend blend = {});

    // A process-wide id for a parameter name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);

private:
    struct Registry;
    static Registry& State();

    std::string name_;
    std::shared_ptr<const MaterialPass> pass_;
    ShaderBlend blend_;
};

}  // namespace Engine
