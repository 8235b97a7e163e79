/*
 * Resolves a plain key or a slash path to a game object. A plain key goes straight to FindKey; a
 * path is split, and Find moves down one nested getter per part until FindKey looks up the last
 * one. The steps before the last search only `children`, while the last tries `components` first,
 * then `children`.
 */
#include "app/ui/parts/ComponentGetter.h"

namespace Tamsine::UI {

namespace {

// Empty parts are dropped: "/a//b/" gives "a" and "b", and "/" gives nothing. The parts are views
// into `path`, valid only while its text lives.
std::vector<std::string_view> SplitPathOfGetter(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

Engine::GameObject* FirstWithKeyOfGetter(const std::vector<ComponentGetter::Item>& items, std::string_view key) {
    for (const auto& item : items)
        if (item.key == key) return item.value.Get();
    return nullptr;
}

}  // namespace

Engine::GameObject* ComponentGetter::Find(std::string_view path) const {
    if (path.find('/') == std::string_view::npos) return FindKey(path);
    const std::vector<std::string_view> parts = SplitPathOfGetter(path);
    if (parts.empty()) return nullptr;
    const ComponentGetter* current = this;
    // Stops before the last part: "account/jwt_input" takes one step, "/title" none.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Engine::GameObject* child = FirstWithKeyOfGetter(current->children, parts[i]);
        current = child ? child->GetComponent<ComponentGetter>() : nullptr;
        if (!current) return nullptr;
    }
    return current->FindKey(parts.back());
}

Engine::GameObject* ComponentGetter::FindKey(std::string_view key) const {
    if (key.empty()) return nullptr;
    // The first item with the key decides, even when its object is gone.
    for (const auto* items : {&components, &children})
        for (const auto& item : *items)
            if (item.key == key) return item.value.Get();
    return nullptr;
}

}  // namespace Tamsine::UI
