/*
 * Checks a handful of small UI components on objects built in code. Whatever fades, flies or waits
 * is driven by moving a TestClock by hand, so an assertion sits at a chosen moment of the
 * animation. Mirroring and trail geometry run as parameterized tables, while touch forwarding is
 * tested by calling the pointer handlers directly and comparing a shared event log. Objects made
 * outside a fixture are destroyed by their test or by the component under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/UiRaycastThrough.h"
#include "app/ui/widget/AutoFadeOut.h"
#include "app/ui/widget/PopCanvas.h"
#include "app/ui/widget/TrailEffect.h"
#include "app/ui/widget/UIFlip.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIVertex.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/EventTestScene.h"

namespace SmallHelpersTest {
namespace {

using namespace Tamsine::UI;
using Engine::Vector3;

// --- UIFlip -----------------------------------------------------------------------------------

struct FlipCase {
    const char* name;
    bool horizontal, vertical;
    Vector3 expected;  // where the vertex at (10, 5) goes
};

class UIFlipTest : public ::testing::TestWithParam<FlipCase> {};

// A coordinate is reflected as 2 * centre - old: x 10 becomes 100 - 10 = 90 and y 5 becomes 50 - 5
// = 45. The z of 7 must come through unchanged.
TEST_P(UIFlipTest, VerticesMirrorAboutTheCentreOfTheGraphicsRectangle) {
    Engine::TestClock clock;
    Engine::GameObject* go = Engine::GameObject::CreateUI("Flipped");
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    // A middle pivot would put the centre at (0, 0), where a flip that only negates coordinates
    // would pass too; the corner pivot tells the two apart.
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({100, 50});  // the rectangle spans (0, 0) to (100, 50): its centre is (50, 25)
    go->AddComponent<Engine::Image>();
    auto* flip = go->AddComponent<UIFlip>();
    flip->SetHorizontal(GetParam().horizontal);
    flip->SetVertical(GetParam().vertical);

    Engine::VertexHelper vertices;
    vertices.AddVert({10, 5, 7}, Engine::Color32(255, 255, 255, 255), Engine::Vector4());
    flip->ModifyMesh(vertices);
    Engine::UIVertex moved;
    vertices.PopulateUIVertex(moved, 0);
    EXPECT_EQ(moved.position, GetParam().expected);
    Engine::Object::DestroyImmediate(go);
}

INSTANTIATE_TEST_SUITE_P(Cases, UIFlipTest,
                         ::testing::Values(FlipCase{"None", false, false, {10, 5, 7}},
                                           FlipCase{"Horizontal", true, false, {90, 5, 7}},
                                           FlipCase{"Vertical", false, true, {10, 45, 7}},
                                           FlipCase{"Both", true, true, {90, 45, 7}}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

// --- PopCanvas --------------------------------------------------------------------------------

class PopCanvasTest : public UiKitTest::UiKitFixture {
protected:
    // The object is inactive while PopCanvas is added and given its button, so the button is in
    // place when activation runs. The CanvasGroup is fetched last: nothing here adds one, so it
    // has to come with the PopCanvas.
    PopCanvasTest() {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Pop", canvasRoot->transform());
        go->SetActive(false);
        closeButton = Engine::GameObject::CreateUI("close", go->transform())->AddComponent<ExButton>();
        pop = go->AddComponent<PopCanvas>();
        pop->closeButton = closeButton;
        go->SetActive(true);
        group = go->GetComponent<Engine::CanvasGroup>();
    }

    PopCanvas* pop = nullptr;
    ExButton* closeButton = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

// Touch blocking switches inside the call, before the clock moves, while the alpha needs the 0.2 s
// fade. At 0.1 s the quintic curve has reached 1 - 0.5^5 = 0.969 on the way in, and on the way out
// the same 0.969 is still left.
TEST_F(PopCanvasTest, ShowAndHideFadeAndSwitchTouchBlocking) {
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->blocksRaycasts());
    pop->Show();
    EXPECT_TRUE(group->blocksRaycasts());
    clock.AdvanceSeconds(0.1);
    EXPECT_GT(group->alpha(), 0.5f);  // quintic ease-out: most of the way at half time
    clock.AdvanceSeconds(0.15);
    EXPECT_EQ(group->alpha(), 1);
    pop->Hide();
    EXPECT_FALSE(group->blocksRaycasts());
    clock.AdvanceSeconds(0.1);
    EXPECT_GT(group->alpha(), 0.5f);  // quintic ease-in: little of the way at half time
    clock.AdvanceSeconds(0.15);
    EXPECT_EQ(group->alpha(), 0);
}

// Blocking is cleared as soon as a hide starts, so it shows whether a tap counted. Measured from
// the first tap, the second comes at 0.35 s and is dropped, the third at 0.70 s and hides. The
// third is only 0.35 s after the dropped one, so a dropped tap must not restart the wait.
TEST_F(PopCanvasTest, CloseTapsWithinTwoFadeTimesHideOnce) {
    pop->Show();
    clock.AdvanceSeconds(0.25);
    UiKitTest::Click(closeButton);
    EXPECT_FALSE(group->blocksRaycasts());
    // Shown again by its owner; a tap after the button's own lock but within 0.4 s is dropped.
    clock.AdvanceSeconds(0.35);
    pop->Show();
    UiKitTest::Click(closeButton);
    EXPECT_TRUE(group->blocksRaycasts());
    clock.AdvanceSeconds(0.35);
    UiKitTest::Click(closeButton);
    EXPECT_FALSE(group->blocksRaycasts());
}

// --- UiRaycastThrough -------------------------------------------------------------------------

// Back to front: the control below, the scroll view's viewport, the overlay that passes touches on.
class RaycastThroughTest : public ::testing::Test {
protected:
    // The three areas coincide and the pointer is inside them, so position alone does not choose
    // the receiver. Both probes write to one log: an event wrongly given to the viewport would add
    // an entry and fail the comparison.
    RaycastThroughTest() {
        const Engine::Rect area{100, 100, 200, 200};
        below = scene.MakeProbe("below", scene.root(), area);
        below->log = &log;
        Engine::Image* viewport = EventTest::EventScene::MakeImage("viewport", scene.root(), area);
        viewportProbe = viewport->gameObject()->AddComponent<EventTest::EventProbe>();
        viewportProbe->log = &log;
        Engine::Image* overlay = EventTest::EventScene::MakeImage("overlay", scene.root(), area);
        auto* scroll = overlay->gameObject()->AddComponent<Engine::ScrollRect>();
        scroll->SetViewport(static_cast<Engine::RectTransform*>(viewport->transform()));
        through = overlay->gameObject()->AddComponent<UiRaycastThrough>();
        data = Engine::PointerEventData(scene.eventSystem);
        data.SetPosition({200, 200});
    }

    // Declared first so that the clock exists before the scene and outlives it, as members are
    // destroyed in reverse order.
    Engine::TestClock clock;
    EventTest::EventScene scene;
    EventTest::EventLog log;
    EventTest::EventProbe* below = nullptr;
    EventTest::EventProbe* viewportProbe = nullptr;
    UiRaycastThrough* through = nullptr;
    Engine::PointerEventData data;
};

// The press has to be remembered beyond the release, because the click that follows still needs to
// know which control was pressed.
TEST_F(RaycastThroughTest, APressAndClickReachTheControlUnderTheViewport) {
    through->OnPointerDown(data);
    through->OnPointerUp(data);
    through->OnPointerClick(data);
    EXPECT_EQ(log, (EventTest::EventLog{"below:down", "below:up", "below:click"}));
    // The press is spent: a second click without a press passes nothing on.
    through->OnPointerClick(data);
    EXPECT_EQ(log.size(), 3u);
}

// When the control below takes the drag, its press is ended at once: up comes right after
// begindrag and before the first drag step. That uses up the press, so the later release and click
// add nothing.
TEST_F(RaycastThroughTest, AnAcceptedDragReleasesThePressFirstThenFollows) {
    through->OnPointerDown(data);
    through->OnInitializePotentialDrag(data);
    through->OnBeginDrag(data);
    through->OnPointerUp(data);  // the real release while dragging is not passed on again
    through->OnDrag(data);
    through->OnEndDrag(data);
    through->OnPointerClick(data);
    EXPECT_EQ(log, (EventTest::EventLog{"below:down", "below:initdrag", "below:begindrag", "below:up", "below:drag",
                                         "below:enddrag"}));
}

// (600, 600) lies outside the area, which ends at (300, 300), so the click no longer hits the
// pressed control. The log has no up because this test sends no release.
TEST_F(RaycastThroughTest, AClickAwayFromThePressedControlIsNotPassedOn) {
    through->OnPointerDown(data);
    data.SetPosition({600, 600});
    through->OnPointerClick(data);
    EXPECT_EQ(log, (EventTest::EventLog{"below:down"}));
}

// The control below must not stay pressed when its forwarder is switched off. Enabling again does
// not revive the press, so the real release adds no third entry.
TEST_F(RaycastThroughTest, DisablingWhilePressedReleasesTheControl) {
    through->OnPointerDown(data);
    through->SetEnabled(false);
    EXPECT_EQ(log, (EventTest::EventLog{"below:down", "below:up"}));
    through->SetEnabled(true);
    through->OnPointerUp(data);
    EXPECT_EQ(log.size(), 2u);
}

// --- TrailEffect ------------------------------------------------------------------------------

struct TrailCase {
    const char* name;
    float curvePoint;
    std::vector<Vector3> expected;
};

class TrailPathTest : public ::testing::TestWithParam<TrailCase> {};

// Points 0 and 4 lie at the fractions c and c2 of the way, pushed out by the amplitude in x. For
// 0.3, c2 = 0.3 + 0.7 / 2 = 0.65, which gives (10, 30, 12) and (10, 65, 26) on the way to (0, 100,
// 40). c2 is worked out from the unclamped value: -0.5 gives 0.25, where a clamped 0 would give
// 0.5.
TEST_P(TrailPathTest, ThePathBulgesByTheAmplitudeAtTheClampedCurvePoints) {
    Engine::TestClock clock;
    Engine::GameObject* go = Engine::GameObject::CreateUI("Trail");
    auto* trail = go->AddComponent<TrailEffect>();
    trail->curvePoint = GetParam().curvePoint;
    trail->amplitude = 10;
    const auto points = trail->PathPoints({0, 0, 0}, {0, 100, 40});
    // Ends the test before the loop could read past the six expected points.
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], GetParam().expected[i]) << "point " << i;
    Engine::Object::DestroyImmediate(go);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrailPathTest,
    ::testing::Values(
        // c clamped to 0, c2 = -0.5 + 1.5 / 2 = 0.25
        TrailCase{"BelowZero", -0.5f, {{10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 100, 40}, {10, 25, 10}, {0, 100, 40}}},
        TrailCase{"Default", 0.3f, {{10, 30, 12}, {0, 0, 0}, {10, 0, 12}, {0, 100, 40}, {10, 65, 26}, {0, 100, 40}}},
        // c clamped to 1, c2 = 1.5 - 0.25 clamped to 1
        TrailCase{"AboveOne", 1.5f,
                  {{10, 100, 40}, {0, 0, 0}, {10, 0, 40}, {0, 100, 40}, {10, 100, 40}, {0, 100, 40}}}),
    [](const ::testing::TestParamInfo<TrailCase>& info) { return std::string(info.param.name); });

// The checks bracket two events: the landing falls between 0.5 s and 1.05 s, the removal of the
// effect between 3.95 s and 4.15 s. The counter is read again at the end to catch a second
// callback.
TEST(TrailEffectTest, TheParticleFliesToTheTargetCallsBackAndTheEffectGoesLater) {
    Engine::TestClock clock;
    Engine::GameObject* go = Engine::GameObject::CreateUI("Trail");
    Engine::GameObject* particle = Engine::GameObject::CreateUI("particle", go->transform());
    particle->SetActive(false);
    auto* trail = go->AddComponent<TrailEffect>();
    trail->particleRoot = static_cast<Engine::RectTransform*>(particle->transform());
    Engine::ObjectRef<Engine::GameObject> effect(go);
    int finished = 0;
    trail->SetPointAndPlay({0, 0, 0}, {0, 300, 0}, [&] { ++finished; });
    EXPECT_TRUE(particle->activeSelf());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(finished, 0);
    EXPECT_GT(particle->transform()->position().x, 0);  // out on the bulge
    clock.AdvanceSeconds(0.55);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(particle->transform()->position(), Vector3(0, 300, 0));
    clock.AdvanceSeconds(2.9);
    EXPECT_TRUE(effect);
    clock.AdvanceSeconds(0.2);
    EXPECT_FALSE(effect);
    EXPECT_EQ(finished, 1);
}

// The extra second runs beyond the landing time, so a tween that survived the destroy would have
// called back by then. The active count shows that it was ended, not just silenced.
TEST(TrailEffectTest, DestroyingTheEffectMidFlightStopsItWithoutCallingBack) {
    Engine::TestClock clock;
    Engine::GameObject* go = Engine::GameObject::CreateUI("Trail");
    Engine::GameObject* particle = Engine::GameObject::CreateUI("particle", go->transform());
    auto* trail = go->AddComponent<TrailEffect>();
    trail->particleRoot = static_cast<Engine::RectTransform*>(particle->transform());
    int finished = 0;
    trail->SetPointAndPlay({0, 0, 0}, {0, 300, 0}, [&] { ++finished; });
    clock.AdvanceSeconds(0.5);
    Engine::Object::DestroyImmediate(go);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// The callback destroys the very object whose component is calling it, so the component must not
// touch itself after the call returns.
TEST(TrailEffectTest, ACallbackThatDestroysTheEffectAtOnceIsSafe) {
    Engine::TestClock clock;
    Engine::GameObject* go = Engine::GameObject::CreateUI("Trail");
    Engine::GameObject* particle = Engine::GameObject::CreateUI("particle", go->transform());
    auto* trail = go->AddComponent<TrailEffect>();
    trail->particleRoot = static_cast<Engine::RectTransform*>(particle->transform());
    Engine::ObjectRef<Engine::GameObject> effect(go);
    trail->SetPointAndPlay({0, 0, 0}, {0, 300, 0}, [&] { Engine::Object::DestroyImmediate(effect.Get()); });
    clock.AdvanceSeconds(1.1);
    EXPECT_FALSE(effect);
}

// --- AutoFadeOut ------------------------------------------------------------------------------

class AutoFadeOutTest : public ::testing::Test {
protected:
    AutoFadeOutTest() {
        notice = Engine::GameObject::CreateUI("Notice");
        fade = notice->AddComponent<AutoFadeOut>();
        group = notice->GetComponent<Engine::CanvasGroup>();
    }
    // One test destroys the notice itself; the reference is then false and the second destroy is
    // skipped.
    ~AutoFadeOutTest() override {
        if (notice) Engine::Object::DestroyImmediate(notice.Get());
    }

    Engine::TestClock clock;
    Engine::ObjectRef<Engine::GameObject> notice;
    AutoFadeOut* fade = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

// The checks fall at 0.3 s, 3.2 s and 3.6 s: fully visible by the first, still so at the second,
// faded and switched off by the third.
TEST_F(AutoFadeOutTest, AShowFadesInStaysFadesOutAndDeactivates) {
    EXPECT_FALSE(notice->activeSelf());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0);
    Engine::Task<void> shown = fade->Show();
    EXPECT_TRUE(notice->activeSelf());
    clock.AdvanceSeconds(0.3);
    EXPECT_EQ(group->alpha(), 1);
    clock.AdvanceSeconds(2.9);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_TRUE(notice->activeSelf());
    clock.AdvanceSeconds(0.4);
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
}

// The second Show takes over without a jump: the alpha stays at the value reached instead of going
// back to 0. The cancelled run must also skip its closing deactivation, or the notice would vanish
// under the new show. The 4 s outlast a whole show.
TEST_F(AutoFadeOutTest, ANewShowCancelsTheRunningOneWhichStopsWhereItWas) {
    Engine::Task<void> first = fade->Show();
    clock.AdvanceSeconds(0.1);
    const float reached = group->alpha();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    Engine::Task<void> second = fade->Show();
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_EQ(group->alpha(), reached);
    EXPECT_TRUE(notice->activeSelf());
    clock.AdvanceSeconds(4);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(notice->activeSelf());
}

// The last advance has no assertion of its own. It passes the moment of the fade-out, so a step
// left over from the cancelled show would run here against the destroyed object.
TEST_F(AutoFadeOutTest, DestroyingTheComponentCancelsTheShow) {
    Engine::Task<void> shown = fade->Show();
    clock.AdvanceSeconds(1);
    Engine::Object::DestroyImmediate(notice.Get());
    EXPECT_TRUE(shown.IsCanceled());
    clock.AdvanceSeconds(5);
}

}  // namespace
}  // namespace SmallHelpersTest
