#include "engine/core/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

// Captured during static initialisation, which runs on the process's main thread.
const std::thread::id mainThreadId = std::this_thread::get_id();

struct PostQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> jobs;
};

PostQueue& Queue() {
    static PostQueue queue;
    return queue;
}

}  // namespace

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }

void MainThread::Assert(const char* what) {
    if (IsMainThread()) return;
    std::fprintf(stderr, "fatal: %s used off the main thread\n", what);
    std::abort();
}

void MainThread::Post(std::function<void()> work) {
    auto& q = Queue();
    {
        std::lock_guard lock(q.mutex);
        q.jobs.push_back(std::move(work));
    }
    q.posted.notify_all();
}

std::size_t MainThread::Drain() {
    Assert("MainThread::Drain");
    std::deque<std::function<void()>> batch;
    {
        auto& q = Queue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.jobs);
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return batch.size();
}

std::size_t MainThread::PendingCount() {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    return q.jobs.size();
}

bool MainThread::WaitForWork(double timeoutSeconds) {
    auto& q = Queue();
    std::unique_lock lock(q.mutex);
    return q.posted.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return !q.jobs.empty(); });
}

}  // namespace Engine
