/*
 * Checks the allocation counter, and a monitor that logs the processor time and memory used
 * between its creation and its disposal. Each report is two log entries, processor time first and
 * bytes second. The two helpers take those entries apart, so that the tests can compare numbers
 * instead of whole texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/TestClock.h"
#include "framework/common/AppDomainMonitorDelta.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Engine;
using Brivel::Develop::AppDomain;
using Brivel::Develop::AppDomainMonitorDelta;

// The text between `before` and `after` in `line`, or nothing.
std::optional<std::string> Between(const std::string& line, const std::string& before, const std::string& after) {
    if (!line.starts_with(before)) return std::nullopt;
    const auto end = line.find(after, before.size());
    if (end == std::string::npos) return std::nullopt;
    return line.substr(before.size(), end - before.size());
}

// A number written with "," thousands separators: every group after the first has three digits.
std::optional<std::int64_t> GroupedNumber(const std::string& text) {
    std::string digits;
    std::size_t group = 0;
    bool first = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' && i == 0) continue;
        if (c == ',') {
            // A comma needs digits before it, and exactly three of them unless it is the first
            // comma: "5,000,123" passes, ",123" and "1,23,456" do not.
            if (group == 0 || (!first && group != 3)) return std::nullopt;
            first = false;
            group = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits += c;
        ++group;
    }
    // No comma follows the last group, so its length is checked here, which turns down "1,23" and
    // "1,". Digits being present also means text[0] exists below.
    if (digits.empty() || (!first && group != 3)) return std::nullopt;
    const std::int64_t value = std::stoll(digits);
    return text[0] == '-' ? -value : value;
}

TEST(AllocationCounterTest, CountsBlocksOutAndBack) {
    const std::uint64_t total = AllocationCounter::TotalAllocatedBytes();
    const std::int64_t inUse = AllocationCounter::BytesInUse();
    auto block = std::make_unique<char[]>(100000);
    // The bounds are one-sided because other allocations may be counted too.
    EXPECT_GE(AllocationCounter::TotalAllocatedBytes() - total, 100000u);
    EXPECT_GE(AllocationCounter::BytesInUse() - inUse, 100000);
    block.reset();
    EXPECT_LT(AllocationCounter::BytesInUse() - inUse, 100000);
    // Freeing lowers the bytes in use but not the running total.
    EXPECT_GE(AllocationCounter::TotalAllocatedBytes() - total, 100000u);
}

TEST(AppDomainMonitorDeltaTest, LogsTheProcessorTimeAndTheBytesAllocatedAndKept) {
    TestClock clock;
    Testing::LogCapture log;
    // Declared outside the block so that its 2,000,000 bytes are still held when the monitor
    // reports at the closing brace. `dropped` is created after the monitor and so is freed before
    // it.
    std::vector<std::unique_ptr<char[]>> kept;
    {
        AppDomainMonitorDelta monitor(AppDomain{"Plumetta.dll"});
        kept.push_back(std::make_unique<char[]>(2'000'000));
        auto dropped = std::make_unique<char[]>(3'000'000);
        // volatile keeps the compiler from removing the loop, which is there to use measurable
        // processor time.
        volatile double sink = 0;
        for (int i = 0; i < 2'000'000; ++i) sink = sink + i * 0.5;
    }
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    const auto cpu = Between(entries[0].message, "FriendlyName=Plumetta.dll, CPU=", "ms");
    ASSERT_TRUE(cpu) << entries[0].message;
    EXPECT_GT(std::stod(*cpu), 0) << entries[0].message;
    const auto allocatedText = Between(entries[1].message, "Allocated ", " bytes of which ");
    // The first number becomes part of the text to search for. If it was not found, value_or keeps
    // this line valid and the assertion below reports the entry.
    const auto survivedText = Between(entries[1].message, "Allocated " + allocatedText.value_or("") + " bytes of which ", " survived GCs");
    ASSERT_TRUE(allocatedText && survivedText) << entries[1].message;
    const auto allocated = GroupedNumber(*allocatedText);
    const auto survived = GroupedNumber(*survivedText);
    ASSERT_TRUE(allocated && survived) << entries[1].message;
    // 2,000,000 kept plus 3,000,000 dropped. The survivors must stay under 3,000,000, which they
    // could not if the dropped block were counted.
    EXPECT_GE(*allocated, 5'000'000);
    EXPECT_GE(*survived, 2'000'000);
    EXPECT_LT(*survived, 3'000'000);
}

TEST(AppDomainMonitorDeltaTest, DisposingTwiceLogsOnceAndTheCurrentDomainIsThisProgram) {
    TestClock clock;
    Testing::LogCapture log;
    AppDomainMonitorDelta monitor;
    monitor.Dispose();
    monitor.Dispose();
    // One report, not two; the destructor runs only after these checks.
    ASSERT_EQ(log.Count(), 2u);
    // The expected name is that of the test program, so renaming the program means changing it
    // here.
    EXPECT_TRUE(log.Contains("FriendlyName=framework_common_tests, CPU="));
    EXPECT_GT(AppDomainMonitorDelta::TotalProcessorTimeMicroseconds(), 0);
}

}  // namespace
