#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

// The frame loop's thread. Other threads hand work back through Post; the loop drains it once per frame.
class MainThread {
public:
    static bool IsMainThread();
    // Aborts with a message when called off the main thread: engine objects are not thread-safe.
    static void Assert(const char* what);

    // Queues work for the main thread. Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs the work queued so far (work it posts waits for the next drain); returns how many ran.
    // An exception from a job is logged and the rest still run.
    static std::size_t Drain();
    static std::size_t PendingCount();
    // Blocks the main thread until work is posted or the timeout (real seconds) ends.
    static bool WaitForWork(double timeoutSeconds);
};

}  // namespace Engine

#define ENGINE_ASSERT_MAIN_THREAD(what) ::Engine::MainThread::Assert(what)
