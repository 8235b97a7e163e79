#include "framework/core/DontDestroyObjectList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Brivel {
namespace {

// After the engine has destroyed its scene objects at shutdown.
constexpr int shutdownOrder = 60;

struct Registry {
    std::vector<std::pair<std::type_index, Engine::ObjectRef<Engine::GameObject>>> List;
    Engine::PlayerLoopRegistration shutdownHook;
};

Registry& State() {
    // Kept for the whole process (never destroyed), so the shutdown hook never outlives it. The hook
    // empties the registry without destroying anything: the engine has just ended every object.
    static Registry* registry = [] {
        auto* created = new Registry();
        created->shutdownHook = Engine::Application::OnShutdown([] { State().List.clear(); }, shutdownOrder);
        return created;
    }();
    return *registry;
}

auto FindEntry(std::type_index type) {
    auto& list = State().List;
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == type; });
}

// An entry whose object was destroyed elsewhere holds nothing: it is dropped.
bool HasLiveEntry(std::type_index type) {
    auto& list = State().List;
    auto it = FindEntry(type);
    if (it == list.end()) return false;
    if (it->second) return true;
    list.erase(it);
    return false;
}

}  // namespace

bool DontDestroyObjectList::Add(std::type_index type, Engine::GameObject* obj) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::DontDestroyObjectList");
    if (!obj) throw Engine::ArgumentNullException("obj");
    if (HasLiveEntry(type)) {
        if (FindEntry(type)->second.Get() != obj) Engine::Object::Destroy(obj);
        return false;
    }
    Engine::DontDestroyOnLoad(obj);
    State().List.emplace_back(type, Engine::ObjectRef<Engine::GameObject>(obj));
    return true;
}

bool DontDestroyObjectList::Contains(std::type_index type) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::DontDestroyObjectList");
    return HasLiveEntry(type);
}

bool DontDestroyObjectList::Remove(std::type_index type) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::DontDestroyObjectList");
    if (!HasLiveEntry(type)) return false;
    auto& list = State().List;
    auto it = FindEntry(type);
    Engine::GameObject* registered = it->second.Get();
    list.erase(it);
    Engine::Object::Destroy(registered);
    return true;
}

void DontDestroyObjectList::Clear() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::DontDestroyObjectList");
    auto registered = std::exchange(State().List, {});
    for (auto& [type, object] : registered) Engine::Object::Destroy(object.Get());
}

}  // namespace Brivel
