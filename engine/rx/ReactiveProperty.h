#pragma once

// Observable values.
//  - ReactiveProperty<T> holds a value; SetValue publishes only a change (operator==),
//    SetValueAndForceNotify always. A new subscriber gets the current value first.
//  - ReadOnlyReactiveProperty<T> is the reading side: a ReactiveProperty converts to one sharing its
//    value, and Observable::ToReadOnlyReactiveProperty makes one that follows a stream.
//  - Both are shared handles. Dispose completes the subscribers; later subscribers get only the
//    completion, and later values are kept but not published.
//  - A value set from a handler while another is being published reaches everyone, and the older
//    value is not passed to the observers that had not got it yet: a property publishes states,
//    and the newest wins.
//  - Main-thread objects.

#include <concepts>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace Engine::Rx {
namespace Detail {

template <class T>
class PropertyState final : public ObservableCore<T> {
public:
    PropertyState(T value, bool hasValue) : value_(std::move(value)), hasValue_(hasValue) {}

    const T& Value() const { return value_; }
    bool HasValue() const { return hasValue_; }
    bool HasObservers() const { return !observers_->Empty(); }

    void Set(const T& value, bool force) {
        ENGINE_ASSERT_MAIN_THREAD("ReactiveProperty::SetValue");
        if (!force && hasValue_ && Same(value_, value)) return;
        const T current = value;  // `value` may be value_ itself, which a handler may replace
        value_ = current;
        hasValue_ = true;
        if (ended_) return;
        const auto version = ++version_;
        observers_->ForEach([&](const Observer<T>& observer) {
            if (version_ != version) return false;  // a newer value has reached everyone
            observer.OnNext(current);
            return true;
        });
    }

    // Set without publishing, when that is all Set would do (the value is unchanged, or nobody
    // listens): no handler runs, so the caller need not keep the state alive. False, with nothing
    // changed, when observers must be told.
    bool SetQuietly(const T& value, bool force) {
        ENGINE_ASSERT_MAIN_THREAD("ReactiveProperty::SetValue");
        if (!force && hasValue_ && Same(value_, value)) return true;
        if (!ended_ && HasObservers()) return false;
        // The old value dies last, once this state is done with: its destructor may drop the last
        // handle to this state. The new one is copied first, since `value` may be value_ itself.
        [[maybe_unused]] T old = std::exchange(value_, T(value));
        hasValue_ = true;
        // As Set does: a walk still under way in an outer Set stops at the newer value.
        if (!ended_) ++version_;
        return true;
    }

    // Follows `source` until it ends or this property is disposed.
    void Follow(const Observable<T>& source, const std::shared_ptr<PropertyState>& self);

    void SourceError(std::exception_ptr error) {
        if (ended_) return;
        ended_ = true;
        error_ = error;
        observers_->DrainAll([&](const Observer<T>& observer) { observer.OnError(error); });
    }
    void SourceCompleted() {
        if (ended_) return;
        ended_ = true;
        sourceCompleted_ = true;
        observers_->DrainAll([](const Observer<T>& observer) { observer.OnCompleted(); });
    }
    void Dispose() {
        ENGINE_ASSERT_MAIN_THREAD("ReactiveProperty::Dispose");
        std::exchange(source_, {}).Dispose();
        if (ended_) return;
        ended_ = true;
        observers_->DrainAll([](const Observer<T>& observer) { observer.OnCompleted(); });
    }

    Disposable SubscribeCore(const Observer<T>& observer) override {
        ENGINE_ASSERT_MAIN_THREAD("ReactiveProperty::Subscribe");
        if (error_) {
            observer.OnError(error_);
            return {};
        }
        if (ended_) {
            // A followed stream that completed still shows its last value; a disposed property does not.
            if (sourceCompleted_ && hasValue_) observer.OnNext(value_);
            observer.OnCompleted();
            return {};
        }
        auto entry = observers_->Add(observer);
        if (hasValue_) {
            try {
                const T current = value_;
                observer.OnNext(current);
            } catch (...) {
                observers_->Remove(*entry);
                throw;
            }
        }
        return ObserverList<T>::SubscriptionOf(observers_, entry);
    }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>)
            return a == b;
        else
            return false;
    }

    T value_;
    bool hasValue_;
    std::shared_ptr<ObserverList<T>> observers_ = std::make_shared<ObserverList<T>>();
    unsigned long version_ = 0;
    Disposable source_;
    std::exception_ptr error_;
    bool ended_ = false;
    bool sourceCompleted_ = false;
};

template <class T>
class PropertySource final : public IObserver<T> {
public:
    explicit PropertySource(std::shared_ptr<PropertyState<T>> state) : state_(std::move(state)) {}
    void OnNext(const T& value) override {
        const auto state = state_;
        state->Set(value, false);
    }
    void OnError(std::exception_ptr error) override {
        const auto state = state_;
        state->SourceError(std::move(error));
    }
    void OnCompleted() override {
        const auto state = state_;
        state->SourceCompleted();
    }

private:
    std::shared_ptr<PropertyState<T>> state_;
};

template <class T>
void PropertyState<T>::Follow(const Observable<T>& source, const std::shared_ptr<PropertyState>& self) {
    Disposable subscription = source.Subscribe(Observer<T>(std::make_shared<PropertySource<T>>(self)));
    if (ended_)
        subscription.Dispose();
    else
        source_ = std::move(subscription);
}

}  // namespace Detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    // A property that always holds T{}.
    ReadOnlyReactiveProperty()
        requires std::default_initializable<T>
        : ReadOnlyReactiveProperty(std::make_shared<Detail::PropertyState<T>>(T{}, true)) {}

    const T& Value() const { return state_->Value(); }
    // False only for one following a stream that has not had a value yet (Value() is then T{}).
    bool HasValue() const { return state_->HasValue(); }
    bool HasObservers() const { return state_->HasObservers(); }
    // Completes the subscribers and leaves a followed stream. Copies share the property: this ends it
    // for every holder.
    void Dispose() const {
        const auto state = state_;
        state->Dispose();
    }

protected:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<Detail::PropertyState<T>> state)
        : Observable<T>(state), state_(std::move(state)) {}

    std::shared_ptr<Detail::PropertyState<T>> state_;

    friend class Observable<T>;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty()
        requires std::default_initializable<T>
        : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initialValue)
        : ReadOnlyReactiveProperty<T>(std::make_shared<Detail::PropertyState<T>>(std::move(initialValue), true)) {}

    // Publishes only when the value changes.
    void SetValue(const T& value)
        requires std::equality_comparable<T>
    {
        // The handle is copied only when handlers run: one may destroy the owner of this handle.
        if (this->state_->SetQuietly(value, false)) return;
        const auto state = this->state_;
        state->Set(value, false);
    }
    void SetValueAndForceNotify(const T& value) {
        if (this->state_->SetQuietly(value, true)) return;
        const auto state = this->state_;
        state->Set(value, true);
    }
};

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty() const {
    static_assert(std::default_initializable<T>,
                  "a property without an initial value needs a default-constructible value type");
    auto state = std::make_shared<Detail::PropertyState<T>>(T{}, false);
    state->Follow(*this, state);
    return ReadOnlyReactiveProperty<T>(std::move(state));
}

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty(T initialValue) const {
    auto state = std::make_shared<Detail::PropertyState<T>>(std::move(initialValue), true);
    state->Follow(*this, state);
    return ReadOnlyReactiveProperty<T>(std::move(state));
}

}  // namespace Engine::Rx
