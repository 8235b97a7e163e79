/*
 * Checks how coroutine tasks start, suspend, finish, fail and get abandoned. A body runs up to its
 * first unfinished await inside the call itself, and the rest runs inside Advance, SetResult or
 * Cancel, so assertions can follow directly without real waiting. Results, errors and cancellation
 * pass from an awaited task to whoever awaits it. Two tests destroy the TestClock in an inner
 * scope to act out a shutdown, while the task handles live on outside to be examined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/tasks/Tasks.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

Task<int> Value(int v) { co_return v; }

// The coroutine keeps the raw trace pointer across its suspension, so the caller's vector must
// outlive the task. With frames 2 and v 1 it logs "start" at once, then "resumed" on the second
// Advance, and yields 2.
Task<int> AddAfterFrames(int frames, int v, std::vector<std::string>* trace) {
    trace->push_back("start");
    co_await Tasks::DelayFrame(frames);
    trace->push_back("resumed");
    co_return v + 1;
}

// Suspending first makes the failure arrive in a later Advance, when the caller has already
// stored, awaited or forgotten the task.
Task<void> Throw() {
    co_await Tasks::NextFrame();
    throw InvalidOperationException("boom");
}

Task<void> ThrowCancel() {
    co_await Tasks::NextFrame();
    throw OperationCanceledException();
}

}  // namespace

TEST(TaskTest, StartsEagerlyAndResumesAwaitersSynchronously) {
    TestClock clock;
    std::vector<std::string> trace;
    auto task = AddAfterFrames(2, 1, &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});  // ran inside the call
    EXPECT_EQ(task.Status(), TaskStatus::Pending);

    std::vector<int> seen;
    // The captures live in the lambda object, not in the coroutine frame, so waiter must stay in
    // scope until both of its coroutines have finished.
    auto waiter = [&]() -> Task<void> { seen.push_back(co_await task); };
    auto w1 = waiter();
    auto w2 = waiter();
    clock.Advance();
    // One of the two frames has passed, so the delay still holds.
    EXPECT_TRUE(seen.empty());
    clock.Advance();
    // Both awaiters ran within the frame the task completed in, in the order they waited.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    EXPECT_TRUE(w1.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 2);
}

TEST(TaskTest, CompletedSynchronouslyWithoutFrames) {
    TestClock clock;
    auto t = Value(7);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 7);
    // A default-constructed task counts as already finished and holds a value-initialized result,
    // here 0.
    Task<int> empty;
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    EXPECT_EQ(empty.Result(), 0);
}

TEST(TaskTest, ResultOfPendingTaskIsInvalidOperation) {
    TestClock clock;
    TaskCompletionSource<int> source;
    auto t = source.GetTask();
    EXPECT_THROW((void)t.Result(), InvalidOperationException);
    source.SetResult(3);
    EXPECT_EQ(t.Result(), 3);
    // A source can be completed once: a second SetResult throws, while the Try form reports false
    // and leaves the 3 in place.
    EXPECT_THROW(source.SetResult(4), InvalidOperationException);
    EXPECT_FALSE(source.TrySetCanceled());
}

TEST(TaskTest, OperationCanceledEndsCanceledOtherErrorsFault) {
    TestClock clock;
    auto canceled = ThrowCancel();
    auto faulted = Throw();
    clock.Advance();
    EXPECT_EQ(canceled.Status(), TaskStatus::Canceled);
    EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
    EXPECT_THROW(canceled.Result(), OperationCanceledException);
    EXPECT_THROW(faulted.Result(), InvalidOperationException);

    // TaskCanceledException is an OperationCanceledException too.
    auto viaSubclass = []() -> Task<int> {
        throw TaskCanceledException();
        // Never reached, but the co_return makes this lambda a coroutine. Without it the throw
        // would leave an ordinary function call instead of being stored in the task.
        co_return 1;
    }();
    EXPECT_TRUE(viaSubclass.IsCanceled());
}

TEST(TaskTest, ExceptionsAndCancellationTravelThroughNestedAwaits) {
    TestClock clock;
    auto inner = []() -> Task<int> {
        co_await Tasks::NextFrame();
        throw ArgumentException("bad", "x");
    };
    // When inner fails, the addition is skipped and the exception leaves this coroutine unchanged.
    auto middle = [&]() -> Task<int> { co_return co_await inner() + 1; };
    std::string caught;
    auto outer = Tasks::Create([&]() -> Task<void> {
        try {
            co_await middle();
        } catch (const ArgumentException& e) {
            caught = e.ParamName();
        }
    });
    // One frame is enough for the whole chain: inner throws on resuming, and middle and outer are
    // resumed in the same Advance.
    clock.Advance();
    EXPECT_EQ(caught, "x");
    EXPECT_TRUE(outer.IsCompletedSuccessfully());

    CancellationTokenSource cts;
    auto innerWait = [&]() -> Task<void> { co_await Tasks::Delay(10, cts.Token()); };
    auto chain = Tasks::Create([&]() -> Task<int> {
        co_await innerWait();
        co_return 1;
    });
    // No Advance follows, so the delay, innerWait and chain must all end inside this call.
    cts.Cancel();
    EXPECT_TRUE(chain.IsCanceled());  // cancellation propagates as Canceled, not Faulted
}

TEST(TaskTest, DroppedHandleDetachesTheCoroutine) {
    TestClock clock;
    int steps = 0;
    {
        // The closure is a temporary, yet its captures are read after each suspension. The test
        // therefore depends on Create keeping the closure alive until the body ends. steps is 1
        // after the call, then 2 and 3 after the two frames.
        auto t = Tasks::Create([&]() -> Task<void> {
            ++steps;
            co_await Tasks::NextFrame();
            ++steps;
            co_await Tasks::NextFrame();
            ++steps;
        });
    }
    clock.Advance();
    clock.Advance();
    EXPECT_EQ(steps, 3);

    auto forgotten = Tasks::Create([&]() -> Task<void> {
        co_await Tasks::NextFrame();
        ++steps;
    });
    forgotten.Forget();
    clock.Advance();
    EXPECT_EQ(steps, 4);
}

TEST(TaskTest, UnobservedFaultReachesHandlerButCancellationDoesNot) {
    TestClock clock;
    std::vector<std::string> reported;
    Tasks::SetUnobservedExceptionHandler([&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });

    Throw().Forget();
    ThrowCancel().Forget();
    clock.Advance();
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});

    // Observed failures are not reported.
    {
        auto observed = Throw();
        clock.Advance();
        // Reading the result counts as observing the failure, so dropping the handle afterwards
        // reports nothing.
        EXPECT_THROW(observed.Result(), InvalidOperationException);
    }
    auto awaited = []() -> Task<void> {
        try {
            // Awaiting also observes the failure, even though the catch block discards it.
            co_await Throw();
        } catch (...) {
        }
    }();
    clock.Advance();
    EXPECT_EQ(reported.size(), 1u);

    // A held, never-awaited failure is reported when its last handle goes.
    {
        auto held = Throw();
        clock.Advance();
        EXPECT_EQ(reported.size(), 1u);
    }
    EXPECT_EQ(reported.size(), 2u);
    // The handler refers to the local vector, so it must be removed before that vector is
    // destroyed.
    Tasks::ResetUnobservedExceptionHandler();
}

TEST(TaskTest, DefaultUnobservedHandlerLogs) {
    TestClock clock;
    Testing::LogCapture logs;
    // No handler is installed here, so the report has to come out through the log.
    Throw().Forget();
    clock.Advance();
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST(TaskTest, AbandonedCompletionSourceCancelsItsTask) {
    TestClock clock;
    Task<int> t;
    {
        TaskCompletionSource<int> source;
        t = source.GetTask();
        auto copy = source;  // copies share the promise
    }
    // Both source and copy are gone by now. The promise was dropped without a result, and its task
    // ends canceled rather than pending forever.
    EXPECT_TRUE(t.IsCanceled());
}

TEST(TaskTest, ShutdownAbandonsPendingWaitsWithoutResumingAnyone) {
    // Whatever a test leaves waiting is ended at shutdown: the waiting frames are destroyed (their
    // locals' destructors run) and no code after an await runs once the test's objects are gone.
    struct Guard {
        int* destroyed;
        ~Guard() { ++*destroyed; }
    };
    Task<void> inner, outer;
    int destroyed = 0;
    bool resumed = false;
    {
        TestClock clock;
        // The pointers are passed as parameters because those are copied into the coroutine frame,
        // which does not depend on the lambda object.
        auto wait = [](int* destroyed, bool* resumed) -> Task<void> {
            Guard guard{destroyed};
            try {
                // If shutdown ended this wait by throwing, the catch would swallow the exception
                // and resumed would become true. A false value thus shows that the frame was
                // destroyed, not resumed.
                co_await Tasks::Delay(100);
            } catch (...) {
            }
            *resumed = true;
        };
        inner = wait(&destroyed, &resumed);
        outer = [](Task<void> t, int* destroyed, bool* resumed) -> Task<void> {
            Guard guard{destroyed};
            co_await t;
            *resumed = true;
        }(inner, &destroyed, &resumed);
        // This makes inner a task with two waiters, outer and the combined task, when the clock
        // goes away.
        auto both = Tasks::WhenAll(inner, outer);
        both.Forget();
    }
    // One Guard in each of the two frames gives 2; a smaller number would mean a leaked frame.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(inner.IsCanceled());
    EXPECT_TRUE(outer.IsCanceled());
}

TEST(TaskTest, OnCompletedRunsNowOrLater) {
    TestClock clock;
    TaskCompletionSource<void> source;
    int calls = 0;
    // On a pending task the callback is kept and runs inside SetResult; on a finished one, as
    // below, it runs before OnCompleted returns.
    source.GetTask().OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    source.SetResult();
    EXPECT_EQ(calls, 1);
    source.GetTask().OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST(TaskTest, MoveOnlyResults) {
    TestClock clock;
    auto t = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(5); }();
    // A unique_ptr cannot be copied, so Result has to move the value out of the task.
    auto value = t.Result();
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 5);
}

TEST(TaskTest, PendingCompletionSourceIsAbandonedAtShutdown) {
    TaskCompletionSource<int> source;
    bool resumed = false;
    Task<int> t;
    {
        TestClock clock;
        // The promise under test is created while the clock exists, but the variable outlives the
        // clock so that a late result can be tried below.
        source = TaskCompletionSource<int>();
        t = [](Task<int> inner, bool* resumed) -> Task<int> {
            int v = co_await inner;
            *resumed = true;
            co_return v;
        }(source.GetTask(), &resumed);
    }
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(source.TrySetResult(1));  // a reply arriving afterwards is ignored
}

namespace {

// RunAsync touches a member after each await and takes no owning pointer to its object, so the
// object's lifetime must be secured outside the method's own code.
class Counter : public Engine::Object {
public:
    int steps = 0;
    Task<void> RunAsync() {
        co_await Tasks::NextFrame();
        ++steps;  // the object's memory is still there, even though the owner let go
        co_await Tasks::NextFrame();
        ++steps;
    }
};

}  // namespace

TEST(TaskTest, MemberCoroutineKeepsItsObjectsMemory) {
    TestClock clock;
    std::weak_ptr<Counter> watch;
    {
        auto counter = std::make_shared<Counter>();
        watch = counter;
        counter->RunAsync().Forget();
    }
    // The only shared_ptr in the test is gone, so the suspended coroutine must be what holds the
    // object.
    EXPECT_FALSE(watch.expired());
    clock.Advance();
    EXPECT_EQ(watch.lock()->steps, 1);
    clock.Advance();
    EXPECT_TRUE(watch.expired());  // released when the coroutine ended
}
