#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Exceptions.h"
#include "engine/render/BrightnessPass.h"
#include "engine/render/TintPass.h"

namespace Engine {

struct Shader::Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> propertyIds;
};

// Leaked on purpose: materials may outlive statics. The built-in shaders exist from the start.
Shader::Registry& Shader::State() {
    static Registry* registry = [] {
        auto* r = new Registry;
        auto add = [r](std::string_view name, std::shared_ptr<const MaterialPass> pass) {
            r->shaders.emplace(std::string(name), std::make_shared<Shader>(Passkey(), std::string(name), std::move(pass)));
        };
        add(SpritesDefaultName, nullptr);
        add(UIDefaultName, nullptr);
        add(TintName, std::make_shared<TintPass>());
        add(BrightnessName, std::make_shared<BrightnessPass>());
        return r;
    }();
    return *registry;
}

Shader::Shader(Passkey, std::string name, std::shared_ptr<const MaterialPass> pass)
    : name_(std::move(name)), pass_(std::move(pass)) {}

std::shared_ptr<const MaterialPass> Shader::pass() const {
    std::lock_guard lock(State().mutex);
    return pass_;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.shaders.find(name);
    return it != state.shaders.end() ? it->second : nullptr;
}

std::shared_ptr<Shader> Shader::Register(std::string name, std::shared_ptr<const MaterialPass> pass) {
    if (name.empty()) throw ArgumentException("A shader needs a name.", "name");
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.shaders.find(name);
    if (it != state.shaders.end()) {
        it->second->pass_ = std::move(pass);
        return it->second;
    }
    auto shader = std::make_shared<Shader>(Passkey(), name, std::move(pass));
    state.shaders.emplace(std::move(name), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    Registry& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.propertyIds.find(name);
    if (it != state.propertyIds.end()) return it->second;
    int id = static_cast<int>(state.propertyIds.size()) + 1;
    state.propertyIds.emplace(std::string(name), id);
    return id;
}

}  // namespace Engine
