#pragma once

// Engine::Rx::Observable<T>: a stream of values that ends with at most one completion or error.
//  - An Observable is a cheap value; every Subscribe starts a separate subscription.
//  - A subscription lives until it is disposed, its stream ends, or its source lets go of it;
//    dropping the returned Disposable does not end it.
//  - Disposing stops delivery at once, also in the middle of a publish to other observers.
//  - After an error or completion nothing more is delivered, and the upstream is released.
//  - A subscriber without an error handler gets errors rethrown to whoever published them.
//  - Exceptions thrown by functions given to operators (selectors, predicates) end the stream with
//    that error; exceptions thrown by subscribers go back to the publisher.
//  - Main-thread only. Time operators run on the frame loop (see TimeOperators.h).

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine::Rx {

template <class T>
class Observable;
template <class T>
class ReadOnlyReactiveProperty;

// Two neighbouring values of a stream (Pairwise).
template <class T>
struct Pair {
    T Previous;
    T Current;
    friend bool operator==(const Pair&, const Pair&) = default;
};

namespace Detail {

template <class T>
class ObservableCore {
public:
    virtual ~ObservableCore() = default;
    // The source keeps `observer` for as long as it may still call it, and lets go of it after.
    virtual Disposable SubscribeCore(const Observer<T>& observer) = 0;
};

template <class T, class F>
class FunctionCore final : public ObservableCore<T> {
public:
    explicit FunctionCore(F subscribe) : subscribe_(std::move(subscribe)) {}
    Disposable SubscribeCore(const Observer<T>& observer) override { return subscribe_(observer); }

private:
    F subscribe_;
};

template <class F, class T>
using SelectResult = std::decay_t<std::invoke_result_t<F&, const T&>>;
template <class F, class T, class U>
using CombineResult = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;

}  // namespace Detail

template <class T>
class Observable {
public:
    using value_type = T;

    // An empty stream handle; subscribing to it throws NullReferenceException.
    Observable() = default;
    explicit Observable(std::shared_ptr<Detail::ObservableCore<T>> core) : core_(std::move(core)) {}
    explicit operator bool() const { return core_ != nullptr; }

    // --- subscribing

    Disposable Subscribe(Observer<T> observer) const;
    // Ignores the values; errors are rethrown to the publisher.
    Disposable Subscribe() const {
        return Subscribe([](const T&) {});
    }
    template <Detail::NextHandler<T> OnNext>
    Disposable Subscribe(OnNext onNext) const {
        return Subscribe(Observer<T>::Create(std::move(onNext)));
    }
    template <Detail::NextHandler<T> OnNext, Detail::ErrorHandler OnError>
    Disposable Subscribe(OnNext onNext, OnError onError) const {
        return Subscribe(Observer<T>::Create(std::move(onNext), std::move(onError)));
    }
    template <Detail::NextHandler<T> OnNext, Detail::CompletedHandler OnCompleted>
    Disposable Subscribe(OnNext onNext, OnCompleted onCompleted) const {
        return Subscribe(Observer<T>::Create(std::move(onNext), Detail::RethrowError{}, std::move(onCompleted)));
    }
    template <Detail::NextHandler<T> OnNext, Detail::ErrorHandler OnError, std::invocable OnCompleted>
    Disposable Subscribe(OnNext onNext, OnError onError, OnCompleted onCompleted) const {
        return Subscribe(Observer<T>::Create(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    // --- operators (Operators.h)

    // This stream without the type of its source (a subject's publishing side).
    Observable<T> AsObservable() const { return Observable<T>(core_); }
    Observable<Unit> AsUnitObservable() const;
    template <class Predicate>
    Observable<T> Where(Predicate predicate) const;
    template <class Selector>
    Observable<Detail::SelectResult<Selector, T>> Select(Selector selector) const;
    // The first `count` values, then completion. ArgumentOutOfRangeException when negative.
    Observable<T> Take(int count) const;
    Observable<T> Skip(int count) const;
    // Completes at the first value of `other`; an error of `other` ends this stream too.
    template <class U>
    Observable<T> TakeUntil(const Observable<U>& other) const;
    // Values while `predicate` holds; completes at the first that fails it.
    template <class Predicate>
    Observable<T> TakeWhile(Predicate predicate) const;
    // The first (matching) value, then completion; InvalidOperationException when none came.
    Observable<T> First() const;
    template <class Predicate>
    Observable<T> First(Predicate predicate) const;
    // The last (matching) value at completion; InvalidOperationException when none came.
    Observable<T> Last() const;
    template <class Predicate>
    Observable<T> Last(Predicate predicate) const;
    // Drops values equal (operator==) to the one before.
    Observable<T> DistinctUntilChanged() const;
    // From the second value on, each value with the one before it.
    Observable<Pair<T>> Pairwise() const;
    // The given values first, then this stream.
    template <class... Values>
        requires(sizeof...(Values) > 0 && (std::convertible_to<Values, T> && ...))
    Observable<T> StartWith(Values&&... values) const;
    // Values of every stream as they come; completes when all have, fails at the first error.
    template <class... Others>
        requires(sizeof...(Others) > 0 && (std::convertible_to<const Others&, Observable<T>> && ...))
    Observable<T> Merge(const Others&... others) const {
        return Merge(std::vector<Observable<T>>{*this, Observable<T>(others)...});
    }
    static Observable<T> Merge(std::vector<Observable<T>> sources);
    // `selector(latest of this, latest of other)` whenever either has a new value, once both have one.
    // Completes when both have completed, or when one completes without ever having a value.
    template <class U, class Selector>
    Observable<Detail::CombineResult<Selector, T, U>> CombineLatest(const Observable<U>& other,
                                                                    Selector selector) const;
    template <class U>
    Observable<std::tuple<T, U>> CombineLatest(const Observable<U>& other) const;
    // Pairs the n-th value of this with the n-th value of other; completes when one side has
    // completed and has no unpaired values left.
    template <class U, class Selector>
    Observable<Detail::CombineResult<Selector, T, U>> Zip(const Observable<U>& other, Selector selector) const;
    template <class U>
    Observable<std::tuple<T, U>> Zip(const Observable<U>& other) const;
    // Calls the handler for each value before passing it on.
    template <class OnNext>
    Observable<T> Do(OnNext onNext) const;
    template <class OnNext>
    Observable<T> DoOnNext(OnNext onNext) const;
    template <class OnError>
    Observable<T> DoOnError(OnError onError) const;
    template <class OnCompleted>
    Observable<T> DoOnCompleted(OnCompleted onCompleted) const;

    // --- time (TimeOperators.h); checked once per frame, on the game clock unless told otherwise

    // The latest value once `dueSeconds` pass without a new one; completion flushes it.
    Observable<T> Throttle(double dueSeconds, Clock clock = Clock::Game) const;
    // The same as Throttle.
    Observable<T> Debounce(double dueSeconds, Clock clock = Clock::Game) const;
    // A value, then nothing for `seconds`.
    Observable<T> ThrottleFirst(double seconds, Clock clock = Clock::Game) const;
    // Every `intervalSeconds`, the latest value when a new one came since the last sample.
    Observable<T> Sample(double intervalSeconds, Clock clock = Clock::Game) const;
    // Each value and the completion `seconds` later; errors pass at once.
    Observable<T> Delay(double seconds, Clock clock = Clock::Game) const;
    Observable<T> ThrottleFrame(int frames) const;
    Observable<T> ThrottleFirstFrame(int frames) const;
    Observable<T> SampleFrame(int frames) const;
    Observable<T> DelayFrame(int frames) const;

    // --- conversions

    // The last value at completion, or the first one when `useFirstValue` (TaskBridge.h).
    Task<T> ToTask(CancellationToken token = {}, bool useFirstValue = false) const;
    // A property following this stream (ReactiveProperty.h).
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty() const;
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(T initialValue) const;

private:
    std::shared_ptr<Detail::ObservableCore<T>> core_;
};

namespace Detail {

// Builds a stream from `subscribe(const Observer<T>&) -> Disposable`.
template <class T, class F>
Observable<T> FromSubscribe(F subscribe) {
    return Observable<T>(std::make_shared<FunctionCore<T, F>>(std::move(subscribe)));
}

// The end of every subscription: keeps the stream's rules (nothing after the end, nothing after
// Dispose) and owns what the subscription holds upstream.
template <class T>
class SafeObserver final : public IObserver<T>, public IDisposable {
public:
    explicit SafeObserver(Observer<T> observer) : observer_(std::move(observer)) {}

    void OnNext(const T& value) override {
        if (done_) return;
        const Observer<T> observer = observer_;  // the handler may dispose this subscription
        observer.OnNext(value);
    }
    void OnError(std::exception_ptr error) override {
        if (done_) return;
        done_ = true;
        const Observer<T> observer = std::exchange(observer_, {});
        UpstreamRelease release{*this};
        observer.OnError(std::move(error));
    }
    void OnCompleted() override {
        if (done_) return;
        done_ = true;
        const Observer<T> observer = std::exchange(observer_, {});
        UpstreamRelease release{*this};
        observer.OnCompleted();
    }
    void Dispose() override {
        done_ = true;
        observer_ = {};
        ReleaseUpstream();
    }

    void SetUpstream(Disposable upstream) {
        if (done_)
            upstream.Dispose();
        else
            upstream_ = std::move(upstream);
    }
    // Ends quietly: the source let go of this subscription, or it has ended. Releases the upstream.
    void Detach() noexcept {
        try {
            Dispose();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

private:
    struct UpstreamRelease {
        SafeObserver& owner;
        ~UpstreamRelease() { owner.Detach(); }
    };
    void ReleaseUpstream() { std::exchange(upstream_, {}).Dispose(); }

    Observer<T> observer_;
    Disposable upstream_;
    bool done_ = false;
};

// What a source holds of a subscription. Subscriptions hold their upstream and sources hold their
// observers, so a chain of operators is a loop of references; the loop opens when the last source
// holding the subscription lets go of this link.
template <class T>
class SourceLink final : public IObserver<T> {
public:
    explicit SourceLink(std::shared_ptr<SafeObserver<T>> sink) : sink_(std::move(sink)) {}
    ~SourceLink() override { sink_->Detach(); }
    SourceLink(const SourceLink&) = delete;
    SourceLink& operator=(const SourceLink&) = delete;

    void OnNext(const T& value) override { sink_->OnNext(value); }
    void OnError(std::exception_ptr error) override { sink_->OnError(std::move(error)); }
    void OnCompleted() override { sink_->OnCompleted(); }

private:
    std::shared_ptr<SafeObserver<T>> sink_;
};

// One subscriber's step of an operator: receives In from upstream and passes Out downstream.
template <class In, class Out = In>
class Stage : public IObserver<In> {
public:
    explicit Stage(Observer<Out> down) : down_(std::move(down)) {}
    void OnError(std::exception_ptr error) override { Fail(std::move(error)); }
    void OnCompleted() override { Complete(); }

protected:
    void Emit(const Out& value) {
        if (!stopped_) down_.OnNext(value);
    }
    void Fail(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        down_.OnError(std::move(error));
    }
    void Complete() {
        if (stopped_) return;
        stopped_ = true;
        down_.OnCompleted();
    }
    // The last value, then the end; the end comes even when the value's handler throws.
    void EmitLast(const Out& value) {
        try {
            Emit(value);
        } catch (...) {
            Complete();
            throw;
        }
        Complete();
    }
    // Runs a function given to the operator; when it throws, the stream ends with its exception.
    template <class F>
    bool Guard(F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            Fail(std::current_exception());
            return false;
        }
    }

    bool stopped_ = false;
    Observer<Out> down_;
};

// An operator that subscribes its source once per subscriber with a fresh stage.
template <class Out, class In, class MakeStage>
Observable<Out> Lift(const Observable<In>& source, MakeStage makeStage) {
    return FromSubscribe<Out>([source, makeStage = std::move(makeStage)](const Observer<Out>& down) {
        return source.Subscribe(Observer<In>(makeStage(down)));
    });
}

}  // namespace Detail

template <class T>
Disposable Observable<T>::Subscribe(Observer<T> observer) const {
    if (!core_) throw NullReferenceException("Subscribe was called on an empty Observable.");
    if (!observer) throw ArgumentNullException("observer");
    const auto core = core_;  // a subscriber may destroy the owner of this handle
    auto sink = std::make_shared<Detail::SafeObserver<T>>(std::move(observer));
    Disposable upstream;
    {
        const Observer<T> link(std::make_shared<Detail::SourceLink<T>>(sink));
        try {
            upstream = core->SubscribeCore(link);
        } catch (...) {
            sink->Dispose();
            throw;
        }
    }
    sink->SetUpstream(std::move(upstream));
    return Disposable(std::move(sink));
}

// Factories the operators build on (Factories.h).
template <class T>
Observable<T> Empty();
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources);

}  // namespace Engine::Rx

// The members above are defined in the headers of their theme, included here so that every member
// can be used wherever Observable is.
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/rx/ReactiveProperty.h"
