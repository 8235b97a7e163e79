/*
 * Runs the fan club status over a small table of summaries and compares its numeric value with the
 * expected sum of flags.
 */
#include <gtest/gtest.h>

#include "app/fan/FanDefine.h"

namespace FanDefineTests {
namespace {

TEST(FanDefineTest, TheFlagsAreAlwaysOddAndFollowTheSummary) {
    struct Row {
        bool joined, mine, requests;
        int expect;
    };
    // 1 is the base; mine or requests adds 2, joined adds 4. With mine and requests both set the 2
    // counts once, so the last row is 1 + 2 + 4 = 7.
    const Row rows[] = {{false, false, false, 1}, {false, true, false, 3}, {false, false, true, 3},
                        {true, false, false, 5},  {true, true, true, 7}};
    for (const auto& row : rows) {
        pb::UserFanclubSummary summary;
        summary.set_has_joined_fanclub(row.joined);
        summary.set_has_my_fanclub(row.mine);
        summary.set_has_received_join_reqest(row.requests);
        EXPECT_EQ(static_cast<int>(Tamsine::Fan::FanDefine::GetStatus(summary)), row.expect)
            << row.joined << row.mine << row.requests;
    }
}

}  // namespace
}  // namespace FanDefineTests
