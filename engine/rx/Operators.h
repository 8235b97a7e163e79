/*
 * Implements the value operators as observers placed between a source and a subscriber. Calling an
 * operator only describes a stream; each Subscribe then builds fresh state, so counters and
 * remembered values are not shared between subscribers. Operators with one source mostly go
 * through Lift and a Stage, while those with two sources let both sides share one Gate or
 * PairState, where the first end wins. Functions given to an operator run guarded and their
 * exceptions become stream errors, but delivery downstream happens outside the guard, so a
 * subscriber's exception returns to the publisher.
 */
#pragma once

// Value operators of Observable<T> (declared in Observable.h).

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/rx/Factories.h"
#include "engine/rx/Observable.h"

namespace Engine::Rx {
namespace Detail {

// Wrapped in an exception_ptr instead of thrown, because the missing value is reported through
// OnError like every other failure of a stream.
inline std::exception_ptr NoElements() {
    return std::make_exception_ptr(InvalidOperationException("Sequence contains no elements."));
}
inline std::exception_ptr NoMatchingElement() {
    return std::make_exception_ptr(InvalidOperationException("Sequence contains no matching element."));
}

template <class T, class Predicate>
class WhereStage final : public Stage<T> {
public:
    WhereStage(Observer<T> down, Predicate predicate) : Stage<T>(std::move(down)), predicate_(std::move(predicate)) {}
    void OnNext(const T& value) override {
        // Emit checks stopped_ too, but this early return also keeps the predicate from running
        // after the stream has ended.
        if (this->stopped_) return;
        bool pass = false;
        if (this->Guard([&] { pass = predicate_(value); }) && pass) this->Emit(value);
    }

private:
    Predicate predicate_;
};

template <class T, class R, class Selector>
class SelectStage final : public Stage<T, R> {
public:
    SelectStage(Observer<R> down, Selector selector) : Stage<T, R>(std::move(down)), selector_(std::move(selector)) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        // The optional carries the result out of the guarded call without asking R for a default
        // constructor. Emit stays outside the guard, otherwise an exception from a subscriber
        // would be mistaken for a failing selector.
        std::optional<R> result;
        if (this->Guard([&] { result.emplace(selector_(value)); })) this->Emit(*result);
    }

private:
    Selector selector_;
};

// With a count of 2, the first value lowers left_ to 1 and is emitted; the second lowers it to 0
// and goes through EmitLast, which completes the stream without waiting for the source.
template <class T>
class TakeStage final : public Stage<T> {
public:
    TakeStage(Observer<T> down, int count) : Stage<T>(std::move(down)), left_(count) {}
    void OnNext(const T& value) override {
        // Both tests are needed: while EmitLast is still delivering the final value, stopped_ is
        // false but left_ is already 0, so a value published from inside that handler is dropped
        // here.
        if (this->stopped_ || left_ == 0) return;
        // Counted before passing on: the handler may publish again.
        if (--left_ > 0)
            this->Emit(value);
        else
            this->EmitLast(value);
    }

private:
    int left_;
};

// With a count of 2, the values 5, 6, 7 lower left_ from 2 to 0 on 5 and 6, and 7 is the first to
// pass. An end of the source passes at once, even while values are still being skipped.
template <class T>
class SkipStage final : public Stage<T> {
public:
    SkipStage(Observer<T> down, int count) : Stage<T>(std::move(down)), left_(count) {}
    void OnNext(const T& value) override {
        if (left_ > 0) {
            --left_;
            return;
        }
        this->Emit(value);
    }

private:
    int left_;
};

template <class T, class Predicate>
class TakeWhileStage final : public Stage<T> {
public:
    TakeWhileStage(Observer<T> down, Predicate predicate)
        : Stage<T>(std::move(down)), predicate_(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        bool pass = false;
        if (!this->Guard([&] { pass = predicate_(value); })) return;
        // The value that fails the predicate is not delivered itself; it only triggers the
        // completion.
        if (pass)
            this->Emit(value);
        else
            this->Complete();
    }

private:
    Predicate predicate_;
};

template <class T, class Predicate>
class FirstStage final : public Stage<T> {
public:
    // noneError is a function, not a ready exception, so the error is built only when the source
    // completes. It also lets the variants with and without a predicate report different messages.
    FirstStage(Observer<T> down, Predicate predicate, std::exception_ptr (*noneError)())
        : Stage<T>(std::move(down)), predicate_(std::move(predicate)), noneError_(noneError) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        bool match = false;
        if (this->Guard([&] { match = predicate_(value); }) && match) this->EmitLast(value);
    }
    // Reaching completion normally means that nothing matched. After a match the stage is already
    // stopped, and Fail then ignores the call.
    void OnCompleted() override { this->Fail(noneError_()); }

private:
    Predicate predicate_;
    std::exception_ptr (*noneError_)();
};

// Holds back every value until completion, overwriting last_ at each match: for the predicate x >
// 2, the values 3, 5, 1 deliver just 5. If the source fails instead, the inherited OnError passes
// the error on and the kept value is never delivered.
template <class T, class Predicate>
class LastStage final : public Stage<T> {
public:
    LastStage(Observer<T> down, Predicate predicate, std::exception_ptr (*noneError)())
        : Stage<T>(std::move(down)), predicate_(std::move(predicate)), noneError_(noneError) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        bool match = false;
        if (this->Guard([&] { match = predicate_(value); }) && match) last_ = value;
    }
    void OnCompleted() override {
        if (this->stopped_) return;
        if (!last_) {
            this->Fail(noneError_());
            return;
        }
        // Moved to a local so that delivery does not refer to the stage's own storage.
        const T value = std::move(*last_);
        this->EmitLast(value);
    }

private:
    Predicate predicate_;
    std::exception_ptr (*noneError_)();
    std::optional<T> last_;
};

// Accepts everything, so that First and Last without a predicate can use the same stages as the
// variants with one.
struct AnyValue {
    template <class T>
    bool operator()(const T&) const {
        return true;
    }
};

// Compares with the previous value only, not with all earlier ones: 1, 1, 2, 1 becomes 1, 2, 1.
// The first value passes because last_ is still empty.
template <class T>
class DistinctStage final : public Stage<T> {
public:
    using Stage<T>::Stage;
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        if (last_ && *last_ == value) return;
        // Remembered before it is emitted, so that a value published from inside the handler is
        // compared with this one and not with its predecessor.
        last_ = value;
        this->Emit(value);
    }

private:
    std::optional<T> last_;
};

template <class T>
class PairwiseStage final : public Stage<T, Pair<T>> {
public:
    using Stage<T, Pair<T>>::Stage;
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        // The first value has no predecessor and is only stored, so a stream of a single value
        // completes without any pair.
        if (!previous_) {
            previous_ = value;
            return;
        }
        // The exchange hands out the old value and stores the new one in a single step: after 1,
        // the value 2 gives (1, 2) and leaves 2 behind for the next pair. This happens before
        // Emit, so a nested publish already sees the updated state.
        Pair<T> pair{std::exchange(*previous_, value), value};
        this->Emit(pair);
    }

private:
    std::optional<T> previous_;
};

template <class T, class NextFn, class ErrorFn, class CompletedFn>
class DoStage final : public Stage<T> {
public:
    DoStage(Observer<T> down, NextFn onNext, ErrorFn onError, CompletedFn onCompleted)
        : Stage<T>(std::move(down)),
          onNext_(std::move(onNext)),
          onError_(std::move(onError)),
          onCompleted_(std::move(onCompleted)) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        // When the handler throws, the value is not passed on. Guard sends the exception
        // downstream through Fail, so this stage's own onError_ does not see it.
        if (this->Guard([&] { InvokeNext(onNext_, value); })) this->Emit(value);
    }
    void OnError(std::exception_ptr error) override {
        if (this->stopped_) return;
        // A failing error handler replaces the error.
        if (this->Guard([&] { onError_(error); })) this->Fail(std::move(error));
    }
    void OnCompleted() override {
        if (this->stopped_) return;
        // A handler that throws here turns the completion into an error.
        if (this->Guard([&] { onCompleted_(); })) this->Complete();
    }

private:
    NextFn onNext_;
    ErrorFn onError_;
    CompletedFn onCompleted_;
};

// These two fill the handler slots of DoStage that a given operator does not use.
struct IgnoreValue {
    template <class T>
    void operator()(const T&) const {}
};
struct IgnoreError {
    void operator()(std::exception_ptr) const {}
};

// The ends of a stream whose values come from one source and whose end may come from another.
template <class T>
class Gate {
public:
    explicit Gate(Observer<T> down) : down_(std::move(down)) {}
    void OnNext(const T& value) {
        if (!stopped_) down_.OnNext(value);
    }
    void OnError(std::exception_ptr error) {
        if (stopped_) return;
        // Set before the call downstream, so that a handler that causes the other source to end as
        // well cannot deliver a second end.
        stopped_ = true;
        down_.OnError(std::move(error));
    }
    void OnCompleted() {
        if (stopped_) return;
        stopped_ = true;
        down_.OnCompleted();
    }
    bool stopped() const { return stopped_; }

private:
    Observer<T> down_;
    bool stopped_ = false;
};

template <class T>
class GateSource final : public IObserver<T> {
public:
    explicit GateSource(std::shared_ptr<Gate<T>> gate) : gate_(std::move(gate)) {}
    void OnNext(const T& value) override { gate_->OnNext(value); }
    void OnError(std::exception_ptr error) override { gate_->OnError(std::move(error)); }
    void OnCompleted() override { gate_->OnCompleted(); }

private:
    std::shared_ptr<Gate<T>> gate_;
};

// The signalling side of TakeUntil. The content of a value does not matter; its arrival completes
// the gate.
template <class T, class U>
class UntilSignal final : public IObserver<U> {
public:
    explicit UntilSignal(std::shared_ptr<Gate<T>> gate) : gate_(std::move(gate)) {}
    void OnNext(const U&) override { gate_->OnCompleted(); }
    void OnError(std::exception_ptr error) override { gate_->OnError(std::move(error)); }
    // A signal that completes without a value leaves the gate open, and the main stream simply
    // runs on to its own end.
    void OnCompleted() override {}

private:
    std::shared_ptr<Gate<T>> gate_;
};

// Shared by the two sides of CombineLatest and Zip.
template <class T, class U, class R, class Selector>
class PairState {
public:
    PairState(Observer<R> down, Selector selector) : down_(std::move(down)), selector_(std::move(selector)) {}

    // Only the selector runs inside the try block. The result is delivered after it, so an
    // exception from the subscriber leaves through the publishing side and does not end the stream
    // as a selector error would.
    void Emit(const T& left, const U& right) {
        if (stopped_) return;
        std::optional<R> result;
        try {
            result.emplace(selector_(left, right));
        } catch (...) {
            OnError(std::current_exception());
            return;
        }
        down_.OnNext(*result);
    }
    void OnError(std::exception_ptr error) {
        if (stopped_) return;
        stopped_ = true;
        down_.OnError(std::move(error));
    }
    void OnCompleted() {
        if (stopped_) return;
        stopped_ = true;
        down_.OnCompleted();
    }
    bool stopped() const { return stopped_; }

    // CombineLatest
    std::optional<T> latestLeft;
    std::optional<U> latestRight;
    // Zip
    std::deque<T> queuedLeft;
    std::deque<U> queuedRight;
    bool leftDone = false;
    bool rightDone = false;

private:
    Observer<R> down_;
    Selector selector_;
    bool stopped_ = false;
};

// Tells the two sides apart at compile time. The value type could not do that, since both streams
// may carry the same type.
enum class Side { Left, Right };

template <class State, class V, Side side>
class CombineLatestSide final : public IObserver<V> {
public:
    explicit CombineLatestSide(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void OnNext(const V& value) override {
        auto& s = *state_;
        if (s.stopped()) return;
        if constexpr (side == Side::Left)
            s.latestLeft = value;
        else
            s.latestRight = value;
        // Nothing is emitted until both sides have a value. With left 1, right a, left 2, right b
        // in that order, the results are (1, a), (2, a) and (2, b).
        if (s.latestLeft && s.latestRight) {
            // Copies: the handler may publish again and replace them.
            auto left = *s.latestLeft;
            auto right = *s.latestRight;
            s.Emit(left, right);
        }
    }
    void OnError(std::exception_ptr error) override { state_->OnError(std::move(error)); }
    void OnCompleted() override {
        auto& s = *state_;
        bool hasValue;
        if constexpr (side == Side::Left) {
            // Recorded even when the stream goes on: if left completes after giving 1, right can
            // still combine with that 1, and the stream ends when right completes too.
            s.leftDone = true;
            hasValue = s.latestLeft.has_value();
        } else {
            s.rightDone = true;
            hasValue = s.latestRight.has_value();
        }
        // Without a value of this side there can never be another combination.
        if ((s.leftDone && s.rightDone) || !hasValue) s.OnCompleted();
    }

private:
    std::shared_ptr<State> state_;
};

// A value is queued only when the other side has nothing waiting, so at most one of the two queues
// holds values at a time. If left sends 1, 2, 3 before right sends a, the result is (1, a), and 2
// and 3 stay queued for the next values of right.
template <class State, class V, Side side>
class ZipSide final : public IObserver<V> {
public:
    explicit ZipSide(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void OnNext(const V& value) override {
        auto& s = *state_;
        if (s.stopped()) return;
        if constexpr (side == Side::Left) {
            if (s.queuedRight.empty()) {
                s.queuedLeft.push_back(value);
                return;
            }
            // Taken out of the queue before Emit: a handler that publishes again must find the
            // next unpaired value at the front, not this one a second time.
            auto right = std::move(s.queuedRight.front());
            s.queuedRight.pop_front();
            s.Emit(value, right);
        } else {
            if (s.queuedLeft.empty()) {
                s.queuedRight.push_back(value);
                return;
            }
            auto left = std::move(s.queuedLeft.front());
            s.queuedLeft.pop_front();
            s.Emit(left, value);
        }
        // A pairing may have used up the last value of a side that completed earlier. If left gave
        // 1 and 2 and completed, the second value of right produces its pair and then ends the
        // stream, without waiting for right to complete.
        CompleteWhenExhausted(s);
    }
    void OnError(std::exception_ptr error) override { state_->OnError(std::move(error)); }
    void OnCompleted() override {
        auto& s = *state_;
        if constexpr (side == Side::Left)
            s.leftDone = true;
        else
            s.rightDone = true;
        CompleteWhenExhausted(s);
    }

private:
    static void CompleteWhenExhausted(State& s) {
        // A finished side whose queue is empty can never supply another partner, whatever the
        // other side still sends. A finished side with queued values keeps the stream open.
        if ((s.leftDone && s.queuedLeft.empty()) || (s.rightDone && s.queuedRight.empty())) s.OnCompleted();
    }
    std::shared_ptr<State> state_;
};

// Common subscription logic of CombineLatest and Zip; SideObserver selects the pairing rule. Left
// is subscribed first, which matters for sources that publish during Subscribe: if left gives 1, 2
// and right gives a, b, CombineLatest produces (2, a), (2, b), whereas Zip produces (1, a), (2,
// b).
template <template <class, class, Side> class SideObserver, class T, class U, class R, class Selector>
Observable<R> CombinePair(const Observable<T>& left, const Observable<U>& right, Selector selector) {
    return FromSubscribe<R>([left, right, selector = std::move(selector)](const Observer<R>& down) {
        using State = PairState<T, U, R, Selector>;
        // Created inside the subscribe function, so every subscriber has its own queues, latest
        // values and copy of the selector.
        auto state = std::make_shared<State>(down, selector);
        auto subscriptions = std::make_shared<CompositeDisposable>();
        subscriptions->Add(left.Subscribe(Observer<T>(std::make_shared<SideObserver<State, T, Side::Left>>(state))));
        // Left may already have ended the stream, for example by completing without a value; right
        // is then never subscribed.
        if (!state->stopped())
            subscriptions->Add(
                right.Subscribe(Observer<U>(std::make_shared<SideObserver<State, U, Side::Right>>(state))));
        return Disposable(subscriptions);
    });
}

struct MakeTuple {
    template <class T, class U>
    std::tuple<T, U> operator()(const T& left, const U& right) const {
        return {left, right};
    }
};

}  // namespace Detail

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

template <class T>
template <class Predicate>
Observable<T> Observable<T>::Where(Predicate predicate) const {
    // The stored predicate is copied into each stage, so state that it holds by value, such as a
    // counter in a mutable lambda, starts afresh for every subscriber. The other operators that
    // take functions do the same.
    return Detail::Lift<T>(*this, [predicate = std::move(predicate)](const Observer<T>& down) {
        return std::make_shared<Detail::WhereStage<T, Predicate>>(down, predicate);
    });
}

template <class T>
template <class Selector>
Observable<Detail::SelectResult<Selector, T>> Observable<T>::Select(Selector selector) const {
    using R = Detail::SelectResult<Selector, T>;
    return Detail::Lift<R>(*this, [selector = std::move(selector)](const Observer<R>& down) {
        return std::make_shared<Detail::SelectStage<T, R, Selector>>(down, selector);
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    // TakeStage cannot serve a count of zero: it completes on delivering its last value, so it
    // would drop everything and stay open until the source ended. The source is not subscribed at
    // all here.
    if (count == 0) return Empty<T>();
    return Detail::Lift<T>(*this, [count](const Observer<T>& down) {
        return std::make_shared<Detail::TakeStage<T>>(down, count);
    });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    // Nothing to drop, so the stream is returned as it is, without an extra stage.
    if (count == 0) return *this;
    return Detail::Lift<T>(*this, [count](const Observer<T>& down) {
        return std::make_shared<Detail::SkipStage<T>>(down, count);
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& other) const {
    return Detail::FromSubscribe<T>([source = *this, other](const Observer<T>& down) {
        auto gate = std::make_shared<Detail::Gate<T>>(down);
        auto subscriptions = std::make_shared<CompositeDisposable>();
        // The signal first, so one that fires at once lets no value through.
        subscriptions->Add(other.Subscribe(Observer<U>(std::make_shared<Detail::UntilSignal<T, U>>(gate))));
        // The source is left alone when the signal has already closed the gate.
        if (!gate->stopped())
            subscriptions->Add(source.Subscribe(Observer<T>(std::make_shared<Detail::GateSource<T>>(gate))));
        // The set becomes the upstream of the subscription, so an end from either side, or a
        // Dispose, releases both. If the gate closed during subscribing, SetUpstream finds the
        // subscription done and disposes the set immediately.
        return Disposable(subscriptions);
    });
}

template <class T>
template <class Predicate>
Observable<T> Observable<T>::TakeWhile(Predicate predicate) const {
    return Detail::Lift<T>(*this, [predicate = std::move(predicate)](const Observer<T>& down) {
        return std::make_shared<Detail::TakeWhileStage<T, Predicate>>(down, predicate);
    });
}

template <class T>
Observable<T> Observable<T>::First() const {
    return Detail::Lift<T>(*this, [](const Observer<T>& down) {
        return std::make_shared<Detail::FirstStage<T, Detail::AnyValue>>(down, Detail::AnyValue{},
                                                                        &Detail::NoElements);
    });
}

template <class T>
template <class Predicate>
Observable<T> Observable<T>::First(Predicate predicate) const {
    return Detail::Lift<T>(*this, [predicate = std::move(predicate)](const Observer<T>& down) {
        return std::make_shared<Detail::FirstStage<T, Predicate>>(down, predicate, &Detail::NoMatchingElement);
    });
}

template <class T>
Observable<T> Observable<T>::Last() const {
    return Detail::Lift<T>(*this, [](const Observer<T>& down) {
        return std::make_shared<Detail::LastStage<T, Detail::AnyValue>>(down, Detail::AnyValue{},
                                                                       &Detail::NoElements);
    });
}

template <class T>
template <class Predicate>
Observable<T> Observable<T>::Last(Predicate predicate) const {
    return Detail::Lift<T>(*this, [predicate = std::move(predicate)](const Observer<T>& down) {
        return std::make_shared<Detail::LastStage<T, Predicate>>(down, predicate, &Detail::NoMatchingElement);
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    return Detail::Lift<T>(*this, [](const Observer<T>& down) {
        return std::make_shared<Detail::DistinctStage<T>>(down);
    });
}

template <class T>
Observable<Pair<T>> Observable<T>::Pairwise() const {
    return Detail::Lift<Pair<T>>(*this, [](const Observer<Pair<T>>& down) {
        return std::make_shared<Detail::PairwiseStage<T>>(down);
    });
}

template <class T>
template <class... Values>
    requires(sizeof...(Values) > 0 && (std::convertible_to<Values, T> && ...))
Observable<T> Observable<T>::StartWith(Values&&... values) const {
    // Converted and stored once, when the operator is called; every subscriber is then given the
    // same values again.
    std::vector<T> first{T(std::forward<Values>(values))...};
    return Detail::FromSubscribe<T>([source = *this, first = std::move(first)](const Observer<T>& down) {
        // Delivered synchronously, before Subscribe returns and before the source is subscribed,
        // so nothing that the source publishes can come ahead of them. If a handler throws here,
        // the exception leaves Subscribe and the source is never reached.
        for (const auto& value : first) down.OnNext(value);
        return source.Subscribe(down);
    });
}

template <class T>
Observable<T> Observable<T>::Merge(std::vector<Observable<T>> sources) {
    // The qualified name is required: a plain Merge would find this member first and call itself
    // without end.
    return Engine::Rx::Merge(std::move(sources));
}

template <class T>
template <class U, class Selector>
Observable<Detail::CombineResult<Selector, T, U>> Observable<T>::CombineLatest(const Observable<U>& other,
                                                                             Selector selector) const {
    return Detail::CombinePair<Detail::CombineLatestSide, T, U, Detail::CombineResult<Selector, T, U>>(
        *this, other, std::move(selector));
}

template <class T>
template <class U>
Observable<std::tuple<T, U>> Observable<T>::CombineLatest(const Observable<U>& other) const {
    return CombineLatest(other, Detail::MakeTuple{});
}

template <class T>
template <class U, class Selector>
Observable<Detail::CombineResult<Selector, T, U>> Observable<T>::Zip(const Observable<U>& other,
                                                                   Selector selector) const {
    return Detail::CombinePair<Detail::ZipSide, T, U, Detail::CombineResult<Selector, T, U>>(*this, other,
                                                                                           std::move(selector));
}

template <class T>
template <class U>
Observable<std::tuple<T, U>> Observable<T>::Zip(const Observable<U>& other) const {
    return Zip(other, Detail::MakeTuple{});
}

template <class T>
template <class OnNext>
Observable<T> Observable<T>::Do(OnNext onNext) const {
    return DoOnNext(std::move(onNext));
}

template <class T>
template <class OnNext>
Observable<T> Observable<T>::DoOnNext(OnNext onNext) const {
    using S = Detail::DoStage<T, OnNext, Detail::IgnoreError, Detail::IgnoreCompleted>;
    // Only the value handler is real here; errors and completion pass through the empty handlers
    // unchanged.
    return Detail::Lift<T>(*this, [onNext = std::move(onNext)](const Observer<T>& down) {
        return std::make_shared<S>(down, onNext, Detail::IgnoreError{}, Detail::IgnoreCompleted{});
    });
}

template <class T>
template <class OnError>
Observable<T> Observable<T>::DoOnError(OnError onError) const {
    using S = Detail::DoStage<T, Detail::IgnoreValue, OnError, Detail::IgnoreCompleted>;
    return Detail::Lift<T>(*this, [onError = std::move(onError)](const Observer<T>& down) {
        return std::make_shared<S>(down, Detail::IgnoreValue{}, onError, Detail::IgnoreCompleted{});
    });
}

template <class T>
template <class OnCompleted>
Observable<T> Observable<T>::DoOnCompleted(OnCompleted onCompleted) const {
    using S = Detail::DoStage<T, Detail::IgnoreValue, Detail::IgnoreError, OnCompleted>;
    return Detail::Lift<T>(*this, [onCompleted = std::move(onCompleted)](const Observer<T>& down) {
        return std::make_shared<S>(down, Detail::IgnoreValue{}, Detail::IgnoreError{}, onCompleted);
    });
}

}  // namespace Engine::Rx
