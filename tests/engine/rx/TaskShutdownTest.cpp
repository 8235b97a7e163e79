#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TaskBridge.h"
#include "engine/tasks/Tasks.h"

using namespace Engine;

namespace {

// Longer than the small-string buffer: reading it after its frame is gone reads freed memory.
const std::string kLongText = "a text that lives in the holder's coroutine frame";

// A detached coroutine that resumes only if somebody ends `task`, and then reads `text`, which
// lives in another coroutine's frame.
Task<void> ReadAfter(Task<int> task, const std::string& text, int* resumed) {
    try {
        co_await task;
    } catch (...) {
    }
    ++*resumed;
    if (text != kLongText) std::abort();
}

enum class HolderWaitsOn { FrameWait, EarlierSource, LaterSource };

// What the reader waits on: a pending source's task, or a stream's ToTask.
Task<int> ShutdownHeldTask(TaskCompletionSource<int>& source) { return source.GetTask(); }
Task<int> ShutdownHeldTask(Rx::Subject<int>& subject) { return subject.ToTask(); }

// Holds the last copy of a pending source (or the subject) that a reader waits on, and waits
// itself on something else. Its locals go in reverse order: the text first, then the held one.
template <class Held>
Task<void> Holder(HolderWaitsOn waitsOn, std::optional<TaskCompletionSource<int>>& other, int* resumed) {
    if (waitsOn == HolderWaitsOn::EarlierSource) other.emplace();
    Held held;
    const std::string text = kLongText;
    ReadAfter(ShutdownHeldTask(held), text, resumed).Forget();
    if (waitsOn == HolderWaitsOn::LaterSource) other.emplace();
    if (waitsOn == HolderWaitsOn::FrameWait)
        co_await Tasks::Delay(100);
    else
        co_await other->GetTask();
    ++*resumed;
}

struct ShutdownCase {
    const char* name;
    HolderWaitsOn waitsOn;
    bool throughSubject;
};

const ShutdownCase kShutdownCases[] = {
    {"holder waits on a frame wait", HolderWaitsOn::FrameWait, false},
    {"holder waits on a source made before the held one", HolderWaitsOn::EarlierSource, false},
    {"holder waits on a source made after the held one", HolderWaitsOn::LaterSource, false},
    {"subject in the frame, holder waits on a frame wait", HolderWaitsOn::FrameWait, true},
    {"subject in the frame, holder waits on an earlier source", HolderWaitsOn::EarlierSource, true},
    {"subject in the frame, holder waits on a later source", HolderWaitsOn::LaterSource, true},
};

// Runs one case to the end of an engine session; returns how many coroutines resumed.
int RunToShutdown(const ShutdownCase& c) {
    int resumed = 0;
    std::optional<TaskCompletionSource<int>> other;
    Task<void> holder;
    {
        TestClock clock;
        holder = c.throughSubject ? Holder<Rx::Subject<int>>(c.waitsOn, other, &resumed)
                                   : Holder<TaskCompletionSource<int>>(c.waitsOn, other, &resumed);
        clock.Advance();
    }
    EXPECT_TRUE(holder.IsCanceled()) << c.name;
    return resumed;
}

}  // namespace

TEST(ShutdownTest, DestroyedFramesResumeNobodyWhateverWasRegisteredFirst) {
    for (const auto& c : kShutdownCases) EXPECT_EQ(RunToShutdown(c), 0) << c.name;
}

// Which engine system registered its shutdown hook first used to decide the order; it is fixed
// when a process first uses a frame wait or a completion source, so each order runs in a fresh one.
TEST(ShutdownDeathTest, NothingResumesWhicheverKindOfWaitTheProcessUsedFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool frameWaitFirst : {true, false}) {
        EXPECT_EXIT(
            {
                {
                    TestClock clock;
                    if (frameWaitFirst) {
                        Tasks::Delay(1).Forget();
                        TaskCompletionSource<int>().GetTask().Forget();
                    } else {
                        TaskCompletionSource<int>().GetTask().Forget();
                        Tasks::Delay(1).Forget();
                    }
                }
                int resumed = 0;
                for (const auto& c : kShutdownCases) resumed += RunToShutdown(c);
                std::exit(resumed == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << (frameWaitFirst ? "frame waits first" : "completion sources first");
    }
}
