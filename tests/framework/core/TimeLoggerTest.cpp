/*
 * Checks a logger that adds elapsed milliseconds to its text, and the stopwatch beneath it. The
 * test clock is moved by hand, so elapsed times are exact and no test waits. Entries travel from
 * TimeLogger through the R7Debug facade to the engine log, where LogCapture collects them. The
 * facade is global, so the fixture sets its mode before each test and restores the default logger
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/R7Debug.h"
#include "framework/core/Stopwatch.h"
#include "framework/core/TimeLogger.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

class TimeLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        R7Debug::SetReleaseMode(false);
        // Turns the output on again, as one of the tests switches it off and leaves it so.
        R7Debug::Initialize(true);
    }
    void TearDown() override { R7Debug::SetLogger(DefaultLogger::Instance()); }

    Engine::TestClock clock;
    std::shared_ptr<Stopwatch> sw = std::make_shared<Stopwatch>();
};

TEST_F(TimeLoggerTest, LogsTheTextWithTheElapsedMilliseconds) {
    TimeLogger logger(sw);
    logger.Start();
    clock.AdvanceRealTime(1.234);
    LogCapture capture;
    logger.Log("load");
    logger.LogWarning("load");
    logger.LogError("load");
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[0].message, "load => 1234");
    EXPECT_EQ(entries[1].type, LogType::Warning);
    // The coloured mark goes in front of the finished text, after the format has been applied.
    EXPECT_EQ(entries[1].message, "<color=#ffff00>[warn]</color>: load => 1234");
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[2].message, "<color=#ff0000>[err]</color>: load => 1234");
}

TEST_F(TimeLoggerTest, UsesItsOwnFormatAndFallsBackToTheDefaultWhenEmpty) {
    // This half second passes before the start and must not be counted: the entries show 40, from
    // 40.4 ms.
    clock.AdvanceRealTime(0.5);
    sw->Start();
    clock.AdvanceRealTime(0.0404);
    LogCapture capture;
    TimeLogger(sw, "[{1}ms] {0}").Log("scene");
    // An empty format would log nothing useful, so it stands for the default, "{0} => {1}".
    TimeLogger(sw, "").Log("scene");
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "[40ms] scene");
    EXPECT_EQ(entries[1].message, "scene => 40");
}

TEST_F(TimeLoggerTest, StopFreezesTheTimeAndStartBeginsAgainFromZero) {
    TimeLogger logger(sw);
    logger.Start();
    clock.AdvanceRealTime(2);
    logger.Stop();
    clock.AdvanceRealTime(5);
    EXPECT_EQ(logger.ElapsedMilliseconds(), 2000);
    EXPECT_FALSE(sw->IsRunning());
    // Start on the logger restarts the stopwatch: the result is 250, not 2250.
    logger.Start();
    clock.Advance(0.25);  // a frame moves the real clock too
    EXPECT_EQ(logger.ElapsedMilliseconds(), 250);
}

TEST_F(TimeLoggerTest, SharedStopwatchIsRestartedForEveryLoggerOverIt) {
    TimeLogger first(sw);
    TimeLogger second(sw);
    first.Start();
    clock.AdvanceRealTime(3);
    // Restarting through the second logger also resets the first, which reports 100 ms instead of
    // 3100.
    second.Start();
    clock.AdvanceRealTime(0.1);
    EXPECT_EQ(first.ElapsedMilliseconds(), 100);
}

TEST_F(TimeLoggerTest, BadFormatNeverReachesTheCaller) {
    LogCapture capture;
    // There are two arguments, so {2} has no value. The raw format is logged with the error and
    // the arguments, where 0 is the time of a stopwatch that was not started.
    TimeLogger logger(sw, "{0} => {2}");
    EXPECT_NO_THROW(logger.Log("load"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "{0} => {2} (format error: FormatException"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "arguments: load, 0)"));
}

TEST_F(TimeLoggerTest, SilentFacadeDropsItsEntries) {
    R7Debug::Initialize(false);
    LogCapture capture;
    TimeLogger(sw).Log("load");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(TimeLoggerTest, RejectsAMissingStopwatch) {
    EXPECT_THROW(TimeLogger(nullptr), Engine::ArgumentNullException);
}

TEST(StopwatchTest, AddsUpRunningPeriodsOnTheRealClock) {
    Engine::TestClock clock;
    Stopwatch sw;
    EXPECT_EQ(sw.ElapsedMilliseconds(), 0);
    sw.Start();
    clock.AdvanceRealTime(1.0);
    // Unlike the logger's Start, the stopwatch's own Start continues and does not reset.
    sw.Start();  // already running: no restart
    clock.AdvanceRealTime(0.5);
    sw.Stop();
    clock.AdvanceRealTime(9);
    sw.Start();
    clock.AdvanceRealTime(0.0015);
    // The running periods add up to 1.0 + 0.5 + 0.0015 s, which is 15,015,000 ticks of 100 ns. The
    // 9 s while stopped are left out, and 1501.5 ms is cut to 1501.
    EXPECT_EQ(sw.Elapsed(), Engine::TimeSpan(15'015'000));
    EXPECT_EQ(sw.ElapsedMilliseconds(), 1501);
    // Reset stops the watch as well as clearing it.
    sw.Reset();
    EXPECT_FALSE(sw.IsRunning());
    EXPECT_EQ(sw.ElapsedTicks(), 0);
    auto started = Stopwatch::StartNew();
    clock.AdvanceRealTime(0.002);
    EXPECT_EQ(started.ElapsedMilliseconds(), 2);
}

}  // namespace
}  // namespace Brivel
