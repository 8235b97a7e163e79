#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/PoolTask.h"
#include "engine/tasks/Tasks.h"
#include "engine/tasks/ThreadPool.h"

using namespace Engine;

namespace {

// A barrier the test opens by hand. Jobs wait on it with a bound, so a broken test fails instead
// of hanging.
class Gate {
public:
    void Open() { promise_.set_value(); }
    std::shared_future<void> Opened() const { return opened_; }

private:
    std::promise<void> promise_;
    std::shared_future<void> opened_ = promise_.get_future().share();
};

bool WaitFor(const std::shared_future<void>& opened) {
    return opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Runs `work` on a thread of its own (neither the main thread nor a pool worker) and joins it.
template <class F>
std::thread::id RunOnOtherThread(F work) {
    std::thread::id id;
    std::thread thread([&] {
        id = std::this_thread::get_id();
        work();
    });
    thread.join();
    return id;
}

}  // namespace

// ---- the pool

TEST(ThreadPoolTest, RunsJobsConcurrentlyOnWorkerThreads) {
    EXPECT_EQ(ThreadPool::WorkerCount(), std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8));

    // Each job waits until the other has started: they can only both succeed on two workers at once.
    std::atomic<int> arrived = 0;
    auto meet = [&arrived] {
        arrived.fetch_add(1);
        for (int spins = 0; arrived.load() < 2; ++spins) {
            if (spins > 10'000'000) return std::thread::id{};
            std::this_thread::yield();
        }
        return std::this_thread::get_id();
    };
    auto first = ThreadPool::Run(meet);
    auto second = ThreadPool::Run(meet);
    const auto a = first.Result();
    const auto b = second.Result();
    EXPECT_NE(a, std::thread::id{});
    EXPECT_NE(b, std::thread::id{});
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::this_thread::get_id());
    EXPECT_NE(b, std::this_thread::get_id());
}

TEST(ThreadPoolTest, ResultsAndFaultsOfJobs) {
    auto value = ThreadPool::Run([] { return std::string("decoded"); });
    EXPECT_EQ(value.Result(), "decoded");
    EXPECT_EQ(value.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(value.Exception(), nullptr);

    std::atomic<bool> ran = false;
    auto nothing = ThreadPool::Run([&ran] { ran = true; });
    nothing.Wait();
    EXPECT_TRUE(ran);
    EXPECT_EQ(nothing.Status(), TaskStatus::Succeeded);

    auto failing = ThreadPool::Run([]() -> int { throw ArgumentException("bad size", "width"); });
    failing.Wait();
    EXPECT_EQ(failing.Status(), TaskStatus::Faulted);
    EXPECT_NE(failing.Exception(), nullptr);
    try {
        (void)failing.Result();
        ADD_FAILURE() << "Result did not rethrow";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "width");
    }
    // Every reader sees the same failure.
    EXPECT_THROW((void)failing.Result(), ArgumentException);

    // Even a cancellation thrown by the job is a fault of that job.
    auto cancelling = ThreadPool::Run([] { throw OperationCanceledException(); });
    cancelling.Wait();
    EXPECT_EQ(cancelling.Status(), TaskStatus::Faulted);
}

TEST(ThreadPoolTest, MoveOnlyJobsAndResults) {
    // Jobs and continuations may own what they work on.
    auto owning = ThreadPool::Run([buffer = std::make_unique<int>(40)] { return *buffer + 1; })
                      .ContinueWith([extra = std::make_unique<int>(1)](PoolTask<int> done) { return done.Result() + *extra; });
    EXPECT_EQ(owning.Result(), 42);

    // A move-only result is taken once.
    auto task = ThreadPool::Run([] { return std::make_unique<int>(42); });
    auto value = task.Result();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 42);
    EXPECT_THROW((void)task.Result(), InvalidOperationException);
}

TEST(ThreadPoolTest, WaitIdleWaitsForEveryQueuedAndRunningJob) {
    Gate gate;
    std::atomic<int> finished = 0;
    const int jobs = static_cast<int>(ThreadPool::WorkerCount()) * 3;
    std::vector<PoolTask<bool>> tasks;
    for (int i = 0; i < jobs; ++i) {
        tasks.push_back(ThreadPool::Run([opened = gate.Opened(), &finished] {
            bool released = WaitFor(opened);
            finished.fetch_add(1);
            return released;
        }));
    }
    EXPECT_EQ(finished.load(), 0);
    gate.Open();
    ThreadPool::WaitIdle();
    EXPECT_EQ(finished.load(), jobs);
    for (auto& t : tasks) {
        EXPECT_TRUE(t.IsCompleted());
        EXPECT_TRUE(t.Result());
    }

    // A job cannot wait for the pool it runs on.
    auto waiting = ThreadPool::Run([] { ThreadPool::WaitIdle(); });
    EXPECT_THROW(waiting.Result(), InvalidOperationException);
}

TEST(ThreadPoolTest, EngineShutdownWaitsForRunningJobs) {
    auto clock = std::make_unique<TestClock>();
    Gate gate;
    std::once_flag released;
    std::atomic<bool> jobDone = false;
    std::optional<bool> doneWhenHooksRan;
    // The first hook lets the job go; the last one looks whether the pool waited for it in between.
    auto release = Application::OnShutdown([&] { std::call_once(released, [&] { gate.Open(); }); }, INT_MIN);
    auto check = Application::OnShutdown([&] {
        if (!doneWhenHooksRan) doneWhenHooksRan = jobDone.load();
    }, INT_MAX);
    ThreadPool::Run([opened = gate.Opened(), &jobDone] {
        WaitFor(opened);
        // Work that takes a while after the release.
        volatile std::uint64_t sum = 0;
        for (int i = 0; i < 2'000'000; ++i) sum = sum + i;
        jobDone = true;
    });
    clock.reset();  // shuts the engine down
    ASSERT_TRUE(doneWhenHooksRan.has_value());
    EXPECT_TRUE(*doneWhenHooksRan);
}

// ---- continuations

TEST(PoolTaskTest, ContinuationRunsOnTheThreadThatCompletesThePredecessor) {
    Gate gate;
    auto job = ThreadPool::Run([opened = gate.Opened()] {
        WaitFor(opened);
        return std::this_thread::get_id();
    });
    auto next = job.ContinueWith([](PoolTask<std::thread::id> done) {
        return std::make_pair(done.Result(), std::this_thread::get_id());
    });
    EXPECT_FALSE(next.IsCompleted());
    gate.Open();
    const auto [jobThread, continuationThread] = next.Result();
    EXPECT_EQ(continuationThread, jobThread);
    EXPECT_NE(continuationThread, std::this_thread::get_id());

    // Completed from a thread that is not a worker, it continues on that thread.
    PoolTaskCompletionSource<int> source;
    auto onCompleter = source.GetTask().ContinueWith([](const PoolTask<int>&) { return std::this_thread::get_id(); });
    const auto completer = RunOnOtherThread([&] { source.TrySetResult(1); });
    EXPECT_EQ(onCompleter.Result(), completer);
}

TEST(PoolTaskTest, ContinuationOfACompletedTaskRunsInlineOnTheCaller) {
    std::thread::id ranOn;
    auto next = PoolTasks::FromResult(20).ContinueWith([&ranOn](PoolTask<int> done) {
        ranOn = std::this_thread::get_id();
        return done.Result() + 1;
    });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_TRUE(next.IsCompleted());  // already done when ContinueWith returned
    EXPECT_EQ(next.Result(), 21);

    // The same inside a job: it continues on that worker, within the call.
    auto inJob = ThreadPool::Run([] {
        std::thread::id inner;
        auto t = PoolTasks::CompletedTask().ContinueWith([&inner](PoolTask<void>) { inner = std::this_thread::get_id(); });
        return t.IsCompleted() && inner == std::this_thread::get_id();
    });
    EXPECT_TRUE(inJob.Result());
}

TEST(PoolTaskTest, ContinuationsSeeFaultsAndFaultWithTheirOwnExceptions) {
    auto failed = PoolTasks::FromException<int>(std::make_exception_ptr(IOException("disk gone")));

    // A continuation runs whatever the predecessor's end, and can recover from it.
    auto recovered = failed.ContinueWith([](PoolTask<int> done) {
        EXPECT_EQ(done.Status(), TaskStatus::Faulted);
        try {
            return done.Result();
        } catch (const IOException& e) {
            return static_cast<int>(e.Message().size());
        }
    });
    EXPECT_EQ(recovered.Result(), 9);

    // A continuation that rethrows, or throws its own error, faults its task.
    auto rethrown = failed.ContinueWith([](PoolTask<int> done) { return done.Result() * 2; });
    EXPECT_THROW((void)rethrown.Result(), IOException);
    auto own = PoolTasks::FromResult(1).ContinueWith([](PoolTask<int>) -> std::string { throw FormatException("bad"); });
    EXPECT_EQ(own.Status(), TaskStatus::Faulted);
    EXPECT_THROW((void)own.Result(), FormatException);

    // A cancelled predecessor still runs the continuation, which sees Canceled.
    PoolTaskCompletionSource<void> source;
    auto seen = source.GetTask().ContinueWith([](PoolTask<void> done) { return done.Status(); });
    RunOnOtherThread([&] { source.TrySetCanceled(); });
    EXPECT_EQ(seen.Result(), TaskStatus::Canceled);
    EXPECT_THROW(source.GetTask().Result(), OperationCanceledException);
}

TEST(PoolTaskTest, ManyContinuationsAddedWhileTheTaskCompletesAllRunOnce) {
    PoolTaskCompletionSource<int> source;
    auto task = source.GetTask();
    std::atomic<int> runs = 0;
    std::vector<PoolTask<int>> continuations;
    std::mutex continuationsMutex;
    std::vector<std::thread> adders;
    for (int i = 0; i < 4; ++i) {
        adders.emplace_back([&] {
            for (int j = 0; j < 200; ++j) {
                auto c = task.ContinueWith([&runs](PoolTask<int> done) {
                    runs.fetch_add(1);
                    return done.Result();
                });
                std::lock_guard lock(continuationsMutex);
                continuations.push_back(std::move(c));
            }
        });
    }
    std::thread completer([&] { source.TrySetResult(5); });
    for (auto& t : adders) t.join();
    completer.join();
    EXPECT_EQ(runs.load(), 800);
    for (auto& c : continuations) EXPECT_EQ(c.Result(), 5);
}

// ---- unwrapping

namespace {

enum class InnerEnd { Result, Fault, Cancel };

struct UnwrapCase {
    const char* name;
    bool outerFaults;
    InnerEnd innerEnd;
    TaskStatus expected;
};

}  // namespace

class PoolTaskUnwrapTest : public testing::TestWithParam<UnwrapCase> {};

TEST_P(PoolTaskUnwrapTest, EndsAsTheInnerTaskOnceItEnds) {
    const auto& c = GetParam();
    PoolTaskCompletionSource<int> inner;
    auto outer = ThreadPool::Run([&c, inner] {
        if (c.outerFaults) throw InvalidOperationException("no inner task");
        return inner.GetTask();
    });
    auto unwrapped = outer.Unwrap();
    outer.Wait();
    if (!c.outerFaults) {
        // The outer task has ended, but the inner one has not.
        EXPECT_EQ(unwrapped.Status(), TaskStatus::Pending);
        RunOnOtherThread([&] {
            switch (c.innerEnd) {
                case InnerEnd::Result: inner.TrySetResult(7); break;
                case InnerEnd::Fault: inner.TrySetException(ArgumentException("bad", "inner")); break;
                case InnerEnd::Cancel: inner.TrySetCanceled(); break;
            }
        });
    }
    unwrapped.Wait();
    EXPECT_EQ(unwrapped.Status(), c.expected);
    switch (c.expected) {
        case TaskStatus::Succeeded: EXPECT_EQ(unwrapped.Result(), 7); break;
        case TaskStatus::Canceled: EXPECT_THROW((void)unwrapped.Result(), OperationCanceledException); break;
        default:
            if (c.outerFaults)
                EXPECT_THROW((void)unwrapped.Result(), InvalidOperationException);
            else
                EXPECT_THROW((void)unwrapped.Result(), ArgumentException);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, PoolTaskUnwrapTest,
                         testing::Values(UnwrapCase{"InnerResult", false, InnerEnd::Result, TaskStatus::Succeeded},
                                         UnwrapCase{"InnerFault", false, InnerEnd::Fault, TaskStatus::Faulted},
                                         UnwrapCase{"InnerCancel", false, InnerEnd::Cancel, TaskStatus::Canceled},
                                         UnwrapCase{"OuterFault", true, InnerEnd::Result, TaskStatus::Faulted}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolTaskTest, UnwrapOfAContinuationReturningATask) {
    // A chained step that returns more pool work, as a serial queue's asynchronous job does.
    Gate gate;
    auto chained = PoolTasks::CompletedTask()
                       .ContinueWith([opened = gate.Opened()](PoolTask<void>) {
                           return ThreadPool::Run([opened] {
                               WaitFor(opened);
                               return std::string("inner");
                           });
                       })
                       .Unwrap();
    EXPECT_FALSE(chained.IsCompleted());
    gate.Open();
    EXPECT_EQ(chained.Result(), "inner");

    // Both already completed: it is complete at once.
    auto done = PoolTasks::FromResult(PoolTasks::FromResult(3)).Unwrap();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.Result(), 3);
}

// ---- completion sources, handles

TEST(PoolTaskTest, CompletionSourceFirstEndWinsAcrossThreads) {
    PoolTaskCompletionSource<int> source;
    std::atomic<int> winners = 0;
    std::vector<std::thread> racers;
    for (int i = 0; i < 8; ++i) {
        racers.emplace_back([&, i] {
            bool won = i % 3 == 0   ? source.TrySetResult(i)
                       : i % 3 == 1 ? source.TrySetException(ArgumentException("lost"))
                                    : source.TrySetCanceled();
            if (won) winners.fetch_add(1);
        });
    }
    for (auto& t : racers) t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_TRUE(source.GetTask().IsCompleted());
    EXPECT_FALSE(source.TrySetResult(100));
}

TEST(PoolTaskTest, DroppingTheLastCompletionSourceCancelsItsTask) {
    std::optional<PoolTask<int>> task;
    {
        PoolTaskCompletionSource<int> source;
        task = source.GetTask();
        auto copy = source;
        EXPECT_FALSE(task->IsCompleted());
    }
    EXPECT_EQ(task->Status(), TaskStatus::Canceled);

    // A handle made without work reads as completed.
    EXPECT_EQ(PoolTask<int>().Result(), 0);
    EXPECT_TRUE(PoolTask<void>().IsCompleted());
}

TEST(PoolTaskTest, WeakHandleExpiresOnceStrongHandlesAndTheJobLetGo) {
    Gate gate;
    WeakPoolTask<int> weak;
    {
        auto task = ThreadPool::Run([opened = gate.Opened()] {
            WaitFor(opened);
            return 1;
        });
        weak = task;
    }
    // No handle is left, but the queued or running job still holds its task.
    ASSERT_TRUE(weak.Lock().has_value());
    gate.Open();
    ThreadPool::WaitIdle();
    EXPECT_FALSE(weak.Lock().has_value());

    // A strong handle keeps a completed task reachable.
    auto kept = PoolTasks::FromResult(2);
    WeakPoolTask<int> weakKept = kept;
    ASSERT_TRUE(weakKept.Lock().has_value());
    EXPECT_EQ(weakKept.Lock()->Result(), 2);

    // A pending continuation is held by its predecessor, and let go once it has run.
    PoolTaskCompletionSource<void> source;
    WeakPoolTask<int> weakNext = source.GetTask().ContinueWith([](PoolTask<void>) { return 3; });
    ASSERT_TRUE(weakNext.Lock().has_value());
    EXPECT_FALSE(weakNext.Lock()->IsCompleted());
    source.TrySetResult();
    EXPECT_FALSE(weakNext.Lock().has_value());

    EXPECT_FALSE(WeakPoolTask<int>().Lock().has_value());
}

// ---- awaiting from the main thread

TEST(PoolTaskAwaitTest, ResumesOnTheMainThreadThroughPostedWork) {
    TestClock clock;
    Gate gate;
    auto job = ThreadPool::Run([opened = gate.Opened()] {
        WaitFor(opened);
        return 42;
    });
    int value = 0;
    bool resumedOnMain = false;
    auto waiter = Tasks::Create([&]() -> Task<void> {
        value = co_await job;
        resumedOnMain = MainThread::IsMainThread();
    });
    EXPECT_FALSE(waiter.IsCompleted());
    gate.Open();
    job.Wait();
    // The job has ended, but the coroutine only goes on when the main thread drains posted work.
    EXPECT_FALSE(waiter.IsCompleted());
    ASSERT_TRUE(clock.PumpUntil([&] { return waiter.IsCompleted(); }));
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(resumedOnMain);
}

namespace {

enum class PoolEnd { Fault, Cancel, CancelThrownByJob };

struct AwaitedEndCase {
    const char* name;
    PoolEnd end;
    TaskStatus expected;
};

}  // namespace

class PoolTaskAwaitEndTest : public testing::TestWithParam<AwaitedEndCase> {};

TEST_P(PoolTaskAwaitEndTest, FailureIsRethrownAtTheAwait) {
    const auto& c = GetParam();
    TestClock clock;
    PoolTaskCompletionSource<int> source;
    auto pool = c.end == PoolEnd::CancelThrownByJob
                    ? source.GetTask().ContinueWith([](PoolTask<int>) -> int { throw OperationCanceledException(); })
                    : source.GetTask();
    bool afterAwait = false;
    auto waiter = Tasks::Create([&]() -> Task<int> {
        int v = co_await pool;
        afterAwait = true;
        co_return v;
    });
    RunOnOtherThread([&] {
        if (c.end == PoolEnd::Fault)
            source.TrySetException(ArgumentException("bad frame", "gif"));
        else if (c.end == PoolEnd::Cancel)
            source.TrySetCanceled();
        else
            source.TrySetResult(1);
    });
    ASSERT_TRUE(clock.PumpUntil([&] { return waiter.IsCompleted(); }));
    EXPECT_FALSE(afterAwait);
    EXPECT_EQ(waiter.Status(), c.expected);
    if (c.expected == TaskStatus::Faulted)
        EXPECT_THROW((void)waiter.Result(), ArgumentException);
    else
        EXPECT_THROW((void)waiter.Result(), OperationCanceledException);
}

// A thrown cancellation faults the pool task, but rethrown at the await it cancels the coroutine,
// like any OperationCanceledException in a main-thread task.
INSTANTIATE_TEST_SUITE_P(Ends, PoolTaskAwaitEndTest,
                         testing::Values(AwaitedEndCase{"Fault", PoolEnd::Fault, TaskStatus::Faulted},
                                         AwaitedEndCase{"Cancel", PoolEnd::Cancel, TaskStatus::Canceled},
                                         AwaitedEndCase{"CancelThrownByJob", PoolEnd::CancelThrownByJob,
                                                        TaskStatus::Canceled}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolTaskAwaitTest, AwaitOfACompletedTaskDoesNotSuspend) {
    TestClock clock;
    const auto pendingBefore = MainThread::PendingCount();
    std::vector<std::string> trace;
    auto waiter = Tasks::Create([&]() -> Task<void> {
        trace.push_back(std::to_string(co_await PoolTasks::FromResult(5)));
        co_await PoolTasks::CompletedTask();
        try {
            co_await PoolTasks::FromException<void>(std::make_exception_ptr(IOException("gone")));
        } catch (const IOException& e) {
            trace.push_back(e.Message());
        }
    });
    // It ran to its end inside the call, posting nothing.
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (std::vector<std::string>{"5", "gone"}));
    EXPECT_EQ(MainThread::PendingCount(), pendingBefore);
}

TEST(PoolTaskAwaitTest, AsTaskGivesAMainThreadTask) {
    TestClock clock;
    PoolTaskCompletionSource<std::string> source;
    Task<std::string> pending = source.GetTask().AsTask();
    EXPECT_FALSE(pending.IsCompleted());
    RunOnOtherThread([&] { source.TrySetResult(std::string("reply")); });
    EXPECT_FALSE(pending.IsCompleted());  // not before the main thread drains
    ASSERT_TRUE(clock.PumpUntil([&] { return pending.IsCompleted(); }));
    EXPECT_EQ(pending.Result(), "reply");

    auto done = PoolTasks::FromResult(std::string("now")).AsTask();
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(done.Result(), "now");
    auto failed = PoolTasks::FromException<int>(std::make_exception_ptr(IOException("x"))).AsTask();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW((void)failed.Result(), IOException);
    EXPECT_TRUE(PoolTasks::CompletedTask().AsTask().IsCompletedSuccessfully());
}

TEST(PoolTaskAwaitTest, EndArrivingAfterEngineShutdownIsIgnored) {
    PoolTaskCompletionSource<int> source;
    bool resumed = false;
    std::optional<Task<void>> waiter;
    {
        TestClock clock;
        waiter = Tasks::Create([&]() -> Task<void> {
            co_await source.GetTask();
            resumed = true;
        });
        EXPECT_FALSE(waiter->IsCompleted());
    }
    // Shutdown abandoned the await.
    EXPECT_TRUE(waiter->IsCanceled());

    // The late reply is posted from another thread and drained with nobody waiting any more.
    RunOnOtherThread([&] { EXPECT_TRUE(source.TrySetResult(9)); });
    EXPECT_GE(MainThread::PendingCount(), 1u);
    MainThread::Drain();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waiter->IsCanceled());
    TestClock next;  // a clean engine again
}
