/*
 * Holds the process-wide table of shaders and parameter ids, and works out the blend state of a
 * draw. Materials keep a pointer to a shader object whose pass and blend can be swapped in place,
 * so both are read and written under the registry's mutex. A ShaderBlend stores fixed values plus
 * parameter ids obtained from the same registry, and Resolve later looks those ids up in the
 * property sets of the draw.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/render/BrightnessPass.h"
#include "engine/render/ColorMatrixPass.h"
#include "engine/render/GaussianBlurPass.h"
#include "engine/render/OverlayBlendPass.h"
#include "engine/render/ShaderPropertySet.h"
#include "engine/render/TintPass.h"

namespace Engine {

// The one mutex guards both maps and also the pass_ and blend_ of every registered shader. The
// std::less<> comparators let a string_view be looked up without building a string.
struct Shader::Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> propertyIds;
};

// Leaked on purpose: materials may outlive statics. The built-in shaders exist from the start.
Shader::Registry& Shader::State() {
    // The initializer runs once, even when several threads arrive together. It fills the map
    // directly because Register would call State() again while this static is still being
    // initialized.
    static Registry* registry = [] {
        auto* r = new Registry;
        auto add = [r](std::string_view name, std::shared_ptr<const MaterialPass> pass, BlendState blend) {
            r->shaders.emplace(std::string(name), std::make_shared<Shader>(Passkey(), std::string(name),
                                                                           std::move(pass), ShaderBlend::Fixed(blend)));
        };
        add(SpritesDefaultName, nullptr, BlendState::Alpha());
        add(UIDefaultName, nullptr, BlendState::Alpha());
        add(BlitCopyName, nullptr, BlendState::Off());
        add(TintName, std::make_shared<TintPass>(), BlendState::Alpha());
        add(BrightnessName, std::make_shared<BrightnessPass>(), BlendState::Alpha());
        add(BlurEffectName, std::make_shared<GaussianBlurPass>(), BlendState::Off());
        add(OverlayBlendName, std::make_shared<OverlayBlendPass>(), BlendState::Alpha());
        add(ColorMatrixName, std::make_shared<ColorMatrixPass>(), BlendState::Off());
        return r;
    }();
    return *registry;
}

// Passkey is private to Shader, so only Shader's own code can name it to create one, while the
// constructor stays public for std::make_shared.
Shader::Shader(Passkey, std::string name, std::shared_ptr<const MaterialPass> pass, ShaderBlend blend)
    : name_(std::move(name)), pass_(std::move(pass)), blend_(blend) {}

// Returns a shared pointer copied under the lock, so a caller's pass stays alive even if Register
// replaces it in the meantime.
std::shared_ptr<const MaterialPass> Shader::pass() const {
    std::lock_guard lock(State().mutex);
    return pass_;
}

ShaderBlend Shader::blend() const {
    std::lock_guard lock(State().mutex);
    return blend_;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.shaders.find(name);
    return it != state.shaders.end() ? it->second : nullptr;
}

std::shared_ptr<Shader> Shader::Register(std::string name, std::shared_ptr<const MaterialPass> pass,
                                         ShaderBlend blend) {
    if (name.empty()) throw ArgumentException("A shader needs a name.", "name");
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.shaders.find(name);
    // Changes the existing object instead of replacing the map entry; a new object would leave
    // earlier holders of the pointer with the old pass.
    if (it != state.shaders.end()) {
        it->second->pass_ = std::move(pass);
        it->second->blend_ = blend;
        return it->second;
    }
    // The name is copied here because the next line moves it into the map key.
    auto shader = std::make_shared<Shader>(Passkey(), name, std::move(pass), blend);
    state.shaders.emplace(std::move(name), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.propertyIds.find(name);
    if (it != state.propertyIds.end()) return it->second;
    // Ids are never removed, so the size plus one is always unused: the first name gets 1, the
    // third distinct name 3. Starting at 1 keeps 0 free to mean "not bound" in ShaderBlend.
    int id = static_cast<int>(state.propertyIds.size()) + 1;
    state.propertyIds.emplace(std::string(name), id);
    return id;
}

// All parameter ids stay 0, so Resolve returns this state unchanged.
ShaderBlend ShaderBlend::Fixed(BlendState state) {
    ShaderBlend blend;
    blend.state = state;
    return blend;
}

ShaderBlend ShaderBlend::FromProperties(std::string_view srcColor, std::string_view dstColor, std::string_view srcAlpha,
                                        std::string_view dstAlpha, std::string_view operation, BlendState defaults) {
    // An empty name binds nothing and takes no id. PropertyToID locks the registry mutex, which is
    // not recursive, so this function must not be called with that mutex held.
    auto id = [](std::string_view name) { return name.empty() ? 0 : Shader::PropertyToID(name); };
    ShaderBlend blend;
    blend.state = defaults;
    blend.srcColorId = id(srcColor);
    blend.dstColorId = id(dstColor);
    blend.srcAlphaId = id(srcAlpha);
    blend.dstAlphaId = id(dstAlpha);
    blend.colorOpId = id(operation);
    blend.alphaOpId = blend.colorOpId;
    return blend;
}

BlendState ShaderBlend::Resolve(const ShaderPropertySet* block, const ShaderPropertySet* material) const {
    BlendState resolved = state;
    // Overwrites one field from the first set with a usable number, the block before the material.
    // An out-of-range value counts as absent: with a last factor of 10, a block value of 11 is
    // passed over and a material value of 5 is taken. If neither fits, the field keeps its fixed
    // value.
    auto bound = [block, material](int id, int last, auto& field) {
        if (id == 0) return;
        for (const ShaderPropertySet* set : {block, material}) {
            int value = -1;
            if (set && set->TryGetInt(id, value) && value >= 0 && value <= last) {
                field = static_cast<std::remove_reference_t<decltype(field)>>(value);
                return;
            }
        }
    };
    // The range checks rely on these being the highest enumerators; one added after them would be
    // rejected until these constants change.
    constexpr int lastFactor = static_cast<int>(BlendMode::OneMinusSrcAlpha);
    constexpr int lastOp = static_cast<int>(BlendOp::Max);
    bound(srcColorId, lastFactor, resolved.srcColor);
    bound(dstColorId, lastFactor, resolved.dstColor);
    bound(srcAlphaId, lastFactor, resolved.srcAlpha);
    bound(dstAlphaId, lastFactor, resolved.dstAlpha);
    bound(colorOpId, lastOp, resolved.colorOp);
    bound(alphaOpId, lastOp, resolved.alphaOp);
    return resolved;
}

}  // namespace Engine
