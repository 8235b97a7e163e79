/*
 * Checks that low-memory hooks run in registration order, survive a throwing neighbour and end on
 * disposal or engine shutdown, and that a collection raises the collector's count by one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GarbageCollector.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

namespace Engine::LowMemoryTests {
namespace {

TEST(LowMemoryTest, EveryHookRunsInOrderEachTimeUntilItsRegistrationEnds) {
    TestClock clock;
    std::vector<std::string> heard;
    auto first = Application::OnLowMemory([&] { heard.push_back("first"); });
    // Sits in the middle so that "last" being heard proves the exception did not stop the round.
    auto failing = Application::OnLowMemory([&] {
        heard.push_back("failing");
        throw std::runtime_error("no memory to spare");
    });
    auto last = Application::OnLowMemory([&] { heard.push_back("last"); });
    {
        Testing::LogCapture log;
        Application::RaiseLowMemory();
        EXPECT_TRUE(log.Contains("no memory to spare"));
    }
    first.Dispose();
    Application::RaiseLowMemory();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "failing", "last", "failing", "last"}));
}

TEST(LowMemoryTest, RegistrationsEndWithTheEngineShutdown) {
    int heard = 0;
    PlayerLoopRegistration hook;
    {
        TestClock clock;
        hook = Application::OnLowMemory([&] { ++heard; });
    }
    // A fresh session, so a hook that had survived the shutdown would be heard.
    TestClock clock;
    Application::RaiseLowMemory();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(hook.IsActive());
}

TEST(LowMemoryTest, ACollectionIsCounted) {
    // Earlier collections may already have been counted, so only the difference is checked.
    const auto before = GarbageCollector::CollectionCount();
    GarbageCollector::Collect();
    EXPECT_EQ(GarbageCollector::CollectionCount(), before + 1);
}

}  // namespace
}  // namespace Engine::LowMemoryTests
