#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/initialtrial/ScrollReveal.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using Tamsine::UI::InitialTrial::ScrollEffectItem;
using Tamsine::UI::InitialTrial::ScrollReveal;
using Tamsine::UI::TemplatePlacement::PlaceTopLeft;
using Kind = ScrollReveal::Kind;

// A visible area 400 units high with items whose top edges lie 300 and 700 units below its top;
// each item rests at local y 10 in a holder of its own.
class ScrollRevealTest : public ::testing::Test {
protected:
    static constexpr float AreaHeight = 400;
    static constexpr float RestY = 10;

    ScrollRevealTest() {
        root = Engine::GameObject::CreateUI("root");
        Tamsine::UI::TemplatePlacement::MoveTopLeft(root.Get(), 0, 0, 750, 1334);
        area = PlaceTopLeft("area", root->transform(), 0, 100, 750, AreaHeight);
    }
    ~ScrollRevealTest() override {
        Engine::Tweens::KillAll();
        if (Engine::GameObject* alive = root.Get()) Engine::Object::DestroyImmediate(alive);
        clock.Advance();
    }

    // The item sits in the area's space so that its measured distance is `top` exactly.
    ScrollEffectItem Add(Kind kind, float top) {
        Engine::GameObject* holder = PlaceTopLeft("holder", area.Get()->transform(), 40, top + RestY, 40, 40);
        Engine::GameObject* object = PlaceTopLeft("item", holder->transform(), 0, 0, 40, 40);
        auto* rect = static_cast<Engine::RectTransform*>(object->transform());
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        // Centred RestY below the holder's top-left pivot: its top edge lands on `top`.
        rect->SetLocalPosition({0, -RestY, 0});
        ScrollEffectItem item;
        if (kind == Kind::Image) {
            auto* image = object->AddComponent<Engine::Image>();
            image->SetColor({0.2f, 0.4f, 0.9f, 1});
            item.target = Engine::ObjectRef<Engine::Graphic>(image);
        } else {
            item.group = Engine::ObjectRef<Engine::CanvasGroup>(object->AddComponent<Engine::CanvasGroup>());
            object->AddComponent<Engine::Image>();
        }
        return item;
    }

    std::vector<ScrollEffectItem> OpenWith(ScrollReveal& reveal, const std::vector<float>& tops) {
        std::vector<ScrollEffectItem> items;
        for (float top : tops) items.push_back(Add(reveal.RevealKind(), top));
        reveal.Open(items, *static_cast<Engine::RectTransform*>(area.Get()->transform()));
        return items;
    }

    static Engine::GameObject* ObjectOf(const ScrollEffectItem& item) {
        if (Engine::Graphic* image = item.target.Get()) return image->gameObject();
        if (Engine::CanvasGroup* group = item.group.Get()) return group->gameObject();
        return nullptr;
    }
    static float Alpha(const ScrollEffectItem& item) {
        if (Engine::Graphic* image = item.target.Get()) return image->color().a;
        return item.group.Get()->alpha();
    }
    static float Y(const ScrollEffectItem& item) { return ObjectOf(item)->transform()->localPosition().y; }
    static bool Active(const ScrollEffectItem& item) { return ObjectOf(item)->activeSelf(); }

    // A frame for the tweens to start, then their whole run.
    void RunOut() {
        clock.Advance();
        clock.AdvanceSeconds(ScrollReveal::Duration + 0.1);
    }

    Engine::TestClock clock;
    Engine::ObjectRef<Engine::GameObject> root;
    Engine::ObjectRef<Engine::GameObject> area;
};

TEST_F(ScrollRevealTest, OpeningMeasuresEachItemAndHidesItTheImageSwitchedOffTheGroupFaded) {
    for (Kind kind : {Kind::Image, Kind::Group}) {
        SCOPED_TRACE(kind == Kind::Image ? "image" : "group");
        ScrollReveal reveal(kind);
        std::vector<ScrollEffectItem> items = OpenWith(reveal, {300, 700});
        ASSERT_EQ(items.size(), 2u);
        EXPECT_FLOAT_EQ(items[0].posYFromContentTop, 300);
        EXPECT_FLOAT_EQ(items[1].posYFromContentTop, 700);
        EXPECT_FLOAT_EQ(items[0].defaultY, -RestY);
        EXPECT_FLOAT_EQ(reveal.BeforeScroll(), 0);
        for (const ScrollEffectItem& item : items) {
            EXPECT_EQ(Active(item), kind == Kind::Group);
            if (kind == Kind::Group) {
                EXPECT_FLOAT_EQ(Alpha(item), 0);
            }
        }
    }
}

TEST_F(ScrollRevealTest, AnItemEntersOnceItsTopComesWithinTheUpperThreeQuartersAndLeavesOnceItIsBelowAgain) {
    // The item's top is 300 below the area's top; three quarters of the area are 300.
    struct Step {
        float contentY;
        bool entering;  // a fade-in starts at this step
        bool leaving;   // a fade-out starts at this step
    };
    const std::vector<Step> steps = {
        {-0.5f, false, false},  // 299.5: still below the line
        {0, true, false},       // exactly on the line counts as within
        {120, false, false},    // further in: nothing new
        {0, false, false},      // back onto the line: still within
        {-0.5f, false, true},   // just below it again
        {-40, false, false},    // further below: nothing new
        {1, true, false},
    };
    for (Kind kind : {Kind::Image, Kind::Group}) {
        SCOPED_TRACE(kind == Kind::Image ? "image" : "group");
        ScrollReveal reveal(kind);
        std::vector<ScrollEffectItem> items = OpenWith(reveal, {300});
        ScrollEffectItem& item = items[0];
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Engine::Sequence before = item.sequence;
            reveal.OnScroll(items, steps[i].contentY, AreaHeight);
            EXPECT_FLOAT_EQ(reveal.BeforeScroll(), steps[i].contentY + AreaHeight * 0.75f);
            const bool started = !(item.sequence == before);
            EXPECT_EQ(started, steps[i].entering || steps[i].leaving);
            if (steps[i].entering) {
                // Starts invisible 50 units below its resting place, in view.
                EXPECT_FLOAT_EQ(Alpha(item), 0);
                EXPECT_FLOAT_EQ(Y(item), -RestY - ScrollReveal::MoveY);
                EXPECT_TRUE(Active(item));
                RunOut();
                EXPECT_FLOAT_EQ(Alpha(item), 1);
                EXPECT_FLOAT_EQ(Y(item), -RestY);
                EXPECT_TRUE(Active(item));
            }
            if (steps[i].leaving) {
                RunOut();
                EXPECT_FLOAT_EQ(Alpha(item), 0);
                EXPECT_FLOAT_EQ(Y(item), -RestY - ScrollReveal::MoveY);
                // Only an image is switched off at the end; a group stays active.
                EXPECT_EQ(Active(item), kind == Kind::Group);
            }
        }
    }
}

TEST_F(ScrollRevealTest, TheFirstScrollRevealsEveryItemAlreadyWithinTheLineButNoneAtOrAboveTheTop) {
    ScrollReveal reveal(Kind::Image);
    std::vector<ScrollEffectItem> items = OpenWith(reveal, {0, 120, 300, 700});
    reveal.OnScroll(items, 0, AreaHeight);
    EXPECT_FALSE(Active(items[0]));
    EXPECT_TRUE(Active(items[1]));
    EXPECT_TRUE(Active(items[2]));
    EXPECT_FALSE(Active(items[3]));
    // Scrolling far on brings the last one in; the one at the top never comes.
    reveal.OnScroll(items, 500, AreaHeight);
    EXPECT_TRUE(Active(items[3]));
    EXPECT_FALSE(Active(items[0]));
}

TEST_F(ScrollRevealTest, TheFadeEasesTheMoveOutQuadraticallyAndTheAlphaLinearly) {
    ScrollReveal reveal(Kind::Image);
    std::vector<ScrollEffectItem> items = OpenWith(reveal, {300});
    reveal.OnScroll(items, 0, AreaHeight);
    clock.Advance();
    // A quarter of the way in time: alpha a quarter, the move 1 - (3/4)^2 of the way.
    const float start = items[0].sequence.Elapsed();
    clock.AdvanceSeconds(ScrollReveal::Duration / 4 - start);
    const float t = items[0].sequence.Elapsed() / ScrollReveal::Duration;
    EXPECT_NEAR(Alpha(items[0]), t, 0.02f);
    const float eased = 1 - (1 - t) * (1 - t);
    EXPECT_NEAR(Y(items[0]), -RestY - ScrollReveal::MoveY + ScrollReveal::MoveY * eased, 0.5f);
}

TEST_F(ScrollRevealTest, ComingBackDuringAFadeOutStartsAFreshFadeInThatTheOldEndNeverSwitchesOff) {
    ScrollReveal reveal(Kind::Image);
    std::vector<ScrollEffectItem> items = OpenWith(reveal, {300});
    reveal.OnScroll(items, 0, AreaHeight);
    RunOut();
    reveal.OnScroll(items, -100, AreaHeight);
    clock.Advance();
    clock.AdvanceSeconds(ScrollReveal::Duration / 2);
    ASSERT_TRUE(Active(items[0]));
    reveal.OnScroll(items, 50, AreaHeight);
    EXPECT_FLOAT_EQ(Alpha(items[0]), 0);
    EXPECT_FLOAT_EQ(Y(items[0]), -RestY - ScrollReveal::MoveY);
    RunOut();
    EXPECT_TRUE(Active(items[0]));
    EXPECT_FLOAT_EQ(Alpha(items[0]), 1);
    EXPECT_FLOAT_EQ(Y(items[0]), -RestY);
}

TEST_F(ScrollRevealTest, ClosingStopsEveryRunningFadeWhereItStandsWithoutItsEnd) {
    for (bool fadingOut : {false, true}) {
        SCOPED_TRACE(fadingOut ? "fading out" : "fading in");
        ScrollReveal reveal(Kind::Image);
        std::vector<ScrollEffectItem> items = OpenWith(reveal, {300});
        reveal.OnScroll(items, 0, AreaHeight);
        if (fadingOut) {
            RunOut();
            reveal.OnScroll(items, -100, AreaHeight);
        }
        clock.Advance();
        clock.AdvanceSeconds(ScrollReveal::Duration / 2);
        const float alpha = Alpha(items[0]), y = Y(items[0]);
        ASSERT_GT(alpha, 0.1f);
        ASSERT_LT(alpha, 0.9f);
        reveal.Close(items);
        EXPECT_FALSE(items[0].sequence.IsActive());
        RunOut();
        EXPECT_FLOAT_EQ(Alpha(items[0]), alpha);
        EXPECT_FLOAT_EQ(Y(items[0]), y);
        // A fade-out stopped early never reaches the end that switches the image off.
        EXPECT_TRUE(Active(items[0]));
        Engine::Object::DestroyImmediate(ObjectOf(items[0])->transform()->parent()->gameObject());
    }
}

TEST_F(ScrollRevealTest, ItemsWhoseObjectsAreGoneAreSkipped) {
    ScrollReveal reveal(Kind::Image);
    std::vector<ScrollEffectItem> items = OpenWith(reveal, {100, 200});
    reveal.OnScroll(items, 0, AreaHeight);
    clock.Advance();
    Engine::Object::DestroyImmediate(ObjectOf(items[0]));
    RunOut();
    reveal.OnScroll(items, -300, AreaHeight);
    RunOut();
    EXPECT_FALSE(items[0].target);
    EXPECT_FALSE(Active(items[1]));
    reveal.Close(items);
}

}  // namespace
