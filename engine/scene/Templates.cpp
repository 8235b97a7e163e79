/*
 * Keeps a process-wide map from path to template source and runs a source's builder to make an
 * instance. Sources are shared and const: a handle that got one from Find keeps working after its
 * path is unregistered or replaced, with the builder it was loaded with. BuildTemplate works on
 * the source alone and does not consult the map.
 */
#include "engine/scene/Templates.h"

#include <map>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {
namespace {

using Registry = std::map<std::string, std::shared_ptr<const Detail::TemplateSource>, std::less<>>;

Registry& Entries() {
    // Allocated once and not freed, so lookups stay valid while other statics are being destroyed
    // at exit.
    static Registry* entries = new Registry();
    return *entries;
}

}  // namespace

void Templates::Register(std::string path, TemplateBuilder builder) {
    ENGINE_ASSERT_MAIN_THREAD("Templates::Register");
    if (path.empty()) throw ArgumentException("A template needs a path.", "path");
    if (!builder) throw ArgumentNullException("builder");
    auto source = std::make_shared<Detail::TemplateSource>(Detail::TemplateSource{path, std::move(builder)});
    // The source took a copy of the path above, so the string itself can move into the key here.
    Entries()[std::move(path)] = std::move(source);
}

void Templates::Unregister(std::string_view path) {
    auto& entries = Entries();
    if (auto it = entries.find(path); it != entries.end()) entries.erase(it);
}

bool Templates::IsRegistered(std::string_view path) { return Entries().find(path) != Entries().end(); }

std::shared_ptr<const Detail::TemplateSource> Templates::Find(std::string_view path) {
    auto& entries = Entries();
    auto it = entries.find(path);
    return it == entries.end() ? nullptr : it->second;
}

GameObject* Detail::BuildTemplate(const TemplateSource& source, Transform* parent) {
    ENGINE_ASSERT_MAIN_THREAD("Template::Instantiate");
    std::string label = source.path.empty() ? "The template" : "Template '" + source.path + "'";
    ObjectRef<GameObject> root;
    {
        BuildScope scope;
        // Taken inside the scope: in a nested build, objects made by the outer builder lie before
        // the mark and survive a failure here.
        const std::size_t mark = Lifecycle::BuiltCount();
        try {
            root = source.builder(parent);
            if (!root) throw InvalidOperationException(label + " built no GameObject.");
            // Passing false keeps the local values the builder set, so they now count relative to
            // the new parent.
            if (root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
        } catch (...) {
            // What a failed builder made goes before it wakes, so no half-built instance runs.
            Lifecycle::DestroyBuiltSince(mark);
            throw;
        }
    }
    // Awake hooks ran when the scope closed; one of them may have destroyed the root.
    if (!root) throw InvalidOperationException(label + " was destroyed while it was built.");
    return root.Get();
}

}  // namespace Engine
