#pragma once

// Engine::PoolTask<T>: the handle of work that runs on the worker pool (see ThreadPool).
//  - Handles are shared, copyable and thread-safe: any thread may read, wait on or chain the same task.
//    (One handle object written by several threads at once needs a lock, as std::shared_ptr does.)
//  - It ends Succeeded (with a value), Faulted (with an exception) or Canceled.
//  - ContinueWith runs its continuation on the thread that completes the task, or inline in the call
//    when the task has already completed. No lock is held while a continuation runs.
//  - Main-thread coroutines await it with `co_await`: they resume on the main thread, through
//    MainThread::Post, when it completes. Blocking with Result() or Wait() is for worker code.
//  - Pool tasks are not engine objects, but the work behind them must not touch engine objects
//    (GameObject, Task, TaskCompletionSource, ...): those belong to the main thread.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Engine {

template <class T = void>
class PoolTask;
template <class T = void>
class WeakPoolTask;
template <class T = void>
class PoolTaskCompletionSource;

namespace Detail {

// A move-only callable: continuations and jobs may own move-only captures (promises, buffers).
template <class... Args>
class UniqueCallback {
public:
    UniqueCallback() = default;
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, UniqueCallback>)
    UniqueCallback(F&& f) : impl_(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f))) {}

    explicit operator bool() const { return impl_ != nullptr; }
    void operator()(Args... args) { impl_->Invoke(std::forward<Args>(args)...); }

private:
    struct Base {
        virtual ~Base() = default;
        virtual void Invoke(Args... args) = 0;
    };
    template <class F>
    struct Impl final : Base {
        explicit Impl(F&& f) : f(std::move(f)) {}
        explicit Impl(const F& f) : f(f) {}
        void Invoke(Args... args) override { f(std::forward<Args>(args)...); }
        F f;
    };
    std::unique_ptr<Base> impl_;
};

class PoolTaskStateBase : public std::enable_shared_from_this<PoolTaskStateBase> {
public:
    using Continuation = UniqueCallback<PoolTaskStateBase&>;

    PoolTaskStateBase() = default;
    PoolTaskStateBase(const PoolTaskStateBase&) = delete;
    PoolTaskStateBase& operator=(const PoolTaskStateBase&) = delete;
    virtual ~PoolTaskStateBase() = default;

    TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    void Wait() const;

    // Runs `continuation` with this state once it has completed: on the completing thread, or here
    // and now when it already has. An exception escaping it is logged.
    void AddContinuation(Continuation continuation);

    bool TryFault(std::exception_ptr error);
    bool TryCancel(std::exception_ptr error = {});
    // The exception of a Faulted or Canceled task, else null.
    std::exception_ptr Error() const { return IsCompleted() ? error_ : nullptr; }
    void RethrowIfFailed() const;

protected:
    // Only the first completer wins; it then fills in the value with no lock held and publishes.
    bool TryClaim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }
    void Publish(TaskStatus status, std::exception_ptr error);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable completed_;
    std::atomic<bool> claimed_{false};
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::exception_ptr error_;  // written before status_ is published, constant after
    std::vector<Continuation> continuations_;
};

template <class T>
class PoolTaskState final : public PoolTaskStateBase {
public:
    template <class U>
    bool TrySucceedWith(U&& value) {
        if (!TryClaim()) return false;
        try {
            value_.emplace(std::forward<U>(value));
        } catch (...) {
            Publish(TaskStatus::Faulted, std::current_exception());
            return true;
        }
        Publish(TaskStatus::Succeeded, {});
        return true;
    }

    // Call once completed. A copyable value is copied for every reader; a move-only one can be
    // taken only once.
    T GetResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>) {
            return *value_;
        } else {
            std::lock_guard lock(takeMutex_);
            if (taken_) throw InvalidOperationException("The result of this task has already been taken.");
            taken_ = true;
            return std::move(*value_);
        }
    }

private:
    std::optional<T> value_;
    std::mutex takeMutex_;
    bool taken_ = false;
};

template <>
class PoolTaskState<void> final : public PoolTaskStateBase {
public:
    bool TrySucceed() {
        if (!TryClaim()) return false;
        Publish(TaskStatus::Succeeded, {});
        return true;
    }
    void GetResult() { RethrowIfFailed(); }
};

template <class T>
struct IsPoolTask : std::false_type {};
template <class T>
struct IsPoolTask<PoolTask<T>> : std::true_type {};

template <class T>
std::shared_ptr<PoolTaskState<T>> TypedState(PoolTaskStateBase& state) {
    return std::static_pointer_cast<PoolTaskState<T>>(state.shared_from_this());
}

// Completes `state` with what `fn` returns, or faults it with what `fn` throws.
template <class T, class F>
void RunInto(PoolTaskState<T>& state, F&& fn) {
    try {
        if constexpr (std::is_void_v<T>) {
            std::forward<F>(fn)();
            state.TrySucceed();
        } else {
            state.TrySucceedWith(std::forward<F>(fn)());
        }
    } catch (...) {
        state.TryFault(std::current_exception());
    }
}

// Ends `target` as the completed `source` ended.
template <class T>
void CompleteFrom(PoolTaskState<T>& target, PoolTaskState<T>& source) {
    switch (source.Status()) {
        case TaskStatus::Faulted:
            target.TryFault(source.Error());
            break;
        case TaskStatus::Canceled:
            target.TryCancel(source.Error());
            break;
        default:
            RunInto(target, [&] { return source.GetResult(); });
            break;
    }
}

// Deletes `object` on the main thread: at once when called there, else from a posted job.
void DeleteOnMainThread(void* object, void (*destroy)(void*));

// A shared owner of a main-thread object whose last reference may go on any thread: the object
// itself is then destroyed on the main thread.
template <class V>
std::shared_ptr<V> MakeMainThreadOwned(V value) {
    return std::shared_ptr<V>(new V(std::move(value)), [](V* object) {
        DeleteOnMainThread(object, [](void* p) { delete static_cast<V*>(p); });
    });
}

void PostToMainThread(std::function<void()> work);

// Main thread: a main-thread task that ends as the pool task does, after a hop through MainThread::Post.
// The completion source is created here, so engine shutdown abandons it and a late end is ignored;
// the worker-side continuation only posts, and only the posted job (on the main thread) touches the
// source and drops it.
template <class T>
Task<T> BridgeToMainThread(const std::shared_ptr<PoolTaskState<T>>& pool) {
    TaskCompletionSource<T> source;
    Task<T> task = source.GetTask();
    auto owned = MakeMainThreadOwned(std::move(source));
    pool->AddContinuation([owned = std::move(owned)](PoolTaskStateBase& done) mutable {
        auto completed = TypedState<T>(done);
        PostToMainThread([owned = std::move(owned), completed = std::move(completed)] {
            switch (completed->Status()) {
                case TaskStatus::Faulted:
                    owned->TrySetException(completed->Error());
                    break;
                case TaskStatus::Canceled:
                    owned->TrySetCanceled();
                    break;
                default:
                    if constexpr (std::is_void_v<T>) {
                        owned->TrySetResult();
                    } else {
                        std::optional<T> value;
                        try {
                            value.emplace(completed->GetResult());
                        } catch (...) {
                            owned->TrySetException(std::current_exception());
                            return;
                        }
                        owned->TrySetResult(std::move(*value));
                    }
                    break;
            }
        });
    });
    return task;
}

template <class T>
struct PoolTaskAwaiter {
    std::shared_ptr<PoolTaskState<T>> pool;
    Task<T> bridge;
    bool suspended = false;

    bool await_ready() const noexcept { return pool->IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
        bridge = BridgeToMainThread(pool);
        suspended = true;
        // The bridge completes only from a posted job, never inside this call, so waiting on it now
        // cannot miss the end.
        TaskAwaiter<T>{bridge.State()}.await_suspend(waiting);
    }
    T await_resume() {
        if (suspended) return bridge.Result();
        return pool->GetResult();
    }
};

}  // namespace Detail

template <class T>
class PoolTask {
public:
    using value_type = T;

    // A handle made without work reads as completed: with T's default value, or nothing for void.
    PoolTask()
        requires(std::is_void_v<T> || std::is_default_constructible_v<T>)
        : state_(std::make_shared<Detail::PoolTaskState<T>>()) {
        if constexpr (std::is_void_v<T>)
            state_->TrySucceed();
        else
            state_->TrySucceedWith(T{});
    }
    explicit PoolTask(std::shared_ptr<Detail::PoolTaskState<T>> state) : state_(std::move(state)) {}

    TaskStatus Status() const { return state_->Status(); }
    bool IsCompleted() const { return state_->IsCompleted(); }

    // Blocks until the task has completed. Main-thread code awaits instead: blocking there stalls
    // the frame, and a task that needs the main thread to end never will.
    void Wait() const { state_->Wait(); }
    // Blocks like Wait, then gives the value or rethrows the task's exception (Canceled throws an
    // OperationCanceledException). A move-only value can be taken once.
    T Result() const {
        state_->Wait();
        return state_->GetResult();
    }
    // The exception of a Faulted or Canceled task, else null.
    std::exception_ptr Exception() const { return state_->Error(); }

    // Runs `fn(completedTask)` once this task has ended, whatever its end; the continuation reads
    // the end from the task it is given (Status, Result, Exception), so it sees faults too. It runs
    // on the thread that completes this task, or inline in this call when this task has already
    // completed. The returned task ends with fn's result, or faults with what fn throws. When fn
    // returns a PoolTask, Unwrap the result to wait for that one too.
    template <class F>
    auto ContinueWith(F fn) const -> PoolTask<std::remove_cvref_t<std::invoke_result_t<F&, PoolTask<T>>>> {
        using U = std::remove_cvref_t<std::invoke_result_t<F&, PoolTask<T>>>;
        auto next = std::make_shared<Detail::PoolTaskState<U>>();
        state_->AddContinuation([next, fn = std::move(fn)](Detail::PoolTaskStateBase& done) mutable {
            PoolTask<T> completed(Detail::TypedState<T>(done));
            Detail::RunInto(*next, [&]() -> U { return fn(std::move(completed)); });
        });
        return PoolTask<U>(std::move(next));
    }

    // For a task of a task: ends as the inner task does, once both have ended; a Faulted or
    // Canceled outer task ends it the same way.
    auto Unwrap() const
        requires Detail::IsPoolTask<T>::value
    {
        using U = typename T::value_type;
        auto proxy = std::make_shared<Detail::PoolTaskState<U>>();
        state_->AddContinuation([proxy](Detail::PoolTaskStateBase& done) {
            auto& outer = static_cast<Detail::PoolTaskState<T>&>(done);
            if (outer.Status() != TaskStatus::Succeeded) {
                if (outer.Status() == TaskStatus::Faulted)
                    proxy->TryFault(outer.Error());
                else
                    proxy->TryCancel(outer.Error());
                return;
            }
            T inner = outer.GetResult();
            inner.State()->AddContinuation([proxy](Detail::PoolTaskStateBase& innerDone) {
                Detail::CompleteFrom(*proxy, static_cast<Detail::PoolTaskState<U>&>(innerDone));
            });
        });
        return PoolTask<U>(std::move(proxy));
    }

    // Main thread, inside an Engine::Task coroutine: continues at once when this task has completed,
    // else resumes on the main thread (from MainThread::Post) when it does, with its value or its
    // exception. At engine shutdown the waiting coroutine is abandoned like any other await.
    auto operator co_await() const { return Detail::PoolTaskAwaiter<T>{state_, {}}; }
    // Main thread: the same as a main-thread task. Completed at once when this task has completed.
    Task<T> AsTask() const;

    const std::shared_ptr<Detail::PoolTaskState<T>>& State() const { return state_; }

private:
    std::shared_ptr<Detail::PoolTaskState<T>> state_;
};

template <class T>
Task<T> PoolTask<T>::AsTask() const {
    switch (Status()) {
        case TaskStatus::Pending:
            return Detail::BridgeToMainThread(state_);
        case TaskStatus::Faulted:
            return Tasks::FromException<T>(state_->Error());
        case TaskStatus::Canceled:
            return Tasks::FromCanceled<T>();
        default:
            if constexpr (std::is_void_v<T>) {
                return Tasks::CompletedTask();
            } else {
                try {
                    return Tasks::FromResult(state_->GetResult());
                } catch (...) {
                    return Tasks::FromException<T>(std::current_exception());
                }
            }
    }
}

// Refers to a pool task without keeping it alive. A task stays reachable while anything holds it:
// a strong handle, its queued or running job, a completion source, or a pending task it continues.
template <class T>
class WeakPoolTask {
public:
    WeakPoolTask() = default;
    WeakPoolTask(const PoolTask<T>& task) : state_(task.State()) {}

    // The task, or nothing once it has been let go.
    std::optional<PoolTask<T>> Lock() const {
        if (auto state = state_.lock()) return PoolTask<T>(std::move(state));
        return std::nullopt;
    }

private:
    std::weak_ptr<Detail::PoolTaskState<T>> state_;
};

// Completes a pool task from any thread (a network reply, a callback of a library). Copies share the
// task. When the last copy goes while the task is still pending, the task ends Canceled, so nobody
// waits forever on a dropped source.
template <class T>
class PoolTaskCompletionSource {
public:
    PoolTaskCompletionSource() : owner_(std::make_shared<Owner>()) {}

    PoolTask<T> GetTask() const { return PoolTask<T>(owner_->state); }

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
        requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
    bool TrySetException(E error) {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }
    bool TrySetCanceled() { return owner_->state->TryCancel(); }

private:
    struct Owner {
        std::shared_ptr<Detail::PoolTaskState<T>> state = std::make_shared<Detail::PoolTaskState<T>>();
        Owner() = default;
        Owner(const Owner&) = delete;
        ~Owner() { state->TryCancel(); }
    };
    std::shared_ptr<Owner> owner_;
};

namespace PoolTasks {

template <class T>
PoolTask<std::decay_t<T>> FromResult(T&& value) {
    auto state = std::make_shared<Detail::PoolTaskState<std::decay_t<T>>>();
    state->TrySucceedWith(std::forward<T>(value));
    return PoolTask<std::decay_t<T>>(std::move(state));
}

inline PoolTask<void> CompletedTask() { return PoolTask<void>(); }

template <class T = void>
PoolTask<T> FromException(std::exception_ptr error) {
    auto state = std::make_shared<Detail::PoolTaskState<T>>();
    state->TryFault(std::move(error));
    return PoolTask<T>(std::move(state));
}

}  // namespace PoolTasks
}  // namespace Engine
