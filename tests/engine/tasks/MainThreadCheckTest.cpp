/*
 * Checks that task and cancellation objects stop the process when they are touched from a thread
 * other than the main one. Each table row builds its objects on the main thread and misuses them
 * on a second thread. The loop at the end runs every row as a death test, in a child process of
 * its own, so a crash ends only that child.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <thread>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

using namespace Engine;

namespace {

// Joining before returning keeps the caller's locals, which the actions capture by reference,
// alive for as long as the thread uses them.
void OffMainThread(const std::function<void()>& action) { std::thread(action).join(); }

// Resumes the awaiting coroutine on a thread of its own, as a foreign callback would.
struct ResumeOnAnotherThread {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const {
        // The handle is copied into the thread's lambda, since the awaiter itself lives in the
        // coroutine's frame and may be gone once that resumes. Joining keeps the main thread
        // waiting while the coroutine runs on.
        std::thread([waiting] { waiting.resume(); }).join();
    }
    void await_resume() const noexcept {}
};

struct OffThreadCase {
    const char* name;
    std::function<void()> run;
};

}  // namespace

// Main-thread objects completed, cancelled or subscribed from another thread stop the process with
// the name of what was misused, instead of resuming main-thread code on that thread.
TEST(MainThreadCheckDeathTest, TasksAndCancellation) {
    // Runs the test binary afresh for each child instead of continuing from a bare fork, which
    // suits statements that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OffThreadCase cases[] = {
        {"TrySetResult", [] {
             TaskCompletionSource<int> source;
             OffMainThread([&] { source.TrySetResult(1); });
         }},
        {"TrySetException", [] {
             TaskCompletionSource<void> source;
             OffMainThread([&] { source.TrySetException(InvalidOperationException("late")); });
         }},
        {"TrySetCanceled", [] {
             TaskCompletionSource<void> source;
             OffMainThread([&] { source.TrySetCanceled(); });
         }},
        {"dropping the last copy of a pending source", [] {
             // Allocated by hand so that the destructor runs on the other thread; a local would be
             // destroyed on the main thread.
             auto* source = new TaskCompletionSource<int>();
             OffMainThread([source] { delete source; });
         }},
        {"a coroutine ending on another thread", [] {
             auto task = []() -> Task<int> {
                 // Everything after this await, including the co_return that completes the task,
                 // runs on the other thread.
                 co_await ResumeOnAnotherThread{};
                 co_return 1;
             }();
         }},
        {"awaiting a task", [] {
             TaskCompletionSource<int> source;
             OffMainThread([&] { source.GetTask().OnCompleted([] {}); });
         }},
        {"Cancel", [] {
             CancellationTokenSource cts;
             OffMainThread([&] { cts.Cancel(); });
         }},
        {"CancelAfter", [] {
             CancellationTokenSource cts;
             OffMainThread([&] { cts.CancelAfter(1, Clock::Real); });
         }},
        {"Dispose", [] {
             CancellationTokenSource cts;
             OffMainThread([&] { cts.Dispose(); });
         }},
        {"Register", [] {
             CancellationTokenSource cts;
             // Fetched on the main thread, so that Register is the only call made off it.
             auto token = cts.Token();
             OffMainThread([&] { token.Register([] {}).Release(); });
         }},
    };
    // The pattern is searched for in the child's error output. A row that returns normally fails
    // too, and its name is printed.
    for (const auto& c : cases) EXPECT_DEATH(c.run(), "used off the main thread") << c.name;
}
