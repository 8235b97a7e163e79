/*
 * Checks the two conversions between tasks and streams: ToObservable turns a task into a stream,
 * ToTask a stream into a task. In the first direction a Recorder subscribes and a
 * TaskCompletionSource then ends the task; in the other a Subject is pushed by hand once ToTask
 * has subscribed to it. Apart from the frame loop test no frames are advanced, so an outcome must
 * arrive inside the call that causes it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/rx/Rx.h"
#include "engine/tasks/Tasks.h"
#include "tests/engine/rx/Recorder.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

namespace {

// Result() rethrows the failure, so the type is matched by catching it; a class derived from E
// also counts. A task that returned a value and one that threw something else both give false.
template <class E>
bool TaskFailedWith(const Task<int>& task) {
    try {
        (void)task.Result();
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

TEST(ToObservableTest, ATaskGivesItsValueThenCompletes) {
    TestClock clock;
    Recorder<int> done;
    done.SubscribeTo(ToObservable(Tasks::FromResult(3)));
    EXPECT_EQ(done.values, std::vector<int>{3});
    EXPECT_TRUE(done.Completed());

    TaskCompletionSource<int> pending;
    Recorder<int> later;
    later.SubscribeTo(ToObservable(pending.GetTask()));
    EXPECT_FALSE(later.Ended());
    pending.SetResult(8);
    EXPECT_EQ(later.values, std::vector<int>{8});
    EXPECT_TRUE(later.Completed());

    // A void task has no value to pass on, so the stream carries one Unit and then completes.
    TaskCompletionSource<void> plain;
    Recorder<Unit> unit;
    unit.SubscribeTo(ToObservable(plain.GetTask()));
    plain.SetResult();
    EXPECT_EQ(unit.values.size(), 1u);
    EXPECT_TRUE(unit.Completed());
}

TEST(ToObservableTest, FaultedAndCancelledTasksEndWithAnError) {
    TestClock clock;
    TaskCompletionSource<int> faulted, cancelled;
    Recorder<int> fault, cancel;
    fault.SubscribeTo(ToObservable(faulted.GetTask()));
    cancel.SubscribeTo(ToObservable(cancelled.GetTask()));
    faulted.SetException(std::make_exception_ptr(InvalidOperationException("task broke")));
    // A stream has no cancelled end, so the cancel has to come through as an
    // OperationCanceledException error.
    cancelled.SetCanceled();
    EXPECT_EQ(fault.ErrorMessage(), "task broke");
    EXPECT_TRUE(cancel.FailedWith<OperationCanceledException>());
    EXPECT_TRUE(fault.values.empty() && cancel.values.empty());
}

TEST(ToObservableTest, DisposingBeforeTheTaskEndsHearsNothing) {
    TestClock clock;
    TaskCompletionSource<int> pending;
    Recorder<int> out;
    auto subscription = out.SubscribeTo(ToObservable(pending.GetTask()));
    subscription.Dispose();
    pending.SetResult(1);
    EXPECT_FALSE(out.Ended());
    EXPECT_TRUE(out.values.empty());
}

TEST(ToTaskTest, FirstOrLastValue) {
    struct Case {
        bool useFirstValue;
        std::vector<int> published;
        bool complete;
        TaskStatus status;
        int result;
    } cases[] = {
        {false, {1, 2, 3}, true, TaskStatus::Succeeded, 3},
        {false, {1, 2, 3}, false, TaskStatus::Pending, 0},
        {true, {1, 2, 3}, false, TaskStatus::Succeeded, 1},
        {true, {}, true, TaskStatus::Faulted, 0},
        {false, {}, true, TaskStatus::Faulted, 0},
    };
    // With 1, 2, 3 the last-value mode gives 3, but only after OnCompleted, since until then
    // another value could replace it. First-value mode gives 1 with no completion at all. An empty
    // stream faults in both modes.
    for (const auto& c : cases) {
        TestClock clock;
        Subject<int> source;
        auto task = source.ToTask({}, c.useFirstValue);
        for (int v : c.published) source.OnNext(v);
        if (c.useFirstValue && !c.published.empty()) {
            EXPECT_FALSE(source.HasObservers());  // left at the first value
        }
        if (c.complete) source.OnCompleted();
        EXPECT_EQ(task.Status(), c.status) << "first " << c.useFirstValue << " values " << c.published.size();
        if (c.status == TaskStatus::Succeeded) {
            EXPECT_EQ(task.Result(), c.result);
        }
        if (c.status == TaskStatus::Faulted) {
            EXPECT_TRUE(TaskFailedWith<InvalidOperationException>(task));
            EXPECT_EQ(ExceptionMessage(task.Exception()), "Sequence contains no elements.");
        }
    }
}

TEST(ToTaskTest, AnErrorFaultsTheTask) {
    TestClock clock;
    Subject<int> source;
    auto task = source.ToTask();
    // In last-value mode this 1 is only a candidate, and the error discards it.
    source.OnNext(1);
    source.OnError(InvalidOperationException("stream broke"));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(ExceptionMessage(task.Exception()), "stream broke");
}

TEST(ToTaskTest, CancellingTheTokenCancelsAndLeavesTheStream) {
    TestClock clock;
    Subject<int> source;
    CancellationTokenSource cancel;
    auto task = source.ToTask(cancel.Token());
    source.OnNext(1);
    EXPECT_TRUE(source.HasObservers());
    cancel.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(source.HasObservers());
    EXPECT_TRUE(TaskFailedWith<OperationCanceledException>(task));
    // Without the cancel this would make the task succeed with 1; a cancelled task must keep its
    // state.
    source.OnCompleted();
    EXPECT_TRUE(task.IsCanceled());

    auto already = source.ToTask(cancel.Token());  // a cancelled token never subscribes
    EXPECT_TRUE(already.IsCanceled());
}

TEST(ToTaskTest, ATokenCancelledAfterTheEndChangesNothing) {
    TestClock clock;
    CancellationTokenSource cancel;
    auto task = Return(5).ToTask(cancel.Token());
    EXPECT_EQ(task.Result(), 5);
    cancel.Cancel();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(ToTaskTest, AwaitedOnTheFrameLoop) {
    TestClock clock;
    std::vector<std::int64_t> got;
    int frame = -1;
    auto waiter = Tasks::Create([&]() -> Task<void> {
        got.push_back(co_await Timer(0.3).ToTask());
        // The interval starts at frame 3 and ticks 0, 1, 2 in frames 4, 5, 6; Skip(2) drops the 0
        // and the 1. It never completes, so without useFirstValue the await would not return.
        got.push_back(co_await Interval(0.1).Skip(2).ToTask({}, true));
        frame = Time::frameCount();
    });
    clock.AdvanceFrames(10, 0.1);
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(got, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(frame, 6);  // 3 frames for the timer, then the third tick of the interval
}

TEST(ToTaskTest, AStreamDroppedWithoutEndingCancelsTheTask) {
    TestClock clock;
    // Declared outside the block so that it outlives the subject, whose destruction without
    // OnCompleted or OnError is the event under test. The 1 is not taken as a result.
    Task<int> task;
    {
        Subject<int> source;
        task = source.ToTask();
        source.OnNext(1);
    }
    EXPECT_TRUE(task.IsCanceled());
}
