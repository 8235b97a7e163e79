#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace Engine::Detail {

// dynamic_cast<To*>(from), remembered per dynamic type: hot walks (layout passes, the rebuild
// queues) ask it of every component they meet, and a failed cast through a deep class tree costs
// far more than a lookup. A complete object's subobjects sit at fixed offsets, so the offset (or
// the failure) found once holds for every object of that type, as long as `From` is a base that
// occurs once in it. Main thread.
template <class To, class From>
To* CachedCast(From* from) {
    if (!from) return nullptr;
    constexpr std::ptrdiff_t none = PTRDIFF_MIN;
    // A few recent types answer without hashing; the map keeps every type seen.
    struct Recent {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = none;
    };
    static Recent recent[16];
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*from);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
    if (slot.type != type) {
        auto found = offsets.find(type);
        if (found == offsets.end()) {
            To* cast = dynamic_cast<To*>(from);
            const std::ptrdiff_t offset =
                cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from) : none;
            found = offsets.emplace(type, offset).first;
        }
        slot = {type, found->second};
    }
    if (slot.offset == none) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<char*>(from) + slot.offset);
}

}  // namespace Engine::Detail
