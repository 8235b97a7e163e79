#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {

// A cache of values for a key set fixed at construction, holding at most `cacheLimit` entries
// (below 1: no limit). Entries iterate in insertion order, except that a new entry takes the
// place of the most recently removed one; when the cache grows past its limit the first entry in
// that order other than the one just added goes. A key outside the set is logged and never stored.
template <class TKey, class TValue>
class Repository {
public:
    Repository(std::vector<TKey> keys, std::int32_t cacheLimit) : keys_(std::move(keys)), cacheLimit_(cacheLimit) {}

    bool ContainsKey(const TKey& key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

    // True with the cached value; false (with `value` untouched) when there is none.
    bool TryGet(const TKey& key, TValue& value) const {
        if (!ContainsKey(key)) {
            WarnUnregistered(key);
            return false;
        }
        const std::size_t slot = Find(key);
        if (slot == npos) return false;
        value = slots_[slot]->second;
        return true;
    }

    void Add(const TKey& key, TValue value) {
        if (!ContainsKey(key)) {
            WarnUnregistered(key);
            return;
        }
        if (const std::size_t slot = Find(key); slot != npos) {
            // Removed and inserted again: it lands in the slot it just left.
            Remove(slot);
            Insert(key, std::move(value));
            return;
        }
        Insert(key, std::move(value));
        if (cacheLimit_ < 1 || Count() <= static_cast<std::size_t>(cacheLimit_)) return;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i] && !(slots_[i]->first == key)) {
                Remove(i);
                return;
            }
        }
    }

    std::size_t Count() const { return slots_.size() - freeSlots_.size(); }
    std::int32_t CacheLimit() const { return cacheLimit_; }
    const std::vector<TKey>& Keys() const { return keys_; }
    // The cached keys in iteration order.
    std::vector<TKey> CachedKeys() const {
        std::vector<TKey> cached;
        for (const auto& slot : slots_)
            if (slot) cached.push_back(slot->first);
        return cached;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static void WarnUnregistered(const TKey& key) { Brivel::R7Debug::LogWarning(NameOf(key) + " : unregistered key."); }
    static std::string NameOf(const TKey& key) {
        if constexpr (std::is_enum_v<TKey>)
            return Engine::Enums::ToString(key);
        else if constexpr (std::is_arithmetic_v<TKey>)
            return std::to_string(key);
        else
            return std::string(key);
    }

    std::size_t Find(const TKey& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && slots_[i]->first == key) return i;
        return npos;
    }
    void Remove(std::size_t slot) {
        slots_[slot].reset();
        freeSlots_.push_back(slot);
    }
    void Insert(const TKey& key, TValue value) {
        if (freeSlots_.empty()) {
            slots_.emplace_back(std::in_place, key, std::move(value));
            return;
        }
        const std::size_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[slot].emplace(key, std::move(value));
    }

    std::vector<TKey> keys_;
    std::int32_t cacheLimit_;
    // Iteration order is slot order; emptied slots are reused, the most recently emptied first.
    std::vector<std::optional<std::pair<TKey, TValue>>> slots_;
    std::vector<std::size_t> freeSlots_;
};

}  // namespace Tamsine
