/*
 * Checks a counter of open scopes. Add raises the count and returns a movable Scope that lowers it
 * once, through Dispose or destruction, whichever comes first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "framework/core/IndexCounter.h"

namespace Brivel {
namespace {

TEST(IndexCounterTest, ScopesNestAndEachClosesOnceOnEveryPath) {
    IndexCounter counter;
    EXPECT_EQ(counter.Count(), 0);
    {
        auto outer = counter.Add();
        EXPECT_EQ(counter.Count(), 1);
        try {
            auto inner = counter.Add();
            EXPECT_EQ(counter.Count(), 2);
            // Unwinding destroys inner before the handler runs, so the count is back to 1
            // afterwards.
            throw std::runtime_error("inside");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(counter.Count(), 1);
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST(IndexCounterTest, OverlappingScopesCloseInAnyOrder) {
    IndexCounter counter;
    auto first = counter.Add();
    auto second = counter.Add();
    first.Dispose();
    EXPECT_EQ(counter.Count(), 1);
    first.Dispose();  // closing twice changes nothing
    EXPECT_EQ(counter.Count(), 1);
    second.Dispose();
    EXPECT_EQ(counter.Count(), 0);
}

TEST(IndexCounterTest, AMovedScopeClosesOnlyOnce) {
    IndexCounter counter;
    auto scope = counter.Add();
    IndexCounter::Scope moved = std::move(scope);
    // The moved-from scope no longer owns anything, so this leaves the count at 1.
    scope.Dispose();
    EXPECT_EQ(counter.Count(), 1);
    IndexCounter::Scope other = counter.Add();
    // The count is 2 here; closing the scope other held brings it to 1, and the one taken over
    // stays open.
    other = std::move(moved);  // closes the scope it held
    EXPECT_EQ(counter.Count(), 1);
    other.Dispose();
    EXPECT_EQ(counter.Count(), 0);
}

TEST(IndexCounterTest, AScopeMayOutliveItsCounter) {
    IndexCounter::Scope survivor;
    {
        auto counter = std::make_unique<IndexCounter>();
        survivor = counter->Add();
    }
    // The counter is already destroyed, so closing must not touch it.
    survivor.Dispose();
    SUCCEED();
}

}  // namespace
}  // namespace Brivel
