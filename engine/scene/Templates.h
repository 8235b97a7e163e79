#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Transform;

// Builds a template's root GameObject under `parent` (null: a scene root) and returns it.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

namespace Detail {

// A builder with the path it was registered under ("" for one made from a lambda).
struct TemplateSource {
    std::string path;
    TemplateBuilder builder;
};

// Runs the builder inside a build batch (the new objects wake up when it returns), places the root
// under `parent` when the builder left it elsewhere, and returns the root. When the builder throws
// or returns null, the objects it made are destroyed before they wake and the error goes on.
GameObject* BuildTemplate(const TemplateSource& source, Transform* parent);

}  // namespace Detail

// The registry of templates ("prefabs") by path, e.g. "UI/Common/Dialog". Registrations stay for
// the process; a later one under the same path replaces the earlier.
class Templates {
public:
    static void Register(std::string path, TemplateBuilder builder);
    static void Unregister(std::string_view path);
    static bool IsRegistered(std::string_view path);
    // Null when nothing is registered under the path.
    static std::shared_ptr<const Detail::TemplateSource> Find(std::string_view path);
};

}  // namespace Engine
