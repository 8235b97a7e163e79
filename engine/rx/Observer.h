/*
 * Defines the receiving end of a stream: an interface with three events, an adapter that builds it
 * from plain functions, and a shared handle that is passed around by value. Events enter through
 * the handle, go to the shared observer and from there to the stored functions. The end of a
 * stream is not tracked at this level; SafeObserver in Observable.h does that.
 */
#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine::Rx {

// The value of a stream whose events carry nothing.
struct Unit {
    static constexpr Unit Default() { return {}; }
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

namespace Detail {

// Without an error handler an error goes back to whoever published it.
struct RethrowError {
    void operator()(std::exception_ptr error) const {
        // std::rethrow_exception has undefined behaviour on a null pointer, so an empty error is
        // turned into a defined exception first.
        if (!error) throw NullReferenceException("A stream ended with an empty error.");
        std::rethrow_exception(error);
    }
};

struct IgnoreCompleted {
    void operator()() const {}
};

// A value handler may ignore the value (useful for Unit streams).
template <class F, class T>
concept NextHandler = std::invocable<F&, const T&> || std::invocable<F&>;
template <class F>
concept ErrorHandler = std::invocable<F&, std::exception_ptr>;
// Excluding error handlers keeps a two-function Subscribe unambiguous: a callable that accepts
// both no argument and an exception_ptr counts as the error handler.
template <class F>
concept CompletedHandler = std::invocable<F&> && !ErrorHandler<F>;

// The form that takes the value wins when a function can be called both ways.
template <class F, class T>
void InvokeNext(F& onNext, const T& value) {
    if constexpr (std::invocable<F&, const T&>)
        onNext(value);
    else
        onNext();
}

template <class T, class NextFn, class ErrorFn, class CompletedFn>
class LambdaObserver final : public IObserver<T> {
public:
    LambdaObserver(NextFn onNext, ErrorFn onError, CompletedFn onCompleted)
        : onNext_(std::move(onNext)), onError_(std::move(onError)), onCompleted_(std::move(onCompleted)) {}
    void OnNext(const T& value) override { InvokeNext(onNext_, value); }
    void OnError(std::exception_ptr error) override { onError_(std::move(error)); }
    void OnCompleted() override { onCompleted_(); }

private:
    NextFn onNext_;
    ErrorFn onError_;
    CompletedFn onCompleted_;
};

}  // namespace Detail

// A shared handle to an observer; copies call the same one.
template <class T>
class Observer {
public:
    Observer() = default;
    explicit Observer(std::shared_ptr<IObserver<T>> core) : core_(std::move(core)) {}

    template <Detail::NextHandler<T> NextFn, Detail::ErrorHandler ErrorFn = Detail::RethrowError,
              std::invocable CompletedFn = Detail::IgnoreCompleted>
    static Observer Create(NextFn onNext, ErrorFn onError = {}, CompletedFn onCompleted = {}) {
        return Observer(std::make_shared<Detail::LambdaObserver<T, NextFn, ErrorFn, CompletedFn>>(
            std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    // These calls go straight through core_, so a default-constructed handle must be tested with
    // operator bool before it is used.
    void OnNext(const T& value) const { core_->OnNext(value); }
    void OnError(std::exception_ptr error) const { core_->OnError(std::move(error)); }
    void OnCompleted() const { core_->OnCompleted(); }

    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<IObserver<T>>& Core() const { return core_; }

private:
    std::shared_ptr<IObserver<T>> core_;
};

}  // namespace Engine::Rx
