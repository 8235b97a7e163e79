// The spin-bonus gauge: its bar and count text, the count-up, the looks that follow the bonus
// flag and the full-gauge states of its stand-in animator.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/widget/ExTmpText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "tests/app/ui/shop/ShopGaugeFixture.h"

namespace ShopGaugeTesting {
namespace {

using ColorType = ShopBonusGauge::ColorType;

// Reads the gauge through its own parts, while the fixture's clock moves the frames. Tests
// therefore decide exactly how far a count-up has come before they look.
class ShopBonusGaugeTest : public ShopGaugeFixture {
protected:
    // The share of the template's width, so 3 of 10 gives 0.3 however wide the bar is.
    static float Fill(ShopBonusGauge* gauge) { return gauge->fillRect->rect().width() / gauge->DefaultFillWidth(); }
    static std::string Text(ShopBonusGauge* gauge) { return gauge->progressText->text(); }
    // Null when nothing sits at the path. The callers use the result directly, so the template
    // must keep the names "flash" and "fillRect/normal", "bonus" and "max".
    static Engine::GameObject* Part(ShopBonusGauge* gauge, const char* path) {
        Engine::Transform* found = gauge->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    // The fill shown by the look the animator plays.
    static std::string ShownFill(ShopBonusGauge* gauge) {
        // Names are joined instead of stopping at the first hit: two fills active at once give
        // something like "normalbonus", and none gives "", neither of which matches an expected
        // look.
        std::string shown;
        for (const char* name : {"normal", "bonus", "max"})
            if (Part(gauge, (std::string("fillRect/") + name).c_str())->activeSelf()) shown += name;
        return shown;
    }

    // Runs frames until the task completes (at most `frames`), recording the count text after each
    // frame whenever it changed.
    std::vector<std::string> CountTexts(ShopBonusGauge* gauge, Engine::Task<bool>& task, int frames = 120) {
        // Seeded with the text already on show, so the front entry is the start value. Frames that
        // leave the text alone add nothing, which makes the list one of distinct steps.
        std::vector<std::string> texts{Text(gauge)};
        // The frame limit keeps a task that never ends from hanging the test; callers assert
        // completion afterwards.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
            clock.Advance();
            if (Text(gauge) != texts.back()) texts.push_back(Text(gauge));
        }
        return texts;
    }
};

TEST_F(ShopBonusGaugeTest, TheBarAndTheTextShowTheCountAgainstTheMaximum) {
    struct Case {
        float progress, max;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {3, 10, "3/10", 0.3f},        {12.5f, 30, "12.5/30", 12.5f / 30}, {7, 7.5f, "7/7.5", 7 / 7.5f},
        {0, 10, "0/10", 0},           {10, 10, "10/10", 1},
        // Without a positive maximum the bar stays empty; the text reads as given.
        {4, 0, "4/0", 0},             {2.5f, -5, "2.5/-5", 0},
    };
    ShopBonusGauge* gauge = NewGauge();
    // Measured before the first SetProgress. The check for a positive width matters because a bar
    // of width 0 would make the comparisons below meaningless.
    const float full = gauge->fillRect->rect().width();
    ASSERT_GT(full, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gauge->SetProgress(c.progress, c.max);
        EXPECT_EQ(Text(gauge), c.text);
        EXPECT_NEAR(gauge->fillRect->rect().width(), c.fill * full, 0.01f);
        // The full width is the template's, not the width last set.
        EXPECT_FLOAT_EQ(gauge->DefaultFillWidth(), full);
    }
}

// From 11 to 12.5 of 30 the text goes "11/30", "12.0/30" and on to "12.5/30": the decimal appears
// once the last whole number is reached. From 3 to 5 there is no fraction, so no decimal appears.
TEST_F(ShopBonusGaugeTest, TheCountUpCountsWholeNumbersAndShowsTheFractionOnlyInTheLastStep) {
    struct Case {
        float start, end, max;
        std::function<void(const std::vector<std::string>&)> check;
    };
    const Case cases[] = {
        {11, 12.5f, 30,
         [](const std::vector<std::string>& texts) {
             // Guards the read of index 1 below. An ASSERT inside a lambda leaves just the lambda,
             // so the loop over the cases carries on.
             ASSERT_GE(texts.size(), 3u);
             EXPECT_EQ(texts.front(), "11/30");
             EXPECT_EQ(texts[1], "12.0/30");
             EXPECT_EQ(texts.back(), "12.5/30");
             // Comparing as strings works here because the texts after the first differ only in
             // one digit after "12.", and "11/30" sorts before them.
             for (std::size_t i = 1; i < texts.size(); ++i) {
                 EXPECT_EQ(texts[i].rfind("12.", 0), 0u) << texts[i];
                 EXPECT_LT(texts[i - 1], texts[i]);
             }
         }},
        {3, 5, 10,
         [](const std::vector<std::string>& texts) {
             // The exact list also proves that no whole number is skipped and none comes back.
             EXPECT_EQ(texts, (std::vector<std::string>{"3/10", "4/10", "5/10"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ShopBonusGauge* gauge = NewGauge();
        Engine::Task<bool> task = gauge->StartProgressAnimation(c.start, c.end, c.max);
        // The start shows at once.
        EXPECT_NEAR(Fill(gauge), c.start / c.max, 1e-4f);
        c.check(CountTexts(gauge, task));
        ASSERT_TRUE(task.IsCompleted());
        // False means the gauge lived through the count-up; true is reserved for a gauge destroyed
        // on the way.
        EXPECT_FALSE(task.Result());
        EXPECT_NEAR(Fill(gauge), c.end / c.max, 1e-4f);
        // Both cases end below their maximum, 12.5 of 30 and 5 of 10, so no full-gauge state may
        // have been started.
        EXPECT_EQ(gauge->LastFullGaugeState(), "");
        Engine::Object::Destroy(gauge->gameObject());
        clock.Advance();
    }
}

TEST_F(ShopBonusGaugeTest, TheCountUpTakesTwoThirdsOfASecondAndEasesOut) {
    ShopBonusGauge* gauge = NewGauge();
    Engine::Task<bool> task = gauge->StartProgressAnimation(0, 10, 20);
    // Half of two thirds of a second. With a quadratic ease-out 1 - 0.5 * 0.5 = 0.75 of the way is
    // done, and the way ends at 10/20 = 0.5, so the fill is 0.75 * 0.5 = 0.375.
    clock.AdvanceSeconds(0.3333);
    // Ease-out: half the time covers three quarters of the way.
    EXPECT_NEAR(Fill(gauge), 0.375f, 0.02f);
    EXPECT_FALSE(task.IsCompleted());
    // The next two steps bracket the end: 0.6333 s is still short of 0.6667 s, and 0.6833 s is
    // past it.
    clock.AdvanceSeconds(0.3);
    EXPECT_FALSE(task.IsCompleted());
    clock.AdvanceSeconds(0.05);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(Text(gauge), "10/20");
}

// The normal and max looks share one state and the bonus look has its own. A count that ends below
// the maximum, or a maximum of 0, starts none.
TEST_F(ShopBonusGaugeTest, AFillingDrawPlaysTheFullGaugeStateOfTheLook) {
    struct Case {
        const char* name;
        std::function<void(ShopBonusGauge*)> look;
        float start, end, max;
        const char* state;
    };
    // Declared outside the loop so that both flags outlive the gauges that follow them.
    Engine::Rx::ReactiveProperty<bool> bonus{true};
    Engine::Rx::ReactiveProperty<bool> noBonus{false};
    const Case cases[] = {
        {"normal", [&](ShopBonusGauge* g) { g->Setup(noBonus); }, 9, 10, 10, "GaugeMAXAnim"},
        {"bonus", [&](ShopBonusGauge* g) { g->Setup(bonus); }, 9, 10, 10, "BonusGaugeMAXAnim"},
        {"max", [](ShopBonusGauge* g) { g->SetupAsMax(); }, 29.5f, 30, 30, "GaugeMAXAnim"},
        {"short of the top", [&](ShopBonusGauge* g) { g->Setup(bonus); }, 3, 4, 10, ""},
        {"no maximum", [](ShopBonusGauge* g) { g->SetupAsMax(); }, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopBonusGauge* gauge = NewGauge();
        c.look(gauge);
        clock.Advance();
        Engine::GameObject* flash = Part(gauge, "flash");
        Engine::Task<bool> task = gauge->StartProgressAnimation(c.start, c.end, c.max);
        // Read before any frame has passed: the state is chosen when the count-up starts, not when
        // the bar reaches the top.
        EXPECT_EQ(gauge->LastFullGaugeState(), c.state);
        clock.AdvanceFrames(6);
        // An empty state name stands for no full-gauge state, and the animator must then be in
        // "Idle" with the flash off.
        const bool plays = *c.state != '\0';
        EXPECT_EQ(gauge->gaugeAnimator->GetCurrentAnimatorStateInfo(0).IsName(plays ? c.state : "Idle"), true);
        EXPECT_EQ(flash->activeSelf(), plays);
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) clock.Advance();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
        // The flash is gone once the state has played.
        EXPECT_FALSE(flash->activeSelf());
        Engine::Object::Destroy(gauge->gameObject());
        clock.Advance();
    }
}

TEST_F(ShopBonusGaugeTest, TheCountUpWaitsForAFullGaugeStateThatOutlastsIt) {
    // A template whose full state runs two seconds.
    auto controller = Engine::AnimatorController::Create("LongFull");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Idle");
    // The names must match what the gauge asks for: "GaugeMAXAnim" is the state it plays without a
    // bonus.
    auto clip = Engine::AnimationClip::Create("GaugeMAXAnim");
    // A constant curve over 0 to 2 seconds keeps the flash on and gives the clip its length.
    clip->SetCurve<Engine::GameObject>("flash", "m_IsActive", Engine::AnimationCurve::Constant(0, 2, 1));
    machine.AddState("GaugeMAXAnim", clip);
    ShopBonusGauge* gauge = NewGauge();
    gauge->gaugeAnimator->SetRuntimeAnimatorController(controller);
    clock.Advance();

    Engine::Task<bool> task = gauge->StartProgressAnimation(5, 10, 10);
    // After 1.0 s the count-up, two thirds of a second long, has finished and the text is final,
    // yet the task must stay open. The further 1.1 s bring the total to 2.1 s, past the end of the
    // clip.
    clock.AdvanceSeconds(1.0);
    EXPECT_EQ(Text(gauge), "10/10");
    EXPECT_FALSE(task.IsCompleted());
    clock.AdvanceSeconds(1.1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
}

TEST_F(ShopBonusGaugeTest, TheLookFollowsAFlagThatIsTrueUntilItTurnsFalse) {
    ShopBonusGauge* gauge = NewGauge();
    Engine::Rx::ReactiveProperty<bool> flag{true};
    gauge->Setup(flag);
    clock.Advance();
    EXPECT_EQ(gauge->CurrentColorType(), ColorType::Bonus);
    EXPECT_EQ(ShownFill(gauge), "bonus");

    // The type and the visible fill are both checked after a frame, as the animator needs that
    // frame to show the new look.
    flag.SetValue(false);
    clock.Advance();
    EXPECT_EQ(gauge->CurrentColorType(), ColorType::Normal);
    EXPECT_EQ(ShownFill(gauge), "normal");
    // Once false the flag is no longer followed.
    flag.SetValue(true);
    clock.Advance();
    EXPECT_EQ(gauge->CurrentColorType(), ColorType::Normal);
    EXPECT_EQ(ShownFill(gauge), "normal");
}

// SetupAsMax has to end the following that Setup began; otherwise the flag's next change would
// replace the max look.
TEST_F(ShopBonusGaugeTest, AFlagFalseAtSetUpOrAGaugeSetAsFullFollowsNothing) {
    struct Case {
        const char* name;
        bool flagAtSetup;
        bool thenMax;
        ColorType look;
        const char* fill;
    };
    const Case cases[] = {
        {"false at set-up", false, false, ColorType::Normal, "normal"},
        {"set as full after a bonus", true, true, ColorType::Max, "max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopBonusGauge* gauge = NewGauge();
        Engine::Rx::ReactiveProperty<bool> flag{c.flagAtSetup};
        gauge->Setup(flag);
        if (c.thenMax) gauge->SetupAsMax();
        // Starts with the opposite of the set-up value, so each of the three is a real change: a
        // flag set up as false gets true, false, true. A subscription left alive would have to
        // react.
        for (bool value : {!c.flagAtSetup, c.flagAtSetup, !c.flagAtSetup}) {
            flag.SetValue(value);
            clock.Advance();
            EXPECT_EQ(gauge->CurrentColorType(), c.look);
            EXPECT_EQ(ShownFill(gauge), c.fill);
        }
        // The gauge is destroyed and a frame run before the flag leaves scope at the end of this
        // pass.
        Engine::Object::Destroy(gauge->gameObject());
        clock.Advance();
    }
}

// Ending at 5 of 10 leaves just the count-up running, while ending at 10 also starts the full
// state. With 0 frames the gauge goes before the count-up has had a frame at all.
TEST_F(ShopBonusGaugeTest, DestroyingTheGaugeEndsTheCountUpWithTrue) {
    struct Case {
        const char* name;
        float end;
        int framesBefore;
    };
    const Case cases[] = {
        {"during the count-up", 5, 10},
        {"during the full state", 10, 10},
        {"before the first frame", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopBonusGauge* gauge = NewGauge();
        Engine::Rx::ReactiveProperty<bool> flag{true};
        gauge->Setup(flag);
        Engine::Task<bool> task = gauge->StartProgressAnimation(3, c.end, 10);
        clock.AdvanceFrames(c.framesBefore);
        ASSERT_FALSE(task.IsCompleted());
        Engine::Object::Destroy(gauge->gameObject());
        // From here on only the task and the flag are used, since the gauge pointer is no longer
        // valid. The task gets up to three frames to notice.
        for (int i = 0; i < 3 && !task.IsCompleted(); ++i) clock.Advance();
        ASSERT_TRUE(task.IsCompleted());
        // Destruction is an ordinary completion, so an awaiting caller has nothing to catch and
        // must look at the result before touching the gauge.
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_FALSE(task.IsCanceled());
        EXPECT_TRUE(task.Result());
        // The flag outlives the gauge: changing it reaches nothing.
        flag.SetValue(false);
        clock.Advance();
    }
}

TEST_F(ShopBonusGaugeTest, ALaterCountUpStopsTheEarlierOne) {
    ShopBonusGauge* gauge = NewGauge();
    Engine::Task<bool> first = gauge->StartProgressAnimation(0, 8, 10);
    clock.AdvanceFrames(5);
    Engine::Task<bool> second = gauge->StartProgressAnimation(2, 3, 10);
    clock.Advance();
    ASSERT_TRUE(first.IsCompleted());
    // An overtaken count-up also ends with false: the result says that the gauge still exists, not
    // that the count reached its end.
    EXPECT_FALSE(first.Result());
    for (int i = 0; i < 120 && !second.IsCompleted(); ++i) {
        clock.Advance();
        // The second run stops at 3/10 while the first was heading for 8/10, so a fill above 0.3
        // would mean the first is still writing.
        EXPECT_LE(Fill(gauge), 0.3f + 1e-4f);
    }
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(Text(gauge), "3/10");
}

}  // namespace
}  // namespace ShopGaugeTesting
