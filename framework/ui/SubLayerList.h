#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "framework/ui/AbstractSubLayer.h"

namespace Brivel::UI {

template <class TLayerKey, class TSubKey>
class SubLayerList;

// The entries of one kind from the top of a list down, each as a T, computed as the walk goes. The
// walk reads the count when it begins and steps downward by index, so closing or moving to the
// top the entry just returned does not disturb the rest of the walk. A range may be walked again;
// each walk begins afresh at the then top.
template <class T, class TLayerKey, class TSubKey>
class SubLayerRange {
public:
    using List = SubLayerList<TLayerKey, TSubKey>;

    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        iterator(const List* list, TSubKey kind) : list_(list), kind_(kind) {
            index_ = static_cast<int>(list_->SubLayers().size());
            Advance();
        }
        T* operator*() const { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& a, const iterator& b) { return a.current_ == b.current_; }

    private:
        void Advance() {
            current_ = nullptr;
            if (!list_) return;
            const auto& entries = list_->SubLayers();
            index_ = std::min(index_, static_cast<int>(entries.size()));
            while (--index_ >= 0) {
                auto* entry = entries[static_cast<std::size_t>(index_)].Get();
                if (!entry || !(entry->SubKey() == kind_)) continue;
                current_ = Convert(entry);
                return;
            }
        }
        static T* Convert(AbstractSubLayer<TLayerKey, TSubKey>* entry) {
            if (auto* typed = dynamic_cast<T*>(entry)) return typed;
            throw Engine::InvalidCastException("The sub-layer '" + entry->name() + "' of kind " +
                                               Engine::Enums::ToString(entry->SubKey()) + " is not of the requested type.");
        }

        const List* list_ = nullptr;
        TSubKey kind_{};
        int index_ = 0;
        T* current_ = nullptr;
    };

    SubLayerRange(const List& list, TSubKey kind) : list_(&list), kind_(kind) {}
    iterator begin() const { return iterator(list_, kind_); }
    iterator end() const { return iterator(); }

private:
    const List* list_;
    TSubKey kind_;
};

// The sub-layers open on one layer, bottom entry first. It references them; their objects belong
// to the scene. An entry whose object was destroyed reads as none: lookups by kind skip it, and it
// still counts in SubLayers() until it is removed.
template <class TLayerKey, class TSubKey>
class SubLayerList {
public:
    using SubLayer = AbstractSubLayer<TLayerKey, TSubKey>;
    using Entry = Engine::ObjectRef<SubLayer>;

    SubLayerList() = default;
    SubLayerList(const SubLayerList&) = delete;
    SubLayerList& operator=(const SubLayerList&) = delete;

    // Bottom to top.
    const std::vector<Entry>& SubLayers() const { return subLayers; }

    // On top.
    void Add(SubLayer* subLayer) { subLayers.emplace_back(subLayer); }
    // At `index` counted from the bottom (0: the bottom); clamped into range.
    void Insert(int index, SubLayer* subLayer) {
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(subLayers.size())));
        subLayers.insert(subLayers.begin() + static_cast<std::ptrdiff_t>(at), Entry(subLayer));
    }
    // Removes the lowest entry that is this sub-layer; false when there is none.
    bool Remove(const SubLayer* subLayer) {
        auto it = std::find_if(subLayers.begin(), subLayers.end(), [&](const Entry& e) { return e == subLayer; });
        if (it == subLayers.end()) return false;
        subLayers.erase(it);
        return true;
    }
    // Its position counted from the top (0: the topmost); -1 when it is not listed.
    int FindIndex(const SubLayer* subLayer) const {
        const int count = static_cast<int>(subLayers.size());
        for (int i = count - 1; i >= 0; --i)
            if (subLayers[static_cast<std::size_t>(i)] == subLayer) return count - 1 - i;
        return -1;
    }
    // The topmost entry, or null.
    SubLayer* FirstOrDefault() const { return subLayers.empty() ? nullptr : subLayers.back().Get(); }
    // The topmost live entry of that kind, or null.
    SubLayer* FirstOrDefault(TSubKey kind) const {
        for (auto it = subLayers.rbegin(); it != subLayers.rend(); ++it)
            if (auto* entry = it->Get(); entry && entry->SubKey() == kind) return entry;
        return nullptr;
    }
    // Every live entry of that kind, from the top down.
    SubLayerRange<SubLayer, TLayerKey, TSubKey> Find(TSubKey kind) const { return {*this, kind}; }
    // The same, each as a T; an entry of the kind that is not a T throws InvalidCastException when
    // the walk reaches it.
    template <class T>
    SubLayerRange<T, TLayerKey, TSubKey> FindCast(TSubKey kind) const {
        return {*this, kind};
    }

private:
    std::vector<Entry> subLayers;
};

}  // namespace Brivel::UI
