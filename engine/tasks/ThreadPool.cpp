#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

// Before the engine systems that reset at shutdown, so whatever the last jobs post is drained by
// the same shutdown.
constexpr int shutdownOrder = -100;

thread_local bool onWorker = false;
std::atomic<bool> started{false};
// Set once the pool has been destroyed at exit; later jobs are dropped (and so cancelled).
std::atomic<bool> destroyed{false};

class Pool {
public:
    Pool() {
        // Jobs post and log until the pool is joined: make those statics older than the pool, so
        // they are destroyed after it at exit.
        (void)MainThread::PendingCount();
        (void)Debug::logEnabled();
        const std::size_t count = ThreadPool::WorkerCount();
        workers_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }

    ~Pool() {
        std::deque<Detail::PoolJob> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            dropped.swap(queue_);
        }
        workAvailable_.notify_all();
        for (auto& worker : workers_) {
            if (worker.get_id() == std::this_thread::get_id())
                worker.detach();  // exit() called from a job: it cannot join itself
            else
                worker.join();
        }
        // Destroying them ends their tasks Canceled.
        dropped.clear();
        idle_.notify_all();
        destroyed.store(true, std::memory_order_release);
    }

    void Enqueue(Detail::PoolJob job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;  // destroying the job cancels its task
            queue_.push_back(std::move(job));
        }
        workAvailable_.notify_one();
    }

    bool IsIdle() {
        std::lock_guard lock(mutex_);
        return stopping_ || (queue_.empty() && running_ == 0);
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && running_ == 0); });
    }

private:
    void Work() {
        onWorker = true;
        for (;;) {
            Detail::PoolJob job;
            {
                std::unique_lock lock(mutex_);
                workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                ++running_;
            }
            try {
                job();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
            // The job's captures (and its task reference) go before it counts as finished.
            job = {};
            bool idle;
            {
                std::lock_guard lock(mutex_);
                --running_;
                idle = running_ == 0 && queue_.empty();
            }
            if (idle) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable idle_;
    std::deque<Detail::PoolJob> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Pool& Instance() {
    static Pool pool;
    return pool;
}

// Main thread only.
void EnsureShutdownHook() {
    static PlayerLoopRegistration hook = Application::OnShutdown([] { ThreadPool::WaitIdle(); }, shutdownOrder);
}

}  // namespace

std::size_t ThreadPool::WorkerCount() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

bool ThreadPool::IsIdle() {
    if (!started.load(std::memory_order_acquire) || destroyed.load(std::memory_order_acquire)) return true;
    return Instance().IsIdle();
}

void ThreadPool::WaitIdle() {
    if (onWorker) throw InvalidOperationException("A pool job cannot wait for the pool to be idle.");
    // No job ever queued: nothing to start.
    if (!started.load(std::memory_order_acquire) || destroyed.load(std::memory_order_acquire)) return;
    Instance().WaitIdle();
}

void ThreadPool::Enqueue(Detail::PoolJob job) {
    if (destroyed.load(std::memory_order_acquire)) return;  // destroying the job cancels its task
    if (MainThread::IsMainThread()) EnsureShutdownHook();
    Instance().Enqueue(std::move(job));
    started.store(true, std::memory_order_release);
}

}  // namespace Engine
