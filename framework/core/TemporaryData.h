#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/core/DataSerializer.h"

namespace Brivel {

// An in-memory store of values that screens hand to each other within one run, keyed by the members
// of TKey. Each value is kept as its serialized bytes: a snapshot taken at Add, and every read
// returns a new copy. A key holds at most one value, of whatever type its last Add gave; reading it
// as another type throws InvalidCastException. Nothing is caught and nothing is written to the
// device. Main thread only.
template <class TKey>
class TemporaryData {
    static_assert(std::is_enum_v<TKey>, "only enum can be used.");

public:
    TemporaryData() = default;

    template <Serializable T>
    void Add(TKey key, const T& value) {
        auto bytes = serializer.Serialize(value);
        // A copy: the observer may replace itself while it runs.
        if (addObserver) {
            const auto observer = addObserver;
            observer(key, bytes);
        }
        cache.insert_or_assign(key, std::move(bytes));
    }

    template <Serializable T>
    T Get(TKey key, const T& defaultValue = T{}) const {
        auto it = cache.find(key);
        if (it == cache.end()) return defaultValue;
        return serializer.template Deserialize<T>(it->second);
    }

    // Reads first and removes afterwards, so a failed read leaves the value in place.
    template <Serializable T>
    T Pop(TKey key, const T& defaultValue = T{}) {
        T value = Get(key, defaultValue);
        Remove(key);
        return value;
    }

    template <Serializable T>
    bool TryGet(TKey key, T& value, const T& defaultValue = T{}) const {
        if (!ContainsKey(key)) {
            value = defaultValue;
            return false;
        }
        value = Get<T>(key);
        return true;
    }

    void Remove(TKey key) { cache.erase(key); }
    bool ContainsKey(TKey key) const { return cache.contains(key); }
    // Forgets every value; the store stays usable.
    void Dispose() { cache.clear(); }
    // Told of each Add with the bytes kept (tools and tests); empty removes it.
    void SetAddObserver(std::function<void(TKey, const std::vector<std::uint8_t>&)> observer) {
        addObserver = std::move(observer);
    }

private:
    DataSerializer serializer;
    std::unordered_map<TKey, std::vector<std::uint8_t>> cache;
    std::function<void(TKey, const std::vector<std::uint8_t>&)> addObserver;
};

}  // namespace Brivel
