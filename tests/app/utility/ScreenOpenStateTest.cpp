/*
 * Checks the life of an open state: opening, ending by a close, another open or a dispose, and
 * what callbacks may do meanwhile. An ending runs the owner's hook, releases the scope, fires the
 * closed stream and then runs the close action if it is wanted. Because callbacks may reopen the
 * state or destroy its owner, the returned bool tells the caller whether it may carry on. Most
 * tests record the steps in a log and compare the whole sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/utility/screen/ScreenOpenState.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {
namespace {

// A presenter as the feature presenters are: its own field, reset when the state ends, and the
// open state as a member. The log gets each step in the order it happens.
struct Owner {
    explicit Owner(std::vector<std::string>& log) : log(log) {}
    // Disposing in the destructor body runs the end hook while title still exists. The log belongs
    // to the test and must outlive the owner.
    ~Owner() { state.Dispose(); }
    std::vector<std::string>& log;
    std::string title;
    // The hook captures this, so an Owner must stay at one address for as long as its state lives.
    ScreenOpenState state{[this] {
        log.push_back("ended:" + title);
        title.clear();
    }};

    bool Open(std::string next, std::function<void()> onClose = {}, ScreenOpenState::GetDisposable scope = {}) {
        // False can mean that the owner was destroyed during the call, so nothing of it may be
        // touched on this path. It can also mean that a reopen stands, whose title must not be
        // overwritten.
        if (!state.Open(std::move(scope), std::move(onClose))) return false;
        // The title is set only after the state has opened, because ending the previous one logs
        // and clears the old title.
        title = std::move(next);
        return true;
    }
};


// Returns a factory, so "scope" is logged when the state takes the scope and not when this is
// called. The log is held by reference, the release callback by copy.
ScreenOpenState::GetDisposable ScopeLogging(std::vector<std::string>& log, std::function<void()> onRelease = {}) {
    return [&log, onRelease] {
        log.push_back("scope");
        return Engine::Disposable::Create([&log, onRelease] {
            log.push_back("released");
            // Calling an empty std::function would throw, so the default is skipped.
            if (onRelease) onRelease();
        });
    };
}

TEST(ScreenOpenStateTest, EndingReleasesTheScopeThenFiresTheStreamThenRunsTheCloseAction) {
    std::vector<std::string> log;
    Owner owner(log);
    auto subscription = owner.state.ClosedObservable().Subscribe(
        [&](Engine::Rx::Unit) { log.push_back("closed:" + owner.title); }, [&] { log.push_back("completed"); });
    ASSERT_TRUE(owner.Open("A", [&] { log.push_back("onClose"); }, ScopeLogging(log)));
    EXPECT_TRUE(owner.state.IsOpen());
    EXPECT_TRUE(owner.state.Close());
    // Closing when nothing is open still returns true and adds nothing to the log.
    EXPECT_TRUE(owner.state.Close());
    EXPECT_FALSE(owner.state.IsOpen());
    // "closed:" has no title because the owner's hook has cleared it before the stream fires.
    EXPECT_EQ(log, (std::vector<std::string>{"scope", "ended:A", "released", "closed:", "onClose"}));
    subscription.Dispose();
}

TEST(ScreenOpenStateTest, OpeningAnotherEndsTheOneBeforeWithOrWithoutItsCloseAction) {
    for (const bool runCloseBefore : {true, false}) {
        SCOPED_TRACE(runCloseBefore ? "close action runs" : "quiet");
        std::vector<std::string> log;
        Owner owner(log);
        int closed = 0;
        auto subscription = owner.state.ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; });
        ASSERT_TRUE(owner.Open("A", [&] { log.push_back("onClose A"); }, ScopeLogging(log)));
        // This opens the state directly and not through the owner, so no title is set. That is why
        // the log later ends with a bare "ended:".
        ASSERT_TRUE(owner.state.Open({}, [&] { log.push_back("onClose B"); }, runCloseBefore));
        std::vector<std::string> expected{"scope", "ended:A", "released"};
        if (runCloseBefore) expected.push_back("onClose A");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(closed, 1);
        // Only B's close action is left out; the hook and the stream still run, taking the count
        // to 2.
        owner.state.CloseQuietly();
        EXPECT_EQ(closed, 2);
        EXPECT_EQ(log.back(), "ended:");
        subscription.Dispose();
    }
}

TEST(ScreenOpenStateTest, DisposeEndsTheOpenStateCompletesTheStreamOnceAndRefusesLaterOpens) {
    for (const bool runOnClose : {false, true}) {
        std::vector<std::string> log;
        Owner owner(log);
        auto subscription = owner.state.ClosedObservable().Subscribe([&](Engine::Rx::Unit) { log.push_back("closed"); },
                                                                     [&] { log.push_back("completed"); });
        ASSERT_TRUE(owner.Open("A", [&] { log.push_back("onClose"); }));
        EXPECT_TRUE(owner.state.Dispose(runOnClose));
        // A repeated dispose returns true and logs nothing more, which the owner's destructor
        // relies on when it disposes again.
        EXPECT_TRUE(owner.state.Dispose(runOnClose));
        EXPECT_TRUE(owner.state.IsDisposed());
        // The refused open must not call the factory; "scope" would otherwise appear in the log.
        EXPECT_FALSE(owner.Open("B", [&] { log.push_back("late onClose"); }, ScopeLogging(log)));
        EXPECT_FALSE(owner.state.IsOpen());
        EXPECT_EQ(owner.title, "");
        std::vector<std::string> expected{"ended:A", "closed"};
        if (runOnClose) expected.push_back("onClose");
        expected.push_back("completed");
        EXPECT_EQ(log, expected);
        subscription.Dispose();
    }
}

// Opening B ends A, and A's close action opens "from close" before B has taken effect. The inner
// open stands and B's call returns false.
TEST(ScreenOpenStateTest, AReopenFromTheCloseActionStandsOverTheOpenThatEndedIt) {
    std::vector<std::string> log;
    Owner owner(log);
    ASSERT_TRUE(owner.Open("A", [&] { owner.Open("from close"); }));
    EXPECT_FALSE(owner.Open("B", [&] { log.push_back("onClose B"); }, ScopeLogging(log)));
    EXPECT_TRUE(owner.state.IsOpen());
    EXPECT_EQ(owner.title, "from close");
    // B's scope was never taken and its close action never runs.
    owner.state.Close();
    EXPECT_EQ(log, (std::vector<std::string>{"ended:A", "ended:from close"}));

    ASSERT_TRUE(owner.Open("C", [&] { owner.Open("again"); }));
    // Close returns true although the state is open again, so its result does not mean that the
    // state is closed; IsOpen answers that.
    EXPECT_TRUE(owner.state.Close());
    EXPECT_TRUE(owner.state.IsOpen());
    EXPECT_EQ(owner.title, "again");
}

TEST(ScreenOpenStateTest, AReopenFromTheStreamStandsAndTheEndedStatesCloseActionStillRuns) {
    std::vector<std::string> log;
    Owner owner(log);
    bool reopened = false;
    auto subscription = owner.state.ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        // The flag limits the reopening to the first event. Without it the second Close would open
        // the state once more.
        if (!std::exchange(reopened, true)) owner.Open("from stream", [&] { log.push_back("onClose stream"); });
    });
    ASSERT_TRUE(owner.Open("A", [&] { log.push_back("onClose A"); }));
    owner.state.Close();
    EXPECT_TRUE(owner.state.IsOpen());
    EXPECT_EQ(owner.title, "from stream");
    owner.state.Close();
    // "onClose A" is logged while "from stream" is already open: the ending keeps A's own action
    // and does not pick up the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"ended:A", "onClose A", "ended:from stream", "onClose stream"}));
    subscription.Dispose();
}

// Where the owner goes away: the scope's release, the stream, the close action; by a close, an
// open over it, and a dispose. ASan sees any touch of the owner after it is gone. The owner
// disposes its state when destroyed, as the presenters do.
TEST(ScreenOpenStateTest, TheOwnerDestroyedInAnyCallbackOfAnyEndingLeavesNothingTouchingIt) {
    enum class Where { Scope, Stream, CloseAction };
    enum class How { Close, OpenOver, Dispose };
    for (const Where where : {Where::Scope, Where::Stream, Where::CloseAction}) {
        for (const How how : {How::Close, How::OpenOver, How::Dispose}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(where)) + "/" + std::to_string(static_cast<int>(how)));
            std::vector<std::string> log;
            auto owner = std::make_unique<Owner>(log);
            // The log, the seen list and the subscription are locals outside the owner, so the
            // callbacks can go on using them after this reset.
            auto destroy = [&] { owner.reset(); };
            std::vector<std::string> seen;
            auto subscription = owner->state.ClosedObservable().Subscribe(
                [&](Engine::Rx::Unit) {
                    seen.push_back("closed");
                    if (where == Where::Stream) destroy();
                },
                [&] { seen.push_back("completed"); });
            ASSERT_TRUE(owner->Open("A",
                                    [&] {
                                        seen.push_back("onClose");
                                        if (where == Where::CloseAction) destroy();
                                    },
                                    ScopeLogging(log, [&] { if (where == Where::Scope) destroy(); })));
            bool stands = true;
            if (how == How::Close)
                stands = owner->state.Close();
            else if (how == How::OpenOver)
                stands = owner->Open("B");
            else
                stands = owner->state.Dispose(true);
            EXPECT_FALSE(stands);
            EXPECT_EQ(owner, nullptr);
            // The ending ran to its end on what it held, and the stream completed after it.
            EXPECT_EQ(seen, (std::vector<std::string>{"closed", "onClose", "completed"}));
            subscription.Dispose();
        }
    }
}

TEST(ScreenOpenStateTest, AScopeFactoryThatOpensOrThrowsLeavesTheStateAsItSaysAndNoScopeHeld) {
    std::vector<std::string> log;
    Owner owner(log);
    auto factory = ScopeLogging(log);
    // The factory's inner open wins, so the scope it then returns belongs to no open state and is
    // released at once.
    EXPECT_FALSE(owner.state.Open([&] {
        owner.Open("from factory");
        return factory();
    }));
    EXPECT_TRUE(owner.state.IsOpen());
    EXPECT_EQ(owner.title, "from factory");
    EXPECT_EQ(log, (std::vector<std::string>{"scope", "released"}));

    owner.state.Close();
    // The return type is spelled out because a lambda that only throws would deduce void. The
    // exception passes through Open and leaves the state closed.
    EXPECT_THROW(owner.state.Open([]() -> Engine::Disposable { throw std::runtime_error("no scope"); }),
                 std::runtime_error);
    EXPECT_FALSE(owner.state.IsOpen());
}

// Unlike Dispose, plain destruction skips the hook, the stream and the close action. An owner that
// needs those must dispose first, as Owner does.
TEST(ScreenOpenStateTest, DestroyingTheStateReleasesItsScopeAndRunsNothingElse) {
    std::vector<std::string> log;
    int closed = 0;
    bool completed = false;
    // Declared outside the block so that it outlives the state and is disposed after the state has
    // gone.
    Engine::Disposable subscription;
    {
        auto state = std::make_unique<ScreenOpenState>([&] { log.push_back("ended"); });
        subscription =
            state->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; }, [&] { completed = true; });
        ASSERT_TRUE(state->Open(ScopeLogging(log), [&] { log.push_back("onClose"); }));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"scope", "released"}));
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(completed);
    subscription.Dispose();
}

}  // namespace
}  // namespace Tamsine
