#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Brivel {

// A small ordered map: key and value pairs in the order their keys first arrived, oldest at
// position 0, so a cache can drop its oldest entries first. Keyed operations scan from the oldest;
// there is no index by key. Main thread only.
template <class TKey, class TValue>
class PairList {
public:
    using Pair = std::pair<TKey, TValue>;
    using iterator = typename std::vector<Pair>::iterator;
    using const_iterator = typename std::vector<Pair>::const_iterator;

    PairList() = default;

    int Count() const { return static_cast<int>(pairs_.size()); }

    // Replaces the value of the first pair with an equal key, at its position; otherwise appends.
    void Add(const TKey& key, TValue value) {
        if (Pair* pair = Find(key)) {
            *pair = Pair(key, std::move(value));
            return;
        }
        pairs_.emplace_back(key, std::move(value));
    }

    // The value of the first pair with an equal key, else TValue's default.
    TValue Get(const TKey& key) const {
        if (const Pair* pair = Find(key)) return pair->second;
        return TValue{};
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        if (const Pair* pair = Find(key)) {
            value = pair->second;
            return true;
        }
        value = TValue{};
        return false;
    }

    // Removes the pairs at positions start .. start + count - 1 that exist; the rest keep their
    // order. Always true.
    bool RemoveAt(int start, int count) {
        if (count <= 0) return true;
        const std::int64_t first = std::max<std::int64_t>(start, 0);
        const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(start) + count, Count());
        if (first < end) pairs_.erase(pairs_.begin() + first, pairs_.begin() + end);
        return true;
    }

    // The list operations: ArgumentOutOfRangeException for a position outside 0 .. Count - 1.
    Pair& operator[](int index) { return pairs_[CheckedIndex(index)]; }
    const Pair& operator[](int index) const { return pairs_[CheckedIndex(index)]; }
    void RemoveAt(int index) { pairs_.erase(pairs_.begin() + CheckedIndex(index)); }
    void Clear() { pairs_.clear(); }

    iterator begin() { return pairs_.begin(); }
    iterator end() { return pairs_.end(); }
    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }

private:
    Pair* Find(const TKey& key) {
        for (auto& pair : pairs_)
            if (pair.first == key) return &pair;
        return nullptr;
    }
    const Pair* Find(const TKey& key) const { return const_cast<PairList*>(this)->Find(key); }

    std::size_t CheckedIndex(int index) const {
        if (index < 0 || index >= Count())
            throw Engine::ArgumentOutOfRangeException(
                "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
        return static_cast<std::size_t>(index);
    }

    std::vector<Pair> pairs_;
};

}  // namespace Brivel
