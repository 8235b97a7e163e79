/*
 * Checks a bounded undo and redo history, using plain numbers as steps. Scripts of single
 * operations run against a fresh history and compare, after each operation, the returned step and
 * the published pair of flags: undo possible, redo possible. Further tests cover the limit on kept
 * steps, that of the item history included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/model/history/AbstractHistoryModel.h"
#include "app/coord/model/history/CoordHistoryModel.h"
#include "engine/rx/Disposable.h"

namespace HistoryModelTesting {

using Status = std::pair<bool, bool>;

// A history of numbered steps that records every status it publishes.
class NumberHistory : public Tamsine::Coord::AbstractHistoryModel<int> {
public:
    // The subscription is made in the body, when the base class and both members exist. The
    // callback keeps the address of this object, so a NumberHistory must not be copied or moved.
    explicit NumberHistory(int bound = 50) : AbstractHistoryModel<int>(bound) {
        watch = PrevNextStatus().Subscribe([this](const Status& status) { published.push_back(status); });
    }
    std::vector<Status> published;

private:
    Engine::Disposable watch;
};

// One scripted operation on the history and what it must give back and publish.
struct Step {
    char op;                   // 'p' push, '<' undo, '>' redo, 'c' clear, 'n' notification
    int value;                 // the pushed step, or the step undo or redo must return (0: none)
    std::optional<Status> status;  // what the operation publishes; none: nothing
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct Script {
    const char* name;
    std::vector<Step> steps;
};

class HistoryScripts : public testing::TestWithParam<Script> {};

TEST_P(HistoryScripts, ReturnsStepsAndPublishesStatus) {
    NumberHistory history;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        const std::size_t before = history.published.size();
        std::optional<int> result;
        switch (step.op) {
        case 'p': history.Push(step.value); break;
        case '<': result = history.Prev(); break;
        case '>': result = history.Next(); break;
        case 'c': history.ClearHistory(); break;
        case 'n': history.Notification(); break;
        }
        // Zero stands for nothing returned, so a script must not push the step 0.
        if (step.op == '<' || step.op == '>') {
            EXPECT_EQ(result.value_or(0), step.value);
        }
        // A script names the one status an operation publishes; an undo or redo that finds no step
        // must publish none.
        if (step.status) {
            ASSERT_EQ(history.published.size(), before + 1);
            EXPECT_EQ(history.published.back(), *step.status);
        } else {
            EXPECT_EQ(history.published.size(), before);
        }
    }
}

// In the second script, pushing 1 and 2 and undoing 2 leaves a step on each side, hence true and
// true. Pushing 3 then drops the undone 2, so redo finds nothing, and the undos give 3 and 1.
INSTANTIATE_TEST_SUITE_P(
    Histories, HistoryScripts,
    testing::Values(
        Script{"undo_with_one_step_then_redo",
               {{'p', 1, Status{true, false}}, {'<', 1, Status{false, true}}, {'<', 0, std::nullopt},
                {'>', 1, Status{true, false}}, {'>', 0, std::nullopt}}},
        Script{"push_after_undo_drops_the_redo_tail",
               {{'p', 1, Status{true, false}}, {'p', 2, Status{true, false}}, {'<', 2, Status{true, true}},
                {'p', 3, Status{true, false}}, {'>', 0, std::nullopt}, {'<', 3, Status{true, true}},
                {'<', 1, Status{false, true}}, {'<', 0, std::nullopt}}},
        Script{"clear_publishes_even_when_empty",
               {{'c', 0, Status{false, false}}, {'p', 1, Status{true, false}}, {'c', 0, Status{false, false}},
                {'<', 0, std::nullopt}, {'>', 0, std::nullopt}}},
        Script{"notification_tells_the_present_status",
               {{'n', 0, Status{false, false}}, {'p', 1, Status{true, false}}, {'p', 2, Status{true, false}},
                {'<', 2, Status{true, true}}, {'n', 0, Status{true, true}}, {'<', 1, Status{false, true}},
                {'n', 0, Status{false, true}}}},
        Script{"nothing_is_published_before_the_first_operation_that_moves", {{'<', 0, std::nullopt}, {'>', 0, std::nullopt}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST(HistoryBound, The51stPushForgetsTheOldestAndUndoReachesBackFifty) {
    NumberHistory history;
    // With a limit of 50 the last push drops step 1, so undo gives 51 down to 2, fifty steps in
    // all.
    for (int step = 1; step <= 51; ++step) history.Push(step);
    EXPECT_EQ(history.Count(), 50);
    for (int expected = 51; expected >= 2; --expected) {
        const std::optional<int> undone = history.Prev();
        ASSERT_TRUE(undone.has_value()) << expected;
        EXPECT_EQ(*undone, expected);
    }
    EXPECT_EQ(history.published.back(), Status(false, true));
    EXPECT_FALSE(history.Prev().has_value());
    // Step 1 can no longer be undone, yet the history counts as unmodified once the kept steps are
    // all undone.
    EXPECT_FALSE(history.IsModified());
    // Everything can be redone again, the newest step last.
    int last = 0;
    while (const std::optional<int> redone = history.Next()) last = *redone;
    EXPECT_EQ(last, 51);
    EXPECT_EQ(history.published.back(), Status(true, false));
}

TEST(HistoryBound, IsModifiedOnlyWhileAStepIsApplied) {
    NumberHistory history(2);
    EXPECT_FALSE(history.IsModified());
    history.Push(1);
    EXPECT_TRUE(history.IsModified());
    history.Prev();
    EXPECT_FALSE(history.IsModified());
    history.Next();
    // Redo has put step 1 back, so the two pushes would make three steps. The limit of two drops
    // step 1, and undo ends after 3 and 2.
    history.Push(2);
    history.Push(3);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Prev().value_or(0), 3);
    EXPECT_EQ(history.Prev().value_or(0), 2);
    EXPECT_FALSE(history.Prev().has_value());
}

TEST(CoordHistoryModel, KeepsFiftyItemSteps) {
    Tamsine::Coord::CoordHistoryModel history;
    for (int step = 0; step < 60; ++step) {
        Tamsine::Coord::CoordHistory entry;
        entry.AddAttachHistory("item" + std::to_string(step), false);
        history.Push(entry);
    }
    EXPECT_EQ(history.Count(), 50);
    // Of the entries item0 to item59 the newest must survive the limit and be the first to be
    // undone.
    const auto newest = history.Prev();
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->AttachHistoryList().front().itemId, "item59");
}

}  // namespace HistoryModelTesting
