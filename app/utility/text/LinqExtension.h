#pragma once

#include <iterator>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace Tamsine {

namespace Detail {
// A map of keys to values (std::map, std::unordered_map and the like).
template <class Map>
concept Dictionary = requires {
    typename Map::key_type;
    typename Map::mapped_type;
};
}  // namespace Detail

// Random picks over sequences and dictionaries, drawn from the engine's process-wide generator
// (Engine::Random), so a fixed seed gives the same picks. Main thread only.
class LinqExtension {
public:
    // The keys or the values of a dictionary, as their own collections for RandomAt.
    template <class Map>
    struct KeyCollection {
        const Map& map;
    };
    template <class Map>
    struct ValueCollection {
        const Map& map;
    };
    template <class Map>
    static KeyCollection<Map> Keys(const Map& map) {
        return {map};
    }
    template <class Map>
    static ValueCollection<Map> Values(const Map& map) {
        return {map};
    }

    // One element of the sequence, each equally likely; the element type's default (nothing, 0,
    // false) for an empty one, without drawing a number. The sequence is walked up to three times
    // (any, count, pick), so a lazy view is evaluated each time.
    template <std::ranges::forward_range R>
        requires(!Detail::Dictionary<std::remove_cvref_t<R>>)
    static std::ranges::range_value_t<R> RandomAt(R&& source) {
        using T = std::ranges::range_value_t<R>;
        if (std::ranges::begin(source) == std::ranges::end(source)) return T{};
        const auto count = std::ranges::distance(source);
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return *std::ranges::next(std::ranges::begin(source), index);
    }

    // One key and value pair, in the dictionary's own order; ArgumentOutOfRangeException when it
    // is empty.
    template <class Map>
        requires Detail::Dictionary<Map>
    static std::pair<typename Map::key_type, typename Map::mapped_type> RandomAt(const Map& source) {
        const auto& entry = *PickEntry(source);
        return {entry.first, entry.second};
    }
    template <class Map>
    static typename Map::key_type RandomAt(const KeyCollection<Map>& keys) {
        return PickEntry(keys.map)->first;
    }
    template <class Map>
    static typename Map::mapped_type RandomAt(const ValueCollection<Map>& values) {
        return PickEntry(values.map)->second;
    }

private:
    // No emptiness test before the draw: an empty source fails when the element is fetched.
    template <class Map>
    static auto PickEntry(const Map& source) {
        const int count = static_cast<int>(source.size());
        const int index = Engine::Random::Range(0, count);
        if (index >= count)
            throw Engine::ArgumentOutOfRangeException(
                "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
        return std::next(source.begin(), index);
    }
};

}  // namespace Tamsine
