#include "engine/core/MainThread.h"

#include <algorithm>
#include <atomic>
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

using SteadyClock = std::chrono::steady_clock;

// Work that comes this soon after a wait starts is picked up without the thread going to sleep:
// being woken from a sleep costs tens of microseconds. The wait spins only while recent work came
// that soon, so waits for slow work, or a machine too busy to answer soon, burn no processor.
constexpr auto longestSpin = std::chrono::microseconds(200);

// How long this thread's recent waits lasted, smoothed.
thread_local SteadyClock::duration recentWait = longestSpin;

SteadyClock::duration SpinBudget() {
    if (recentWait >= longestSpin) return SteadyClock::duration::zero();
    return std::min<SteadyClock::duration>(longestSpin, 2 * recentWait);
}

void NoteWait(SteadyClock::duration lasted) { recentWait = (recentWait * 3 + lasted) / 4; }

struct PostQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> jobs;
    // jobs.size(), readable without the lock.
    std::atomic<std::size_t> queued{0};
    // Threads asleep in WaitForWork; a post that finds none saves the wake-up call.
    std::atomic<int> sleepers{0};
};

// A busy wait's pause: no system call, so a loaded machine does not hand the time slice away.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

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
        q.queued.store(q.jobs.size(), std::memory_order_release);
    }
    // A sleeper counted itself before it looked at the queue under the lock, so one that missed
    // this job is seen here.
    if (q.sleepers.load() > 0) q.posted.notify_all();
}

std::size_t MainThread::Drain() {
    Assert("MainThread::Drain");
    std::deque<std::function<void()>> batch;
    {
        auto& q = Queue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.jobs);
        q.queued.store(0, std::memory_order_release);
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

std::size_t MainThread::PendingCount() { return Queue().queued.load(std::memory_order_acquire); }

bool MainThread::WaitForWork(double timeoutSeconds) {
    auto& q = Queue();
    const auto start = SteadyClock::now();
    // NaN and negative times wait not at all; a day stands in for anything longer.
    const double seconds = timeoutSeconds > 0 ? std::min(timeoutSeconds, 86400.0) : 0.0;
    const auto timeout = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
    const auto spinEnd = start + std::min(SpinBudget(), timeout);
    while (q.queued.load(std::memory_order_acquire) == 0 && SteadyClock::now() < spinEnd) CpuRelax();
    bool found = q.queued.load(std::memory_order_acquire) > 0;
    if (!found) {
        q.sleepers.fetch_add(1);
        {
            std::unique_lock lock(q.mutex);
            found = q.posted.wait_until(lock, start + timeout, [&] { return !q.jobs.empty(); });
        }
        q.sleepers.fetch_sub(1);
    }
    // A wait that timed out says nothing of how soon work comes, unless it was long.
    const auto lasted = SteadyClock::now() - start;
    if (found || lasted >= longestSpin) NoteWait(std::min<SteadyClock::duration>(lasted, 4 * longestSpin));
    return found;
}

}  // namespace Engine
