#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brivel {

// A map from texts to values that remembers the order in which keys first arrived, so readers of
// tables can hand rows back in file order. Keys compare exactly (ordinal, case-sensitive).
template <class TValue>
class OrderedMap {
public:
    using Entry = std::pair<std::string, TValue>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool Contains(std::string_view key) const { return index_.find(std::string(key)) != index_.end(); }

    // The value stored under key, or null.
    const TValue* Find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    TValue* Find(std::string_view key) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Stores value under a new key and returns true; keeps an existing value and returns false.
    bool TryAdd(std::string key, TValue value) {
        if (Contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Stores value under key, replacing an earlier value in its place.
    void Set(std::string key, TValue value) {
        if (TValue* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        TryAdd(std::move(key), std::move(value));
    }

    // The value under key, added as TValue's default first when missing. The reference stays valid
    // until the next key is added.
    TValue& GetOrAdd(std::string_view key) {
        if (TValue* existing = Find(key)) return *existing;
        TryAdd(std::string(key), TValue{});
        return entries_.back().second;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace Brivel
