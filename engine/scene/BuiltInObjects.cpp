#include "engine/scene/BuiltInObjects.h"

#include <map>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

struct BuiltInEntry {
    std::shared_ptr<BuiltInObjects::Factory> factory;
    std::shared_ptr<Object> made;
};

using BuiltInRegistry = std::map<std::string, BuiltInEntry, std::less<>>;

BuiltInRegistry& BuiltInEntries() {
    // Leaked on purpose: objects kept here may be released while statics are torn down.
    static auto* entries = new BuiltInRegistry();
    return *entries;
}

}  // namespace

void BuiltInObjects::RegisterObject(std::string path, Factory factory) {
    ENGINE_ASSERT_MAIN_THREAD("BuiltInObjects::Register");
    if (path.empty()) throw ArgumentException("A built-in object needs a path.", "path");
    if (!factory) throw ArgumentNullException("factory");
    BuiltInEntries()[std::move(path)] =
        BuiltInEntry{std::make_shared<Factory>(std::move(factory)), nullptr};
}

void BuiltInObjects::Unregister(std::string_view path) {
    auto& entries = BuiltInEntries();
    if (auto it = entries.find(path); it != entries.end()) entries.erase(it);
}

bool BuiltInObjects::IsRegistered(std::string_view path) {
    return BuiltInEntries().find(path) != BuiltInEntries().end();
}

std::shared_ptr<Object> BuiltInObjects::LoadObject(std::string_view path) {
    ENGINE_ASSERT_MAIN_THREAD("BuiltInObjects::Load");
    auto& entries = BuiltInEntries();
    auto it = entries.find(path);
    if (it == entries.end()) return nullptr;
    if (it->second.made && it->second.made->IsAlive()) return it->second.made;
    // The factory may register or unregister paths itself: hold it, and keep what it made only
    // while its registration stands.
    std::shared_ptr<Factory> factory = it->second.factory;
    std::shared_ptr<Object> made = (*factory)();
    if (auto again = entries.find(path); again != entries.end() && again->second.factory == factory)
        again->second.made = made;
    return made;
}

}  // namespace Engine
