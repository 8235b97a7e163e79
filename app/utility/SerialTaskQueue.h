#pragma once

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/tasks/PoolTask.h"

namespace Tamsine {

// Runs jobs on the worker pool strictly one after another: each job begins only once the job
// enqueued before it has ended (completed, failed or cancelled), whichever thread enqueued it.
//
// A job whose predecessor has already ended runs at once, inline in the Enqueue call, on the
// enqueuing thread; otherwise it runs on the thread that ends its predecessor. Jobs therefore only
// touch objects that any thread may use. A job that returns a pool task holds the queue until that
// task has ended. A failing job fails only its own task. Enqueued jobs cannot be withdrawn.
//
// Enqueue may be called from any thread, also from inside a running job.
class SerialTaskQueue {
public:
    SerialTaskQueue() = default;
    SerialTaskQueue(const SerialTaskQueue&) = delete;
    SerialTaskQueue& operator=(const SerialTaskQueue&) = delete;

    // The process-wide queue.
    static SerialTaskQueue& Default();

    // `job` returns nothing, a value of T, a PoolTask<void> or a PoolTask<T>. The task ends when
    // the job has run (for the pool-task forms, when the task it returned has ended), with its
    // result or its error.
    template <class F>
    auto Enqueue(F job);

private:
    template <class R>
    struct JobResult {
        using type = R;
    };
    template <class T>
    struct JobResult<Engine::PoolTask<T>> {
        using type = T;
    };

    using TaskState = Engine::Detail::PoolTaskStateBase;

    // Records `task` as the last job's and opens `gate`, which starts that job, once the job before
    // it has ended.
    void Chain(Engine::PoolTaskCompletionSource<void> gate, std::shared_ptr<TaskState> task);

    std::mutex locker;
    // The last job's task, whatever its result type, without keeping it alive: a pending or running
    // job stays reachable through the chain that runs it, while an ended one is kept only by its
    // holders.
    std::weak_ptr<TaskState> lastTask;
};

template <class F>
auto SerialTaskQueue::Enqueue(F job) {
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    using T = typename JobResult<R>::type;

    Engine::PoolTaskCompletionSource<void> gate;
    auto run = [job = std::move(job)](const Engine::PoolTask<void>&) mutable -> R { return job(); };
    Engine::PoolTask<T> task = [&] {
        if constexpr (Engine::Detail::IsPoolTask<R>::value)
            return gate.GetTask().ContinueWith(std::move(run)).Unwrap();
        else
            return gate.GetTask().ContinueWith(std::move(run));
    }();
    Chain(std::move(gate), task.State());
    return task;
}

}  // namespace Tamsine
