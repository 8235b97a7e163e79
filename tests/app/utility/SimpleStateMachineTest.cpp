/*
 * Drives a state machine with states that write each call to one shared log, so a single
 * comparison checks both which calls were made and their order. ChangeState switches at once,
 * while Update runs once per frame of the test clock. The current mode can also be read and
 * observed through stateRp. States are registered before the change that selects them, because a
 * change to a mode with no state is ignored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/utility/SimpleStateMachine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

namespace Tamsine::SimpleStateMachine {
namespace {

enum class Mode : int { None = 0, Select = 1, Delete = 2 };

using Log = std::vector<std::string>;

class RecordingState final : public IState {
public:
    RecordingState(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void Enter() override { log.push_back(name + ".Enter"); }
    void Update() override {
        // Logged before the throw, so a failing update still leaves its entry for the test to
        // count.
        log.push_back(name + ".Update");
        if (failUpdate) throw Engine::InvalidOperationException("update failed");
    }
    void Exit() override { log.push_back(name + ".Exit"); }

    std::string name;
    // Held by reference: the log has to outlive the state and anything that can still call it.
    Log& log;
    bool failUpdate = false;
};

class SimpleStateMachineTest : public testing::Test {
protected:
    SimpleStateMachineTest() {
        machine.ResisterState(Mode::Select, select);
        machine.ResisterState(Mode::Delete, remove);
    }

    Engine::TestClock clock;
    // Declared before the states that bind to it and before the machine, so it is built first and
    // is still alive while they are destroyed.
    Log log;
    std::shared_ptr<RecordingState> select = std::make_shared<RecordingState>("Select", log);
    std::shared_ptr<RecordingState> remove = std::make_shared<RecordingState>("Delete", log);
    SimpleStateMachine<Mode> machine;
};

TEST_F(SimpleStateMachineTest, StartsWithNoStateAndNothingEntered) {
    clock.AdvanceFrames(2);
    EXPECT_EQ(machine.stateRp().Value(), Mode::None);
    EXPECT_TRUE(log.empty());
}

TEST_F(SimpleStateMachineTest, ChangingStateExitsTheOldBeforeEnteringTheNew) {
    machine.ChangeState(Mode::Select);
    EXPECT_EQ(log, (Log{"Select.Enter"}));
    // Two frames give exactly two updates; entering the state added none of its own.
    clock.AdvanceFrames(2);
    machine.ChangeState(Mode::Delete);
    EXPECT_EQ(log, (Log{"Select.Enter", "Select.Update", "Select.Update", "Select.Exit", "Delete.Enter"}));
    EXPECT_EQ(machine.stateRp().Value(), Mode::Delete);
}

TEST_F(SimpleStateMachineTest, RepeatedAndUnregisteredChangesDoNothing) {
    machine.ChangeState(Mode::Select);
    machine.ChangeState(Mode::Select);
    // 7 is a valid value for an enum with a fixed underlying type, but no state is registered for
    // it. The change is dropped before Select is exited, so the mode stays Select.
    machine.ChangeState(static_cast<Mode>(7));
    EXPECT_EQ(log, (Log{"Select.Enter"}));
    EXPECT_EQ(machine.stateRp().Value(), Mode::Select);
}

TEST_F(SimpleStateMachineTest, ViewsFollowTheMode) {
    std::vector<Mode> seen;
    Engine::CompositeDisposable subscriptions;
    // Subscribing delivers the current value straight away, which is why None is seen first.
    machine.stateRp().Subscribe([&](Mode mode) { seen.push_back(mode); }).AddTo(subscriptions);
    machine.ChangeState(Mode::Delete);
    machine.ChangeState(Mode::Select);
    EXPECT_EQ(seen, (std::vector<Mode>{Mode::None, Mode::Delete, Mode::Select}));
}

TEST_F(SimpleStateMachineTest, ReRegisteringReplacesTheState) {
    auto other = std::make_shared<RecordingState>("Other", log);
    machine.ResisterState(Mode::Select, other);
    machine.ChangeState(Mode::Select);
    EXPECT_EQ(log, (Log{"Other.Enter"}));
}

TEST_F(SimpleStateMachineTest, AFailingUpdateIsLoggedAndRunsAgainNextFrame) {
    Engine::Testing::LogCapture logs;
    select->failUpdate = true;
    machine.ChangeState(Mode::Select);
    // The exception does not escape the frame loop, and the state stays current: the second frame
    // calls Update again.
    clock.AdvanceFrames(2);
    EXPECT_EQ(log, (Log{"Select.Enter", "Select.Update", "Select.Update"}));
    EXPECT_TRUE(logs.Contains("update failed"));
}

TEST_F(SimpleStateMachineTest, AfterDisposeNothingMoves) {
    machine.ChangeState(Mode::Select);
    machine.Dispose();
    // A second Dispose has no effect. Neither call runs Select.Exit, so the log ends with the
    // entry from before.
    machine.Dispose();
    clock.AdvanceFrames(2);
    machine.ChangeState(Mode::Delete);
    EXPECT_EQ(log, (Log{"Select.Enter"}));
}

TEST(SimpleStateMachineLifetimeTest, DestroyingTheMachineStopsItsUpdates) {
    Engine::TestClock clock;
    Log log;
    {
        SimpleStateMachine<Mode> machine;
        machine.ResisterState(Mode::Select, std::make_shared<RecordingState>("Select", log));
        machine.ChangeState(Mode::Select);
        clock.Advance();
    }
    // The log and the clock outlive the machine, so an update left behind would show here. One
    // frame before the block ended gives one Update; these three add nothing.
    clock.AdvanceFrames(3);
    EXPECT_EQ(log, (Log{"Select.Enter", "Select.Update"}));
}

}  // namespace
}  // namespace Tamsine::SimpleStateMachine
