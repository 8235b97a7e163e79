#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"

namespace Brivel::Asset {

namespace Detail {

template <class R>
Engine::Task<void> ForwardPoolResult(Engine::PoolTask<R> pool, Engine::TaskCompletionSource<R> source,
                                     std::shared_ptr<Engine::CancellationTokenRegistration> registration) {
    try {
        // A job that ended before this await would otherwise complete the task inside RunOnPool,
        // before its caller could cancel it.
        if (pool.IsCompleted()) {
            Engine::TaskCompletionSource<bool> hop;
            Engine::Task<bool> hopped = hop.GetTask();
            Engine::MainThread::Post([hop]() mutable { hop.TrySetResult(true); });
            co_await hopped;
        }
        R value = co_await pool;
        source.TrySetResult(std::move(value));
    } catch (const Engine::OperationCanceledException&) {
        source.TrySetCanceled();
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
    registration->Dispose();
}

}  // namespace Detail

// Main thread: runs `work(cancelled)` on the worker pool. The task completes on the main thread
// through MainThread::Post with work's result or error; a cancelled token ends it Canceled at once
// and raises the flag the work may poll to stop early. The work must not touch engine objects.
template <class F>
auto RunOnPool(F work, Engine::CancellationToken token)
    -> Engine::Task<std::remove_cvref_t<std::invoke_result_t<F&, const std::atomic<bool>&>>> {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const std::atomic<bool>&>>;
    if (token.IsCancellationRequested()) return Engine::Tasks::FromCanceled<R>();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    Engine::TaskCompletionSource<R> source;
    Engine::Task<R> result = source.GetTask();
    auto pool = Engine::ThreadPool::Run([cancelled, work = std::move(work)]() mutable -> R {
        if (cancelled->load()) throw Engine::OperationCanceledException();
        return work(*cancelled);
    });
    auto registration = std::make_shared<Engine::CancellationTokenRegistration>(token.Register([cancelled, source]() mutable {
        cancelled->store(true);
        source.TrySetCanceled();
    }));
    Detail::ForwardPoolResult<R>(std::move(pool), std::move(source), std::move(registration)).Forget();
    return result;
}

}  // namespace Brivel::Asset
