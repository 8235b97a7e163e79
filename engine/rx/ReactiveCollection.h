/*
 * Keeps a vector and up to six subjects in one heap-allocated state that every copy of a handle
 * points to. A mutator checks its arguments, edits the vector, then hands an event to the matching
 * subject, so a handler that reads the list already sees the change. Subjects come into being
 * through the Observe methods; until then a change of that kind has nobody to tell and publishing
 * is skipped. Dispose empties those slots, which is what silences later changes.
 */
#pragma once

// A list that publishes its changes. Each change is made first and then published: add, remove,
// move and replace events carry the indexes at the time of the change; a count change follows adds,
// removes and a Clear of a non-empty list. A shared handle; main-thread object.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine::Rx {

template <class T>
struct CollectionAddEvent {
    // Where the value sits once inserted; an append to a list of 3 reports 3.
    int Index;
    T Value;
    friend bool operator==(const CollectionAddEvent&, const CollectionAddEvent&) = default;
};

template <class T>
struct CollectionRemoveEvent {
    // Where the value was before it was taken out; by the time a handler runs, its successor, if
    // there is one, has moved into that index.
    int Index;
    T Value;
    friend bool operator==(const CollectionRemoveEvent&, const CollectionRemoveEvent&) = default;
};

template <class T>
struct CollectionMoveEvent {
    int OldIndex;
    // Also the final position of the value: moving 0 to 2 in [A, B, C, D] leaves [B, C, D], then
    // gives [B, C, A, D], with A at 2.
    int NewIndex;
    T Value;
    friend bool operator==(const CollectionMoveEvent&, const CollectionMoveEvent&) = default;
};

template <class T>
struct CollectionReplaceEvent {
    int Index;
    T OldValue;
    T NewValue;
    friend bool operator==(const CollectionReplaceEvent&, const CollectionReplaceEvent&) = default;
};

namespace Detail {

template <class T>
struct CollectionState {
    std::vector<T> items;
    // Made on first observation.
    std::optional<Subject<CollectionAddEvent<T>>> added;
    std::optional<Subject<CollectionRemoveEvent<T>>> removed;
    std::optional<Subject<CollectionMoveEvent<T>>> moved;
    std::optional<Subject<CollectionReplaceEvent<T>>> replaced;
    std::optional<Subject<Unit>> reset;
    std::optional<Subject<int>> countChanged;
    // Goes from false to true once and is never reset. It stops Observe from making new subjects;
    // Publish does not look at it.
    bool disposed = false;

    template <class E>
    Observable<E> Observe(std::optional<Subject<E>>& subject) {
        if (disposed) return Empty<E>();
        // Later observers of the same kind share the subject made here.
        if (!subject) subject.emplace();
        return subject->AsObservable();
    }
    template <class E>
    static void Publish(const std::optional<Subject<E>>& subject, const E& event) {
        if (subject) subject->OnNext(event);
    }
    void PublishCount() {
        // The size is read now, not when the change was made. If an add handler on an empty list
        // adds a second item, the inner call publishes 2 and the outer one then publishes 2 again.
        if (countChanged) countChanged->OnNext(static_cast<int>(items.size()));
    }
};

}  // namespace Detail

template <class T>
class ReactiveCollection {
public:
    ReactiveCollection() : state_(std::make_shared<Detail::CollectionState<T>>()) {}
    explicit ReactiveCollection(std::vector<T> items) : ReactiveCollection() { state_->items = std::move(items); }
    ReactiveCollection(std::initializer_list<T> items) : ReactiveCollection(std::vector<T>(items)) {}

    int Count() const { return static_cast<int>(state_->items.size()); }
    const T& operator[](int index) const {
        // Must come before the cast, which would turn -1 into a huge unsigned index.
        CheckIndex(index, Count(), "index");
        return state_->items[static_cast<std::size_t>(index)];
    }
    // A view of the live list, not a snapshot: a later change shows through it and may invalidate
    // references and iterators into it.
    const std::vector<T>& Items() const { return state_->items; }
    auto begin() const { return state_->items.cbegin(); }
    auto end() const { return state_->items.cend(); }
    // -1 when absent.
    int IndexOf(const T& value) const {
        // Linear search that needs operator== on T; as a template member it is compiled only if
        // used, so other element types can still be stored.
        auto it = std::find(state_->items.begin(), state_->items.end(), value);
        return it == state_->items.end() ? -1 : static_cast<int>(it - state_->items.begin());
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    void Add(T value) { Insert(Count(), std::move(value)); }
    // `index` may be Count() (the end).
    void Insert(int index, T value) {
        Assert("ReactiveCollection::Insert");
        // The extra 1 admits the end position: with 3 items, 0 to 3 pass and 4 throws. A throw
        // here leaves the list untouched and publishes nothing.
        CheckIndex(index, Count() + 1, "index");
        auto& s = *state_;
        // Copies rather than moves, since the value is still needed for the event. The event then
        // owns its own copy, which handlers cannot disturb by changing the list.
        s.items.insert(s.items.begin() + index, value);
        Publish(s.added, CollectionAddEvent<T>{index, std::move(value)});
        PublishCount();
    }
    void RemoveAt(int index) {
        Assert("ReactiveCollection::RemoveAt");
        CheckIndex(index, Count(), "index");
        auto& s = *state_;
        T value = std::move(s.items[static_cast<std::size_t>(index)]);
        s.items.erase(s.items.begin() + index);
        Publish(s.removed, CollectionRemoveEvent<T>{index, std::move(value)});
        PublishCount();
    }
    // Removes the first equal value; false when there was none.
    bool Remove(const T& value) {
        // `value` is not read after this search, so it may refer to an element of this very list.
        const int index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    // Takes the value out at `oldIndex` and puts it in at `newIndex` (an index of the list without it).
    void Move(int oldIndex, int newIndex) {
        Assert("ReactiveCollection::Move");
        CheckIndex(oldIndex, Count(), "oldIndex");
        // Both indexes are checked before anything is taken out, so a bad one cannot lose the
        // value. Count() is the right limit for the shortened list too: with 4 items, 3 remain
        // after the erase and newIndex 3 is their end.
        CheckIndex(newIndex, Count(), "newIndex");
        auto& s = *state_;
        T value = std::move(s.items[static_cast<std::size_t>(oldIndex)]);
        s.items.erase(s.items.begin() + oldIndex);
        s.items.insert(s.items.begin() + newIndex, value);
        Publish(s.moved, CollectionMoveEvent<T>{oldIndex, newIndex, std::move(value)});
    }
    // Replaces the value at `index`; published even when equal.
    void Set(int index, T value) {
        Assert("ReactiveCollection::Set");
        CheckIndex(index, Count(), "index");
        auto& slot = state_->items[static_cast<std::size_t>(index)];
        // `slot` is not touched after this line; a handler may grow the list and reallocate the
        // storage it refers to.
        T old = std::exchange(slot, value);
        Publish(state_->replaced, CollectionReplaceEvent<T>{index, std::move(old), std::move(value)});
    }
    void Clear() {
        Assert("ReactiveCollection::Clear");
        auto& s = *state_;
        // Has to be read before the clear. An empty list still publishes the reset, but no count.
        const bool hadItems = !s.items.empty();
        s.items.clear();
        Publish(s.reset, Unit{});
        if (hadItems) PublishCount();
    }

    // Can be const although it may create a subject: constness covers the pointer, not the state
    // it points to.
    Observable<CollectionAddEvent<T>> ObserveAdd() const { return state_->Observe(state_->added); }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return state_->Observe(state_->removed); }
    Observable<CollectionMoveEvent<T>> ObserveMove() const { return state_->Observe(state_->moved); }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return state_->Observe(state_->replaced); }
    Observable<Unit> ObserveReset() const { return state_->Observe(state_->reset); }
    // With `notifyCurrentCount`, each subscriber first gets the count at the time it subscribes.
    Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) const {
        auto changes = state_->Observe(state_->countChanged);
        if (!notifyCurrentCount) return changes;
        // The lambda holds the state itself, so the count can still be read after the last handle
        // is gone. The count goes out before the observer joins `changes`, so no change can arrive
        // ahead of it.
        return Detail::FromSubscribe<int>([state = state_, changes](const Observer<int>& observer) {
            observer.OnNext(static_cast<int>(state->items.size()));
            return changes.Subscribe(observer);
        });
    }

    // Completes every stream; the list stays usable but publishes nothing more.
    void Dispose() {
        auto& s = *state_;
        if (s.disposed) return;
        // Set before any completion goes out, so a completion handler that calls Dispose again
        // returns at once, and one that observes again gets an empty stream instead of a fresh
        // subject.
        s.disposed = true;
        auto end = [](auto& subject) {
            if (!subject) return;
            // Moved out and the slot emptied before completing, so a handler that changes the list
            // finds no subject here to publish to.
            auto done = std::move(*subject);
            subject.reset();
            done.OnCompleted();
        };
        end(s.added);
        end(s.removed);
        end(s.moved);
        end(s.replaced);
        end(s.reset);
        end(s.countChanged);
    }

private:
    static void Assert(const char* what) { ENGINE_ASSERT_MAIN_THREAD(what); }
    static void CheckIndex(int index, int limit, const char* name) {
        // `limit` is exclusive, so a limit of 0 rejects every index.
        if (index < 0 || index >= limit)
            throw ArgumentOutOfRangeException(
                name, "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    template <class E>
    static void Publish(const std::optional<Subject<E>>& subject, const E& event) {
        Detail::CollectionState<T>::Publish(subject, event);
    }
    void PublishCount() { state_->PublishCount(); }

    // Copying a handle shares the list, its streams and its disposal. A moved-from handle holds no
    // state and can only be assigned to or destroyed.
    std::shared_ptr<Detail::CollectionState<T>> state_;
};

}  // namespace Engine::Rx
