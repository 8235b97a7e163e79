#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tasks/PoolTask.h"

namespace Engine {

namespace Detail {

using PoolJob = UniqueCallback<>;

// A queued call of `fn` that ends `state`. Its strong reference goes as soon as the call has ended;
// a job dropped without running (the pool stopped first) ends its task Canceled.
template <class R, class F>
class PoolJobBody {
public:
    PoolJobBody(std::shared_ptr<PoolTaskState<R>> state, F fn) : state_(std::move(state)), fn_(std::move(fn)) {}
    PoolJobBody(PoolJobBody&&) noexcept = default;
    PoolJobBody& operator=(PoolJobBody&&) = delete;
    ~PoolJobBody() {
        if (state_) state_->TryCancel();
    }

    void operator()() {
        auto state = std::move(state_);
        RunInto(*state, fn_);
    }

private:
    std::shared_ptr<PoolTaskState<R>> state_;
    F fn_;
};

}  // namespace Detail

// The process's worker threads, for work that must not hold up the frame: decoding, file I/O, the
// serial task queue's jobs. Jobs run in the order they were queued, as workers come free.
//
// A job never touches engine objects (GameObject, components, Task, TaskCompletionSource, ...): they
// belong to the main thread. It hands its result back through its PoolTask, which main-thread code
// awaits, or through MainThread::Post.
//
// The workers start with the first job. At engine shutdown the pool waits until it is idle, so no
// job outlives the session (or test) that queued it; at process exit the workers finish the job in
// hand and are joined, and jobs still queued end Canceled.
class ThreadPool {
public:
    // The hardware's concurrency clamped to [2, 8].
    static std::size_t WorkerCount();

    // Queues `fn` (called with no argument, from a worker thread). The task ends with (a copy of)
    // fn's result, or Faulted with what it throws.
    template <class F>
    static auto Run(F fn) -> PoolTask<std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&>>> {
        using R = std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&>>;
        auto state = std::make_shared<Detail::PoolTaskState<R>>();
        PoolTask<R> task(state);
        Enqueue(Detail::PoolJobBody<R, std::decay_t<F>>(std::move(state), std::move(fn)));
        return task;
    }

    // No job is queued or running (a snapshot: another thread may queue one at once).
    static bool IsIdle();
    // Blocks until no job is queued or running. A job (a worker thread) may not call it.
    static void WaitIdle();

private:
    static void Enqueue(Detail::PoolJob job);
};

}  // namespace Engine
