#pragma once

#include <algorithm>
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "framework/core/LazyView.h"

namespace Brivel {

class EnumExtension {
public:
    // Every member of T (ENGINE_ENUM), one entry per name, in ascending order of the values taken
    // as unsigned numbers; names that share a value stand next to each other in declaration order.
    template <Engine::ReflectedEnum T>
    static std::vector<T> ToEnumerable() {
        using U = std::make_unsigned_t<std::underlying_type_t<T>>;
        std::vector<T> members;
        for (const auto& member : Engine::Enums::Members<T>()) members.push_back(member.value);
        std::stable_sort(members.begin(), members.end(),
                         [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
        return members;
    }

    // The same, keeping the members for which func holds; a lazy view, so func runs as it is read.
    template <Engine::ReflectedEnum T, class Func>
        requires std::predicate<Func&, T>
    static auto ToEnumerable(Func func) {
        return LazyView<T, Func, ReadAsIs>(ToEnumerable<T>(), std::move(func), ReadAsIs{});
    }
};

}  // namespace Brivel
