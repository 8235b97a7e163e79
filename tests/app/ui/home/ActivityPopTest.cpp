/*
 * Checks the footer's activity pop-up: seven counted rows and a timed animation that fades them
 * in, holds them and fades them out. The count setters decide which rows are on, and Show plays
 * only when at least one is. The timing tests step the clock to points inside each phase and
 * compare opacity and height with the resting position saved in SetUp. Hiding, restarting and
 * destroying the pop-up midway must leave no old animation running.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "HomeBarFixture.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace HomeBarTesting {
namespace {

class ActivityPopTest : public HomeBarFixture {
protected:
    void SetUp() override {
        footer = OpenFooter();
        ASSERT_NE(footer, nullptr);
        pop = footer->GetActivityPop();
        ASSERT_NE(pop, nullptr);
        // Read before any Show, because Show moves the pop-up down by LowerBy at once and the
        // resting height could no longer be read from it.
        restingY = pop->rectTransform->anchoredPosition().y;
    }

    float Y() const { return pop->rectTransform->anchoredPosition().y; }
    std::string Label(std::size_t i) const { return pop->CountTexts()[i]->text(); }

    HomeFooterView* footer = nullptr;
    ActivityPop* pop = nullptr;
    float restingY = 0;
};

// Index as in CountTexts: like, comment, mix, mashup, follow, gift, quest.
struct CountCase {
    std::size_t index;
    // A plain function pointer is enough, as the lambdas in the table capture nothing; it lets one
    // loop drive seven different setters.
    void (*set)(ActivityPop&, std::int32_t);
    std::int32_t count;
    const char* label;
    bool rowShown;
};

// Counts are clamped to 0 through 99999 and the row follows the clamped value: -3 shows "0" with
// the row off, while 100000 shows "99999" with the row on. Both ends of the int32 range are
// included.
TEST_F(ActivityPopTest, EachCountShowsItsDigitsClampedAndItsRowOnlyAboveZero) {
    const CountCase cases[] = {
        {0, [](ActivityPop& p, std::int32_t n) { p.SetLikeCount(n); }, 12, "12", true},
        {1, [](ActivityPop& p, std::int32_t n) { p.SetCommentCount(n); }, 1, "1", true},
        {2, [](ActivityPop& p, std::int32_t n) { p.SetMixCount(n); }, 0, "0", false},
        {3, [](ActivityPop& p, std::int32_t n) { p.SetMashupCount(n); }, -3, "0", false},
        {4, [](ActivityPop& p, std::int32_t n) { p.SetFollowCount(n); }, INT32_MAX, "99999", true},
        {5, [](ActivityPop& p, std::int32_t n) { p.SetGiftCount(n); }, INT32_MIN, "0", false},
        {6, [](ActivityPop& p, std::int32_t n) { p.SetQuestCount(n); }, 99999, "99999", true},
        {6, [](ActivityPop& p, std::int32_t n) { p.SetQuestCount(n); }, 100000, "99999", true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.index << " count " << c.count);
        // Puts every row in the opposite of the expected state first, so a setter that leaves its
        // row untouched cannot pass by luck.
        pop->AllActive(!c.rowShown);
        c.set(*pop, c.count);
        EXPECT_EQ(Label(c.index), c.label);
        EXPECT_EQ(pop->IsRowActive(c.index), c.rowShown);
        // The row is the label's parent, which also carries the icon.
        EXPECT_EQ(pop->CountTexts()[c.index]->transform()->parent()->gameObject()->activeSelf(), c.rowShown);
    }
}

TEST_F(ActivityPopTest, TheLabelsAreInTheirKindsOrderAndAllActiveSwitchesEveryRow) {
    const std::array<Engine::ObjectRef<Tamsine::UI::ExTmpText>, 7> expected{
        pop->likeCountText, pop->commentCountText, pop->mixCountText, pop->mashupCountText,
        pop->followCountText, pop->giftCountText, pop->questCountText};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pop->CountTexts()[i].Get(), expected[i].Get()) << i;
    pop->AllActive(true);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(pop->IsRowActive(i)) << i;
    pop->AllActive(false);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(pop->IsRowActive(i)) << i;
    // Seven is one past the last row, and asking for it must answer false instead of reading
    // beyond the rows.
    EXPECT_FALSE(pop->IsRowActive(7));
}

TEST_F(ActivityPopTest, ShowWaitsASecondFadesInFromBelowStaysFiveSecondsAndFadesOut) {
    int shows = 0;
    auto subscription = pop->ShowObservable().Subscribe([&](Engine::Rx::Unit) { ++shows; });
    // Without a row above zero, Show would do nothing and the rest of the test would have no
    // animation to follow.
    pop->SetFollowCount(3);
    pop->Show();
    // No clock step lies between Show and these checks: the notification, the transparent state
    // and the lowered position all come within the call.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(pop->IsPlaying());
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    EXPECT_FLOAT_EQ(Y(), restingY - ActivityPop::LowerBy);

    clock.AdvanceSeconds(0.9);
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    EXPECT_FLOAT_EQ(Y(), restingY - ActivityPop::LowerBy);
    // 1.12 s in: the one-second delay is over and the fade is partway, so opacity and height both
    // lie strictly between their ends.
    clock.AdvanceSeconds(0.22);
    EXPECT_GT(pop->Opacity(), 0);
    EXPECT_LT(pop->Opacity(), 1);
    EXPECT_GT(Y(), restingY - ActivityPop::LowerBy);
    EXPECT_LT(Y(), restingY);
    // 1.32 s in: the fade-in has finished at full opacity and resting height.
    clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(pop->Opacity(), 1);
    EXPECT_FLOAT_EQ(Y(), restingY);

    clock.AdvanceSeconds(4.7);  // 6.02 s in: still within the five seconds shown
    EXPECT_FLOAT_EQ(pop->Opacity(), 1);
    clock.AdvanceSeconds(0.3);  // fading out
    EXPECT_GT(pop->Opacity(), 0);
    EXPECT_LT(pop->Opacity(), 1);
    // 6.52 s in: the fade-out is over. The height is still the resting one, so leaving does not
    // lower the pop-up again.
    clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    EXPECT_FALSE(pop->IsPlaying());
    EXPECT_FLOAT_EQ(Y(), restingY);
    subscription.Dispose();
}

TEST_F(ActivityPopTest, ShowWhileFadingOutRestartsFromTheLoweredTransparentStart) {
    pop->SetLikeCount(5);
    pop->Show();
    // Falls inside the fade-out, which the two assertions confirm before the restart is tried.
    clock.AdvanceSeconds(6.35);
    ASSERT_GT(pop->Opacity(), 0);
    ASSERT_LT(pop->Opacity(), 1);

    pop->Show();
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    EXPECT_FLOAT_EQ(Y(), restingY - ActivityPop::LowerBy);
    clock.AdvanceSeconds(0.5);
    // The old fade is gone: nothing moves until the new delay has passed.
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    // 1.4 s after the second Show, past its delay and fade-in.
    clock.AdvanceSeconds(0.9);
    EXPECT_FLOAT_EQ(pop->Opacity(), 1);
    EXPECT_FLOAT_EQ(Y(), restingY);
    // A single active tween shows that the second Show replaced the first animation and did not
    // start another beside it.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 1);
}

TEST_F(ActivityPopTest, ShowWithEveryRowOffLeavesThePopUpAsItWas) {
    int shows = 0;
    auto subscription = pop->ShowObservable().Subscribe([&](Engine::Rx::Unit) { ++shows; });
    pop->Hide();
    pop->SetLikeCount(0);
    pop->SetCommentCount(-1);
    pop->Show();
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(pop->IsPlaying());
    EXPECT_FLOAT_EQ(Y(), restingY);
    // Longer than the delay and fade-in together, so an animation started by mistake would be
    // visible by now.
    clock.AdvanceSeconds(2);
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    subscription.Dispose();
}

TEST_F(ActivityPopTest, HideStopsTheAnimationAtOnceAndKeepsTheRows) {
    pop->SetGiftCount(2);
    pop->Show();
    clock.AdvanceSeconds(2);
    ASSERT_FLOAT_EQ(pop->Opacity(), 1);
    pop->Hide();
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
    EXPECT_FALSE(pop->IsPlaying());
    // Row 5 is the gift row set above: Hide makes the pop-up transparent but leaves the row
    // switches alone, so a later Show needs no new counts.
    EXPECT_TRUE(pop->IsRowActive(5));
    clock.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(pop->Opacity(), 0);
}

TEST_F(ActivityPopTest, DestroyingThePopUpWhileItPlaysEndsItsAnimationAndItsShowStream) {
    bool completed = false;
    auto subscription = pop->ShowObservable().Subscribe([](Engine::Rx::Unit) {}, [&] { completed = true; });
    pop->SetLikeCount(1);
    pop->Show();
    // Stops partway through the fade-in, so a tween is still running when the footer goes. After
    // that the pop pointer is not used again; the completion flag and the tween count are checked
    // instead.
    clock.AdvanceSeconds(1.1);
    footer->Dispose();
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    subscription.Dispose();
}

}  // namespace
}  // namespace HomeBarTesting
