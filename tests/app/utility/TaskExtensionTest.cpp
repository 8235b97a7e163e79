/*
 * Checks a wrapper that ends normally with a default value when the wrapped task was cancelled or
 * hit a disposed object, and passes results and other errors through. The first tests cover
 * pending, finished and cancelled tasks one by one. The parameterised test then runs a list of
 * errors through both the typed and the void form, with a flag for each saying whether it is
 * swallowed.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <ostream>
#include <string>

#include "app/utility/TaskExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {
namespace {

using Engine::Task;
using Engine::TaskStatus;

class TaskExtensionTest : public testing::Test {
protected:
    Engine::TestClock clock;
};

TEST_F(TaskExtensionTest, PassesTheResultThrough) {
    Engine::TaskCompletionSource<int> source;
    auto task = TaskExtension::IgnoreOperationCanceledAsync(source.GetTask());
    // The wrapper must stay pending as long as its source does; the default is only for a task
    // that has ended.
    EXPECT_FALSE(task.IsCompleted());
    source.SetResult(42);
    EXPECT_EQ(task.Result(), 42);

    auto plain = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::CompletedTask());
    EXPECT_TRUE(plain.IsCompletedSuccessfully());
}

TEST_F(TaskExtensionTest, ACancelledTaskEndsQuietlyWithTheDefault) {
    auto flag = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::FromCanceled<bool>());
    EXPECT_TRUE(flag.IsCompletedSuccessfully());
    EXPECT_FALSE(flag.Result());

    auto text = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::FromCanceled<std::string>());
    EXPECT_EQ(text.Result(), "");

    // A delay cancelled while awaited.
    Engine::CancellationTokenSource cts;
    auto waiting = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::Delay(5, cts.Token()));
    EXPECT_FALSE(waiting.IsCompleted());
    // No clock step follows, so the wrapper has to end within the cancellation and not when the
    // delay would have run out.
    cts.Cancel();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

// Which errors count as a cancelled or abandoned load, and which are failures that must surface.
struct ErrorCase {
    const char* name;
    // A pointer to one stored exception lets both forms receive the same object and lets the test
    // compare identity afterwards.
    std::exception_ptr error;
    bool swallowed;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failure would print the raw
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class TaskExtensionErrorTest : public testing::TestWithParam<ErrorCase> {
protected:
    Engine::TestClock clock;
};

TEST_P(TaskExtensionErrorTest, SwallowsOnlyCancellationAndDisposal) {
    const ErrorCase& c = GetParam();

    auto typed = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::FromException<int>(c.error));
    auto plain = TaskExtension::IgnoreOperationCanceledAsync(Engine::Tasks::FromException<void>(c.error));
    if (c.swallowed) {
        EXPECT_TRUE(typed.IsCompletedSuccessfully());
        // The default is a value-initialised result, 0 for int, just as the cancelled bool gives
        // false and the string is empty.
        EXPECT_EQ(typed.Result(), 0);
        EXPECT_TRUE(plain.IsCompletedSuccessfully());
        return;
    }
    // Assertions, since the exceptions compared below are only meaningful on faulted tasks.
    ASSERT_EQ(typed.Status(), TaskStatus::Faulted);
    ASSERT_EQ(plain.Status(), TaskStatus::Faulted);
    // The same error object, not a copy or a wrapper.
    EXPECT_EQ(typed.Exception(), c.error);
    EXPECT_EQ(plain.Exception(), c.error);
}

// Derived from the disposal error to show that subclasses are swallowed too, not just the exact
// type.
class DisposedStream : public Engine::ObjectDisposedException {
public:
    DisposedStream() : Engine::ObjectDisposedException("CipherStream") {}
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores. The std::runtime_error row covers an error from outside the engine's own
// exception types.
INSTANTIATE_TEST_SUITE_P(
    Errors, TaskExtensionErrorTest,
    testing::Values(
        ErrorCase{"OperationCanceled", std::make_exception_ptr(Engine::OperationCanceledException()), true},
        ErrorCase{"TaskCanceled", std::make_exception_ptr(Engine::TaskCanceledException()), true},
        ErrorCase{"ObjectDisposed", std::make_exception_ptr(Engine::ObjectDisposedException("Texture")), true},
        ErrorCase{"ObjectDisposedSubclass", std::make_exception_ptr(DisposedStream()), true},
        ErrorCase{"InvalidOperation", std::make_exception_ptr(Engine::InvalidOperationException("no asset")), false},
        ErrorCase{"Argument", std::make_exception_ptr(Engine::ArgumentException("bad", "name")), false},
        ErrorCase{"NullReference", std::make_exception_ptr(Engine::NullReferenceException()), false},
        ErrorCase{"IO", std::make_exception_ptr(Engine::IOException("disk")), false},
        ErrorCase{"Standard", std::make_exception_ptr(std::runtime_error("plain")), false}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tamsine
