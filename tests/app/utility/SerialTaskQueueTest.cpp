/*
 * Exercises a queue that runs its jobs strictly one after another, whether a job throws, returns a
 * task of its own or enqueues more work. Most tests line jobs up behind one that waits on a Gate,
 * so what is pending is known, then open the gate and look at the returned tasks or at the
 * Journal. A gate has to be opened before waiting on a task behind it, or the wait lasts until the
 * gate's own time limit. Jobs capture test locals and fixture members by reference, so a test has
 * to wait for its last job before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/utility/SerialTaskQueue.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/PoolTask.h"
#include "engine/tasks/ThreadPool.h"

namespace Tamsine {
namespace {

using Engine::PoolTask;

// A barrier the test opens by hand; jobs wait on it with a bound, so a broken test fails instead
// of hanging.
class Gate {
public:
    // Call once per gate: a second set_value on the same promise throws std::future_error.
    void Open() { promise_.set_value(); }
    // Gives false when ten seconds pass unopened. The jobs here ignore that and carry on, so a
    // gate left shut shows up as a delay and an early finish, not as an error.
    bool Wait() const { return opened_.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
    std::promise<void> promise_;
    // Has to stay below promise_, since members are initialised in declaration order and this one
    // takes its future from the promise.
    std::shared_future<void> opened_ = promise_.get_future().share();
};

// What the jobs did, in the order they did it, from any thread.
class Journal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() const {
        // Copies under the lock, so a test can compare a stable snapshot while jobs may still be
        // adding entries.
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

class SerialTaskQueueTest : public testing::Test {
protected:
    Engine::TestClock clock;
    SerialTaskQueue queue;
    // Destroyed before the queue, being declared after it; a job still running at that point would
    // write to a dead journal.
    Journal journal;
};

TEST_F(SerialTaskQueueTest, JobsRunOneAfterAnotherBehindASlowFirstJob) {
    Gate slow;
    auto first = queue.Enqueue([&] {
        journal.Add("1 begin");
        slow.Wait();
        journal.Add("1 end");
    });
    auto second = queue.Enqueue([&] {
        journal.Add("2 begin");
        journal.Add("2 end");
        return 2;
    });
    auto third = queue.Enqueue([&] { journal.Add("3 begin"); });
    // The gate is still shut, so job 1 cannot have ended and these checks do not depend on how
    // fast the pool is.
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());

    slow.Open();
    // The third job starts only after the other two have ended, so this one wait also settles
    // their entries, status and result.
    third.Wait();
    EXPECT_EQ(journal.Entries(),
              (std::vector<std::string>{"1 begin", "1 end", "2 begin", "2 end", "3 begin"}));
    EXPECT_EQ(first.Status(), Engine::TaskStatus::Succeeded);
    EXPECT_EQ(second.Result(), 2);
}

TEST_F(SerialTaskQueueTest, AFailingJobFaultsOnlyItsOwnTask) {
    Gate hold;
    auto blocker = queue.Enqueue([&] { hold.Wait(); });
    auto throwing = queue.Enqueue([]() -> int { throw Engine::ArgumentException("bad job", "job"); });
    // This job does not throw; it returns a task that has already failed. The outer task takes
    // over that error, and its result type is the inner std::string.
    auto failedInner = queue.Enqueue(
        [] { return Engine::PoolTasks::FromException<std::string>(std::make_exception_ptr(Engine::IOException("gone"))); });
    auto after = queue.Enqueue([] { return std::string("ran"); });
    hold.Open();

    // Result() waits for the job and rethrows its exception under its own type, so the status read
    // next is final.
    EXPECT_THROW(throwing.Result(), Engine::ArgumentException);
    EXPECT_EQ(throwing.Status(), Engine::TaskStatus::Faulted);
    EXPECT_THROW(failedInner.Result(), Engine::IOException);
    EXPECT_EQ(after.Result(), "ran");
}

TEST_F(SerialTaskQueueTest, AnAsynchronousJobHoldsTheQueueUntilItsTaskEnds) {
    Engine::PoolTaskCompletionSource<int> inner;
    auto outer = queue.Enqueue([&] {
        journal.Add("1 begin");
        // Enqueue unwraps a returned task: outer yields the int 41 and ends when inner does, not
        // when this lambda returns.
        return inner.GetTask();
    });
    auto next = queue.Enqueue([&] { journal.Add("2 begin"); });

    // The job itself has returned, but its task is still running.
    Engine::ThreadPool::WaitIdle();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"1 begin"}));
    EXPECT_FALSE(outer.IsCompleted());
    EXPECT_FALSE(next.IsCompleted());

    inner.TrySetResult(41);
    // The next job continues on the thread that ended the inner task: this one, within the call.
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_EQ(outer.Result(), 41);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"1 begin", "2 begin"}));
}

TEST_F(SerialTaskQueueTest, AJobBehindAnEndedOneRunsInlineOnTheEnqueuingThread) {
    // The handle stays in scope past the second Enqueue, and that matters: the second job runs
    // inline because the ended task is still held. The next test drops the handle and gets a pool
    // thread instead.
    auto first = queue.Enqueue([] { return std::this_thread::get_id(); });
    EXPECT_NE(first.Result(), std::this_thread::get_id());  // the first job goes to the pool

    std::thread::id ranOn;
    auto second = queue.Enqueue([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SerialTaskQueueTest, AnEndedJobIsNotKeptForTheQueuesSake) {
    {
        auto first = queue.Enqueue([] {});
        first.Wait();
    }
    // Wait() can return while the pool thread is still finishing up after the job, so the pool is
    // left to go idle before the next Enqueue.
    Engine::ThreadPool::WaitIdle();
    // Nobody holds the first task any more: the next job starts on the pool like a first one.
    auto second = queue.Enqueue([] { return std::this_thread::get_id(); });
    EXPECT_NE(second.Result(), std::this_thread::get_id());
}

TEST_F(SerialTaskQueueTest, AJobMayEnqueueIntoItsOwnQueue) {
    // Written by the outer job on a pool thread and read here only after outer.Wait(), so the two
    // never race. Waiting for it inside the outer job would deadlock, because it cannot start
    // until that job ends.
    Engine::PoolTask<void> nested;
    auto outer = queue.Enqueue([&] {
        journal.Add("outer begin");
        nested = queue.Enqueue([&] { journal.Add("nested"); });
        journal.Add("outer end");
    });
    outer.Wait();
    nested.Wait();
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"outer begin", "outer end", "nested"}));
}

TEST_F(SerialTaskQueueTest, ManyJobsQueuedBehindOneRunInOrder) {
    Gate hold;
    auto blocker = queue.Enqueue([&] { hold.Wait(); });
    constexpr int count = 2000;
    std::vector<int> order;  // only ever touched by one job at a time
    PoolTask<void> last;
    // i is captured by value because the loop moves on long before the job runs. Only the last
    // handle is kept; the overwritten ones belong to jobs that must still run.
    for (int i = 0; i < count; ++i) last = queue.Enqueue([&order, i] { order.push_back(i); });
    hold.Open();
    last.Wait();
    // An assertion, not an expectation, because the loop below indexes up to count and would read
    // past the end of a shorter vector.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(SerialTaskQueueTest, EnqueueFromSeveralThreadsFormsOneChain) {
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::atomic<int> running = 0;
    std::atomic<int> overlaps = 0;
    std::atomic<int> ran = 0;
    std::vector<std::thread> workers;
    // Sized up front so the threads need no lock: thread t writes only slots t * 200 to t * 200 +
    // 199, for example 400 to 599 for t = 2, and the vector never reallocates.
    std::vector<PoolTask<void>> tasks(threads * perThread);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                tasks[t * perThread + i] = queue.Enqueue([&] {
                    // A job that starts while another is between its increment and decrement sees
                    // 2 or more here and records an overlap.
                    if (++running != 1) ++overlaps;
                    ++ran;
                    --running;
                });
        });
    }
    // The workers fill the task slots, so they must be joined before the slots are read.
    for (auto& worker : workers) worker.join();
    for (auto& task : tasks) task.Wait();
    EXPECT_EQ(ran, threads * perThread);
    EXPECT_EQ(overlaps, 0);
}

TEST(SerialTaskQueueDefaultTest, IsOneSharedQueue) {
    Engine::TestClock clock;
    EXPECT_EQ(&SerialTaskQueue::Default(), &SerialTaskQueue::Default());
    EXPECT_EQ(SerialTaskQueue::Default().Enqueue([] { return 3; }).Result(), 3);
}

}  // namespace
}  // namespace Tamsine
