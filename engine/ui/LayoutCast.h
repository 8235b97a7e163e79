#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace Engine::Detail {

// dynamic_cast<Interface*>(component), remembered per dynamic type: the layout passes ask every
// component of every object on their walks, and a failed cast through a deep class tree costs far
// more than a lookup. A complete object's subobjects sit at fixed offsets, so the offset (or the
// failure) found once holds for every object of that type; an object's components are complete
// objects from their attach to their removal. Main thread.
template <class Interface>
Interface* LayoutCast(Component* component) {
    if (!component) return nullptr;
    constexpr std::ptrdiff_t none = PTRDIFF_MIN;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*component);
    auto found = offsets.find(type);
    if (found == offsets.end()) {
        Interface* cast = dynamic_cast<Interface*>(component);
        const std::ptrdiff_t offset =
            cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : none;
        found = offsets.emplace(type, offset).first;
    }
    if (found->second == none) return nullptr;
    return reinterpret_cast<Interface*>(reinterpret_cast<char*>(component) + found->second);
}

}  // namespace Engine::Detail
