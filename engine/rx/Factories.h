#pragma once

// Streams made from values, functions and events.

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Observable.h"

namespace Engine::Rx {

// A stream whose subscriptions run `subscribe(const Observer<T>&)`, which returns the Disposable
// that ends the subscription (or nothing). The function keeps the observer for as long as it may
// call it: once every copy is dropped the subscription ends.
template <class T, class F>
    requires std::invocable<F&, const Observer<T>&>
Observable<T> Create(F subscribe) {
    return Detail::FromSubscribe<T>([subscribe = std::move(subscribe)](const Observer<T>& observer) mutable {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const Observer<T>&>>) {
            subscribe(observer);
            return Disposable();
        } else {
            return Disposable(subscribe(observer));
        }
    });
}

// One value, then completion.
template <class T>
Observable<std::decay_t<T>> Return(T&& value) {
    using V = std::decay_t<T>;
    return Detail::FromSubscribe<V>([value = V(std::forward<T>(value))](const Observer<V>& observer) {
        observer.OnNext(value);
        observer.OnCompleted();
        return Disposable();
    });
}

// Completion at once.
template <class T>
Observable<T> Empty() {
    return Detail::FromSubscribe<T>([](const Observer<T>& observer) {
        observer.OnCompleted();
        return Disposable();
    });
}

// Nothing, ever.
template <class T>
Observable<T> Never() {
    return Detail::FromSubscribe<T>([](const Observer<T>&) { return Disposable(); });
}

// The error at once.
template <class T>
Observable<T> Throw(std::exception_ptr error) {
    if (!error) throw ArgumentNullException("error");
    return Detail::FromSubscribe<T>([error](const Observer<T>& observer) {
        observer.OnError(error);
        return Disposable();
    });
}

template <class T, class E>
    requires std::derived_from<E, std::exception>
Observable<T> Throw(E error) {
    return Throw<T>(std::make_exception_ptr(std::move(error)));
}

// The handler type FromEvent hands to an event: void() for Unit events, void(const T&) otherwise.
template <class T>
using EventHandler = std::conditional_t<std::is_same_v<T, Unit>, std::function<void()>, std::function<void(const T&)>>;

// A stream of an event's occurrences. Each subscription calls `addHandler(EventHandler<T>)`, which
// returns a token, and `removeHandler(token)` when it ends.
template <class T = Unit, class AddHandler, class RemoveHandler>
    requires(!std::is_void_v<std::invoke_result_t<AddHandler&, EventHandler<T>>>)
Observable<T> FromEvent(AddHandler addHandler, RemoveHandler removeHandler) {
    return Detail::FromSubscribe<T>([addHandler = std::move(addHandler), removeHandler = std::move(removeHandler)](
                                        const Observer<T>& observer) mutable {
        EventHandler<T> handler;
        if constexpr (std::is_same_v<T, Unit>)
            handler = [observer] { observer.OnNext(Unit{}); };
        else
            handler = [observer](const T& value) { observer.OnNext(value); };
        auto token = addHandler(std::move(handler));
        return Disposable::Create([removeHandler, token = std::move(token)]() mutable { removeHandler(token); });
    });
}

namespace Detail {

template <class T>
class MergeState {
public:
    MergeState(Observer<T> down, std::size_t running) : down_(std::move(down)), running_(running) {}
    void OnNext(const T& value) {
        if (!stopped_) down_.OnNext(value);
    }
    void OnError(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        down_.OnError(std::move(error));
    }
    void SourceCompleted() {
        if (stopped_ || --running_ > 0) return;
        stopped_ = true;
        down_.OnCompleted();
    }
    bool stopped() const { return stopped_; }

private:
    Observer<T> down_;
    std::size_t running_;
    bool stopped_ = false;
};

template <class T>
class MergeSource final : public IObserver<T> {
public:
    explicit MergeSource(std::shared_ptr<MergeState<T>> state) : state_(std::move(state)) {}
    void OnNext(const T& value) override { state_->OnNext(value); }
    void OnError(std::exception_ptr error) override { state_->OnError(std::move(error)); }
    void OnCompleted() override { state_->SourceCompleted(); }

private:
    std::shared_ptr<MergeState<T>> state_;
};

}  // namespace Detail

// Values of every source as they come; completes when all have completed (at once for none), fails
// at the first error.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Detail::FromSubscribe<T>([sources = std::move(sources)](const Observer<T>& down) {
        // One extra count holds completion back until every source is subscribed.
        auto state = std::make_shared<Detail::MergeState<T>>(down, sources.size() + 1);
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (const auto& source : sources) {
            if (state->stopped()) break;
            subscriptions->Add(source.Subscribe(Observer<T>(std::make_shared<Detail::MergeSource<T>>(state))));
        }
        state->SourceCompleted();
        return Disposable(subscriptions);
    });
}

template <class T, class... Rest>
    requires(std::convertible_to<const Rest&, Observable<T>> && ...)
Observable<T> Merge(const Observable<T>& first, const Rest&... rest) {
    return Merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

}  // namespace Engine::Rx
