#pragma once

// The observers of a subject or property, safe to change while it publishes.

#include <cstddef>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"

namespace Engine::Rx::Detail {

template <class T>
class ObserverList {
public:
    struct Entry {
        explicit Entry(Observer<T> o) : observer(std::move(o)) {}
        Observer<T> observer;
        bool alive = true;
    };

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    std::shared_ptr<Entry> Add(Observer<T> observer) {
        auto entry = std::make_shared<Entry>(std::move(observer));
        entries_.push_back(entry);
        ++live_;
        return entry;
    }

    void Remove(Entry& entry) {
        if (!entry.alive) return;
        entry.alive = false;
        --live_;
        dirty_ = true;
        if (walking_ == 0) Compact();
    }

    // The handle Subscribe returns. `list` shares the lifetime of its owner (an aliasing pointer).
    static Disposable SubscriptionOf(const std::shared_ptr<ObserverList>& list, const std::shared_ptr<Entry>& entry) {
        return Disposable(std::make_shared<Subscription>(list, entry));
    }

    std::size_t Count() const { return live_; }
    bool Empty() const { return live_ == 0; }

    // Calls `deliver(observer)` for each observer that was subscribed when the walk began and is still
    // subscribed at its turn. `deliver` may return false to stop the walk. Every observer is called
    // even when some throw; the first exception is rethrown after the walk.
    template <class Deliver>
    void ForEach(Deliver&& deliver) {
        WalkGuard guard(*this);
        std::exception_ptr first;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Entries are not erased during a walk, so the pointer stays valid even if the vector grows.
            Entry* entry = entries_[i].get();
            if (!entry->alive) continue;
            try {
                if constexpr (std::is_same_v<decltype(deliver(entry->observer)), bool>) {
                    if (!deliver(entry->observer)) break;
                } else {
                    deliver(entry->observer);
                }
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

    // Unsubscribes every observer and calls `deliver(observer)` for each (the end of the stream). An
    // observer unsubscribed by an earlier one's handler is skipped.
    template <class Deliver>
    void DrainAll(Deliver&& deliver) {
        const auto snapshot = entries_;
        std::exception_ptr first;
        for (const auto& entry : snapshot) {
            if (!entry->alive) continue;
            entry->alive = false;
            --live_;
            dirty_ = true;
            try {
                deliver(entry->observer);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (walking_ == 0) Compact();
        if (first) std::rethrow_exception(first);
    }

    // Unsubscribes everyone without telling them.
    void Clear() {
        for (auto& entry : entries_) entry->alive = false;
        live_ = 0;
        dirty_ = true;
        if (walking_ == 0) Compact();
    }

private:
    class Subscription final : public IDisposable {
    public:
        Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<Entry> entry)
            : list_(std::move(list)), entry_(std::move(entry)) {}
        void Dispose() override {
            auto list = list_.lock();
            auto entry = entry_.lock();
            if (list && entry) list->Remove(*entry);
        }

    private:
        // Weak both: a source holds its observers, never the other way round.
        std::weak_ptr<ObserverList> list_;
        std::weak_ptr<Entry> entry_;
    };

    struct WalkGuard {
        explicit WalkGuard(ObserverList& list) : list(list) { ++list.walking_; }
        ~WalkGuard() {
            if (--list.walking_ == 0 && list.dirty_) list.Compact();
        }
        ObserverList& list;
    };

    void Compact() {
        std::vector<std::shared_ptr<Entry>> live;
        std::vector<std::shared_ptr<Entry>> removed;
        live.reserve(live_);
        for (auto& entry : entries_) (entry->alive ? live : removed).push_back(std::move(entry));
        entries_ = std::move(live);
        dirty_ = false;
        // `removed` goes here, after the list is whole again: a released observer may call back in.
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::size_t live_ = 0;
    int walking_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine::Rx::Detail
