#pragma once

// Engine::Task<T>: a main-thread coroutine task.
//  - It starts eagerly: the body runs inside the call until its first suspension.
//  - When it completes, its awaiters resume synchronously, in the order they started waiting.
//  - It ends Succeeded (with a value), Faulted (with an exception) or Canceled: a body that ends by
//    throwing OperationCanceledException is Canceled, and awaiting a Canceled task throws it again.
//  - Handles are shared and may be awaited any number of times. Dropping every handle detaches the
//    coroutine: it runs on to its end. A Faulted task whose exception nobody observed reaches the
//    unobserved-exception handler when its last handle goes.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };
ENGINE_ENUM(TaskStatus, Pending, Succeeded, Faulted, Canceled)

template <class T = void>
class Task;

namespace Detail {

class TaskStateBase {
public:
    TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus status() const { return status_; }
    bool IsCompleted() const { return status_ != TaskStatus::Pending; }

    // Resumes `resume` (a waiting coroutine whose own task is `resumeState`, when it is one of ours)
    // when the task completes.
    void AddContinuation(std::coroutine_handle<> resume, std::shared_ptr<TaskStateBase> resumeState);
    // Runs `callback` when the task completes, at once when it already has. `onAbandon`, when given,
    // runs instead if the task is abandoned.
    void AddCallback(std::function<void()> callback, std::function<void()> onAbandon = {});

    // Ends a pending task at engine shutdown without running anybody's code: every coroutine awaiting
    // it is destroyed (only its locals' destructors run), then the tasks of those coroutines are
    // abandoned in turn, up each chain of awaiters. Nothing is resumed after the owners are gone.
    void Abandon();
    // The first half of Abandon: ends the task Canceled but keeps its waiters for EndWaiters, so
    // that a destructor run by destroying them finds the task already ended. False when the task
    // had already completed.
    bool MarkAbandoned();
    // The second half: destroys the waiting coroutines (and abandons theirs) and runs the abandon
    // callbacks.
    void EndWaiters();

    // Completion; false when the task had already completed. Main thread only. While the engine
    // shuts down nothing resumes: a pending task is abandoned instead and these return false.
    bool TrySucceed();
    bool TryFault(std::exception_ptr error);
    bool TryCancel(std::exception_ptr error = {});

    // Rethrows the stored exception of a Faulted or Canceled task; marks it observed.
    void RethrowIfFailed();
    std::exception_ptr exception() const { return error_; }
    void MarkObserved() { observed_ = true; }

    // For coroutine promises: record the end without resuming anyone yet; the frame is freed first,
    // then RunContinuations resumes the waiters.
    bool MarkCompleted(TaskStatus status, std::exception_ptr error);
    // OperationCanceledException in flight cancels; any other exception faults.
    bool MarkFailedWithCurrentException();
    // Resumes the waiters; during shutdown ends them (EndWaiters) instead.
    void RunContinuations();

protected:
    // Checks the thread; true when the task is pending and may complete now. During shutdown it
    // abandons the task instead and answers false.
    bool BeginCompletion();

private:
    struct Continuation {
        std::coroutine_handle<> handle;
        std::shared_ptr<TaskStateBase> handleState;
        std::function<void()> callback;
        std::function<void()> onAbandon;
    };
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    bool observed_ = false;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySucceedWith(U&& value) {
        if (!BeginCompletion()) return false;
        value_.emplace(std::forward<U>(value));
        MarkCompleted(TaskStatus::Succeeded, {});
        RunContinuations();
        return true;
    }
    void SetValueOnly(T value) { value_.emplace(std::move(value)); }

    T GetResult() {
        RethrowIfFailed();
        if (!value_) throw InvalidOperationException("The task has not completed yet.");
        if constexpr (std::is_copy_constructible_v<T>)
            return *value_;
        else
            return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void GetResult() {
        RethrowIfFailed();
        if (!IsCompleted()) throw InvalidOperationException("The task has not completed yet.");
    }
};

struct PromiseBase {
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            // Free the frame first, so continuations never run inside a half-finished coroutine.
            std::shared_ptr<TaskStateBase> state = std::move(frame.promise().state);
            frame.destroy();
            state->RunContinuations();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    static void AssertMainThread();

    // A coroutine whose first parameter (for a member coroutine, the object itself) is an engine
    // object keeps that object's memory until the coroutine ends, so resuming after a destroy finds
    // the object destroyed, never freed.
    std::shared_ptr<const Object> keepAlive;
    template <class Self>
    void KeepAlive(Self& self) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) keepAlive = self.weak_from_this().lock();
    }
};

template <class T>
struct TaskPromise : PromiseBase {
    std::shared_ptr<TaskStateBase> state;
    TaskState<T>& Typed() { return static_cast<TaskState<T>&>(*state); }

    TaskPromise() : state(std::make_shared<TaskState<T>>()) { AssertMainThread(); }
    template <class Self, class... Args>
    explicit TaskPromise(Self& self, Args&...) : TaskPromise() {
        KeepAlive(self);
    }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        Typed().SetValueOnly(T(std::forward<U>(value)));
        state->MarkCompleted(TaskStatus::Succeeded, {});
    }
    void unhandled_exception() { state->MarkFailedWithCurrentException(); }
};

template <>
struct TaskPromise<void> : PromiseBase {
    std::shared_ptr<TaskStateBase> state;
    TaskPromise() : state(std::make_shared<TaskState<void>>()) { AssertMainThread(); }
    template <class Self, class... Args>
    explicit TaskPromise(Self& self, Args&...) : TaskPromise() {
        KeepAlive(self);
    }
    Task<void> get_return_object();
    void return_void() { state->MarkCompleted(TaskStatus::Succeeded, {}); }
    void unhandled_exception() { state->MarkFailedWithCurrentException(); }
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return !state || state->IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
        if constexpr (std::is_base_of_v<PromiseBase, Promise>)
            state->AddContinuation(waiting, waiting.promise().state);
        else
            state->AddContinuation(waiting, nullptr);
    }
    T await_resume() {
        if (!state) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return T{};
        }
        return state->GetResult();
    }
};

}  // namespace Detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using value_type = T;

    // An empty handle reads as completed: with the default value, or nothing for Task<void>.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    TaskStatus Status() const { return state_ ? state_->status() : TaskStatus::Succeeded; }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value of a completed task; rethrows its exception; InvalidOperationException while pending.
    T Result() const {
        if (!state_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return T{};
        }
        return state_->GetResult();
    }
    // The stored exception of a Faulted or Canceled task (marks it observed), else null.
    std::exception_ptr Exception() const {
        if (!state_) return {};
        state_->MarkObserved();
        return state_->exception();
    }

    // Runs `callback` once the task completes (at once when it already has).
    void OnCompleted(std::function<void()> callback) const {
        if (!state_) {
            callback();
            return;
        }
        state_->AddCallback(std::move(callback));
    }

    // Drops this handle on purpose: the work goes on, and an unobserved failure is reported.
    void Forget() { state_.reset(); }

    auto operator co_await() const noexcept { return Detail::TaskAwaiter<T>{state_}; }

    const std::shared_ptr<Detail::TaskState<T>>& State() const { return state_; }

private:
    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state));
}

inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::static_pointer_cast<TaskState<void>>(state));
}

}  // namespace Detail

namespace Detail {
// Pending completion sources and frame waits are abandoned when the engine shuts down.
void AbandonAtShutdown(const std::shared_ptr<TaskStateBase>& state);
}  // namespace Detail

// Completes a task from outside a coroutine (a reply handed back to the main thread, an event).
// A main-thread object: creating, completing and dropping it off the main thread aborts.
// When the last copy of a source is destroyed while its task is still pending, the task ends
// Canceled, so nobody waits forever on a dropped promise. One still pending when the engine shuts
// down is abandoned (see TaskStateBase::Abandon) and later results are ignored; a source dropped
// during shutdown abandons its task rather than cancelling it, so no waiter resumes.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : owner_(std::make_shared<Owner>()) { Detail::AbandonAtShutdown(owner_->state); }

    Task<T> GetTask() const { return Task<T>(owner_->state); }

    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return owner_->state->TrySucceed();
    }
    template <class U>
        requires(!std::is_void_v<T>)
    bool TrySetResult(U&& value) {
        return owner_->state->TrySucceedWith(std::forward<U>(value));
    }
    bool TrySetException(std::exception_ptr error) { return owner_->state->TryFault(std::move(error)); }
    template <class E>
    bool TrySetException(E error) {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }
    bool TrySetCanceled() { return owner_->state->TryCancel(); }

    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) ThrowCompleted();
    }
    template <class U>
        requires(!std::is_void_v<T>)
    void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value))) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) ThrowCompleted();
    }

private:
    struct Owner {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        Owner() = default;
        Owner(const Owner&) = delete;
        ~Owner() { state->TryCancel(); }
    };
    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationException("An attempt was made to transition a task to a final state when it had already completed.");
    }
    std::shared_ptr<Owner> owner_;
};

namespace Tasks {

inline Task<void> CompletedTask() { return Task<void>(); }

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto state = std::make_shared<Detail::TaskState<std::decay_t<T>>>();
    state->TrySucceedWith(std::forward<T>(value));
    return Task<std::decay_t<T>>(std::move(state));
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    auto state = std::make_shared<Detail::TaskState<T>>();
    state->TryFault(std::move(error));
    return Task<T>(std::move(state));
}

template <class T = void>
Task<T> FromCanceled() {
    auto state = std::make_shared<Detail::TaskState<T>>();
    state->TryCancel();
    return Task<T>(std::move(state));
}

// Called for a Faulted task nobody observed, when its last handle goes. The default logs it.
using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);
void ResetUnobservedExceptionHandler();

}  // namespace Tasks
}  // namespace Engine
