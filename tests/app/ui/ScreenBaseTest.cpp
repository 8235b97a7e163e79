/*
 * Tests how a screen opens, closes, shows, hides and takes input, through the layer manager and on
 * the transition runner alone. A template builder registered under the Setting path reads
 * file-level variables to decide the next screen's transitions and canvases, so these are set
 * before a screen is opened and reset when the fixture ends. The runner moves, scales and fades a
 * panel by the clock, which the tests step by hand to look at start, middle and end. The last
 * tests cover buttons that report an enum value.
 */
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/AbstractUIEvent.h"
#include "app/ui/layer/SubLayerTransitionRunner.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace ScreenBaseTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TransitionType;

// Adds nothing, so what the tests see is the behaviour of AbstractSubLayer itself.
class Screen : public Tamsine::AbstractSubLayer {};

// The transition types the next screen built from the test template gets.
TransitionType nextInTypeOfTest = TransitionType::None;
// The builder is registered as a plain function that gets only the parent, so these settings have
// to reach it through variables.
TransitionType nextOutTypeOfTest = TransitionType::None;
// Whether the next screen has a canvas of its own and a nested one, each with a touch receiver.
bool nextWithCanvasOfTest = false;

Engine::GameObject* BuildScreenOfBaseTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Screen", parent);
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({300, 200});
    auto* screen = go->AddComponent<Screen>();
    // Both types must be in place before the builder returns, because the opening transition
    // starts as the screen is added.
    screen->inTransitionType = nextInTypeOfTest;
    screen->outTransitionType = nextOutTypeOfTest;
    if (nextWithCanvasOfTest) {
        go->AddComponent<Engine::Canvas>();
        go->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* nested = Engine::GameObject::CreateUI("Nested", go->transform());
        nested->AddComponent<Engine::Canvas>();
        nested->AddComponent<Engine::GraphicRaycaster>();
    }
    return go;
}

class ScreenTest : public UiKitTest::UiKitFixture {
protected:
    ScreenTest() { Engine::Templates::Register(Path(), &BuildScreenOfBaseTest); }
    // The template registration and the variables outlive the fixture, so both are put back here;
    // a leftover value would change the screens of the next test.
    ~ScreenTest() override {
        Engine::Templates::Unregister(Path());
        nextInTypeOfTest = nextOutTypeOfTest = TransitionType::None;
        nextWithCanvasOfTest = false;
    }
    static const std::string& Path() { return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Setting); }

    // Returns with the opening just begun: the frame that loads the template also adds the screen,
    // so a caller can still read the start pose.
    Screen* Open(TransitionType in, TransitionType out = TransitionType::None) {
        nextInTypeOfTest = in;
        nextOutTypeOfTest = out;
        // Loads the template on the next frame; the opening starts with the add.
        Engine::Task<Screen*> opening = layers->AddOverlappingAsync<Screen>(LayerType::Middle, SubLayerType::Setting);
        clock.Advance();
        EXPECT_TRUE(opening.IsCompleted());
        return Keep(opening.Result());
    }
    static Engine::RectTransform* Rect(Screen* screen) {
        return static_cast<Engine::RectTransform*>(screen->transform());
    }
    // The template adds no CanvasGroup, so this relies on the screen getting one when it opens.
    static float Alpha(Screen* screen) { return screen->GetComponent<Engine::CanvasGroup>()->alpha(); }
};

// ---- opening transitions

struct OpeningCase {
    const char* name;
    TransitionType type;
    // Offset from the rest place at (0, 0), with y pointing up: Top starts at y 20.
    Engine::Vector2 startPosition;
    Engine::Vector2 startScale;
    float startAlpha;
};

// ScreenTest is not a parameterised fixture, so the parameter comes in through WithParamInterface.
class OpeningTest : public ScreenTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, TheScreenStartsOffsetOrCollapsedAndEndsAtRest) {
    const OpeningCase& c = GetParam();
    Screen* screen = Open(c.type);
    EXPECT_EQ(Rect(screen)->anchoredPosition(), c.startPosition);
    EXPECT_FLOAT_EQ(Rect(screen)->localScale().x, c.startScale.x);
    EXPECT_FLOAT_EQ(Rect(screen)->localScale().y, c.startScale.y);
    EXPECT_FLOAT_EQ(Alpha(screen), c.startAlpha);

    clock.AdvanceSeconds(0.2);
    EXPECT_EQ(Rect(screen)->anchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_EQ(Rect(screen)->localScale(), Engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
}

// Directions add up per axis: Left and Top give (-20, 20). Slides and Fade start transparent,
// while Horizontal and Vertical start opaque with one side of the scale at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningTest,
    ::testing::Values(OpeningCase{"Top", TransitionType::Top, {0, 20}, {1, 1}, 0},
                      OpeningCase{"LeftTop", TransitionType::Left | TransitionType::Top, {-20, 20}, {1, 1}, 0},
                      OpeningCase{"BottomRight", TransitionType::Bottom | TransitionType::Right, {20, -20}, {1, 1}, 0},
                      OpeningCase{"Fade", TransitionType::Fade, {0, 0}, {1, 1}, 0},
                      OpeningCase{"Horizontal", TransitionType::Horizontal, {0, 0}, {0, 1}, 1},
                      // Vertical wins: only the height grows.
                      OpeningCase{"VerticalWins", TransitionType::Vertical | TransitionType::Horizontal, {0, 0}, {1, 0}, 1}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ASlideIsOpaqueAtHalfTimeAndAtItsPlaceAtTheEnd) {
    Screen* screen = Open(TransitionType::Top);
    // Half of the duration: without the Fade flag a slide's alpha runs at double speed and is
    // already 1 while the panel is still moving.
    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(Alpha(screen), 1, 0.01f);
    EXPECT_GT(Rect(screen)->anchoredPosition().y, 0);
    clock.AdvanceSeconds(0.06);
    EXPECT_EQ(Rect(screen)->anchoredPosition(), Engine::Vector2(0, 0));
}

TEST_F(ScreenTest, ClosingWithFadeAndRightSlidesRightAndFadesOverTheWholeDuration) {
    Screen* screen = Open(TransitionType::None, TransitionType::Fade | TransitionType::Right);
    Engine::Task<void> closing = screen->CloseWait(false);
    // With Fade the alpha uses the whole duration, so at half time it is near 0.5, and the offset
    // is near 20 * 0.5 = 10.
    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(Alpha(screen), 0.5f, 0.1f);
    EXPECT_NEAR(Rect(screen)->anchoredPosition().x, 10, 2);
    Await(std::move(closing));
    EXPECT_TRUE(screen->Closed());
}

TEST_F(ScreenTest, WithoutTransitionTheScreenOpensAtOnceAndTakesTheBackKeyAtOnce) {
    Screen* screen = Open(TransitionType::None);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    EXPECT_TRUE(layers->OnBack());
    EXPECT_TRUE(screen->Closed());
}

TEST_F(ScreenTest, TheBackKeyDuringTheOpeningIsTakenAndDoesNothing) {
    Screen* screen = Open(TransitionType::Fade);
    // The key is reported as taken even though the screen stays open; the same press closes it
    // once the opening is over.
    EXPECT_TRUE(layers->OnBack());
    EXPECT_FALSE(screen->Closed());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(layers->OnBack());
    EXPECT_TRUE(screen->Closed());
}

// ---- show and hide in place

TEST_F(ScreenTest, HidingRefusesTouchesAtOnceThenDeactivatesAndReportsTheEnd) {
    Screen* screen = Open(TransitionType::None, TransitionType::Fade);
    int ends = 0;
    auto sub = screen->CompleteTransitionObs().Subscribe([&](Engine::Rx::Unit) { ++ends; });

    screen->Show(false);
    // Touches are refused before the fade has run, while the object must stay active so that the
    // fade can be seen.
    EXPECT_FALSE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    clock.AdvanceSeconds(0.2);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(ends, 1);

    // Hiding a hidden screen reports no further end, so the count stays at 1.
    screen->Show(false);
    clock.AdvanceSeconds(0.2);
    EXPECT_EQ(ends, 1);

    screen->Show(true);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    clock.AdvanceSeconds(0.2);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(screen->Closed());
}

TEST_F(ScreenTest, DisposeClosesAtOnceWithoutTheClosingTransition) {
    Screen* screen = Open(TransitionType::None, TransitionType::Fade);
    // Removal happens within the call, so Exists is already false with no frame in between.
    screen->Dispose();
    EXPECT_TRUE(screen->Closed());
    EXPECT_FLOAT_EQ(Alpha(screen), 1);  // no fade ran
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::Setting));
}

TEST_F(ScreenTest, ScreensShareTheSafeAreaAndTheSoundPlayerSetAtStartUp) {
    UiKitTest::RecordingSePlayer player;
    Tamsine::AbstractSubLayer::SetStaticMethod(&player, {44, 34, 0, 0});
    EXPECT_EQ(Tamsine::AbstractSubLayer::SafeAreaSize(), Brivel::UI::SafeAreaSize(44, 34, 0, 0));
    Screen* screen = Open(TransitionType::None);
    screen->PlaySe("tap", 0.5f);
    screen->PlayJingle("fanfare");
    // The silent open sound plays nothing.
    EXPECT_THAT(player.played, ::testing::ElementsAre("se:tap@0.500000", "jingle:fanfare"));
}

// ---- the runner alone

TEST_F(ScreenTest, ANewTransitionStopsTheOneUnderWayWithoutFinishingIt) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Panel", canvasRoot->transform());
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    auto runner = std::make_shared<Tamsine::SubLayerTransitionRunner>(
        static_cast<Engine::RectTransform*>(go->transform()), group, 0.2f, 0.2f);
    EXPECT_FALSE(runner->Finished());
    EXPECT_FALSE(runner->IsShow());

    // The hide below starts at 0.05 s of a 0.2 s show. The show's task ends on the next frame, but
    // Finished() stays false because the hide is still running.
    Engine::Task<void> showing = runner->TransitionAsync(TransitionType::Fade, true, {});
    clock.AdvanceSeconds(0.05);
    Engine::Task<void> hiding = runner->TransitionAsync(TransitionType::Fade, false, {});
    clock.Advance();
    EXPECT_TRUE(showing.IsCompleted());
    EXPECT_FALSE(runner->Finished());
    Await(std::move(hiding), 30);
    EXPECT_TRUE(runner->Finished());
    EXPECT_FALSE(runner->IsShow());
    EXPECT_FLOAT_EQ(group->alpha(), 0);

    Engine::CancellationTokenSource cancelled;
    // A token cancelled beforehand still lets IsShow() switch to true, but no frame is applied, so
    // the alpha stays at the 0 the hide left.
    cancelled.Cancel();
    Engine::Task<void> skipped = runner->TransitionAsync(TransitionType::Fade, true, cancelled.Token());
    EXPECT_TRUE(skipped.IsCompleted());
    EXPECT_TRUE(runner->IsShow());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

// A runner of its own on a bare panel, for the frame-by-frame cases.
class RunnerTest : public UiKitTest::UiKitFixture {
protected:
    // The rest place (5, 7) is set before the runner is built and differs from zero, so the tests
    // can tell an offset added to it from an absolute position. The depth scale of 3 makes the
    // reset to 1 visible.
    std::shared_ptr<Tamsine::SubLayerTransitionRunner> Runner(bool withGroup) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Panel", canvasRoot->transform());
        rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetAnchoredPosition({5, 7});
        rect->SetLocalScale({1, 1, 3});
        group = withGroup ? go->AddComponent<Engine::CanvasGroup>() : nullptr;
        return std::make_shared<Tamsine::SubLayerTransitionRunner>(rect, group, 0.1f, 0.1f);
    }

    Engine::RectTransform* rect = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

TEST_F(RunnerTest, ATransitionStartedWhileTheClockReadsZeroRunsItsWholeLength) {
    // A start time of 0 has to count as a real start: at 0.05 s the fade must be half done,
    // neither finished nor still waiting.
    ASSERT_EQ(Engine::Time::time(), 0);
    auto runner = Runner(true);
    Engine::Task<void> showing = runner->TransitionAsync(TransitionType::Fade, true, {});
    EXPECT_FALSE(runner->Finished());
    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.1f);
    EXPECT_FALSE(showing.IsCompleted());
    clock.AdvanceSeconds(0.07);
    Await(std::move(showing));
    EXPECT_TRUE(runner->Finished());
    EXPECT_TRUE(runner->IsShow());
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(RunnerTest, WithoutACanvasGroupASlideAndFadeStillMovesScalesAndEnds) {
    auto runner = Runner(false);
    Engine::Task<void> hiding =
        runner->TransitionAsync(TransitionType::Fade | TransitionType::Bottom | TransitionType::Horizontal, false, {});
    clock.AdvanceSeconds(0.05);
    EXPECT_LT(rect->anchoredPosition().y, 7);
    EXPECT_LT(rect->localScale().x, 1);
    clock.AdvanceSeconds(0.06);
    Await(std::move(hiding));
    EXPECT_TRUE(runner->Finished());
    EXPECT_FALSE(runner->IsShow());
    // Past the end the linear fraction would overshoot: the position stops at the offset.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 5);
    // The rest place 7 minus the offset of 20. Below, Horizontal takes only the width to 0, and
    // the depth has gone from 3 to 1.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -13);
    EXPECT_FLOAT_EQ(rect->localScale().x, 0);
    EXPECT_FLOAT_EQ(rect->localScale().y, 1);
    EXPECT_FLOAT_EQ(rect->localScale().z, 1);
}

TEST_F(RunnerTest, EveryFrameSetsTheDepthScaleToOneAndTheRestPlaceIsTheOneCaptured) {
    auto runner = Runner(true);
    Engine::Task<void> showing = runner->TransitionAsync(TransitionType::Right, true, {});
    clock.Advance();
    EXPECT_FLOAT_EQ(rect->localScale().z, 1);
    // The start is 5 + 20 = 25. One frame of 1/60 s is a sixth of 0.1 s, about 3.3 units, which
    // the tolerance of 4 covers.
    EXPECT_NEAR(rect->anchoredPosition().x, 25, 4);
    Await(std::move(showing));
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(5, 7));
    EXPECT_EQ(rect->localScale(), Engine::Vector3(1, 1, 1));
}

// ---- canvas and touches

TEST_F(ScreenTest, ACoveredScreenStopsDrawingButStaysActive) {
    // Set before both Open() calls, since drawing is switched on the canvas that the template
    // adds.
    nextWithCanvasOfTest = true;
    Screen* lower = Open(TransitionType::None);
    Screen* upper = Open(TransitionType::None);
    EXPECT_FALSE(lower->GetCanvas()->enabled());
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    EXPECT_TRUE(upper->GetCanvas()->enabled());
    upper->Dispose();
    clock.Advance();
    EXPECT_TRUE(lower->GetCanvas()->enabled());
}

TEST_F(ScreenTest, TheLayersHitMaskSwitchesTheTouchReceiversUnderTheScreen) {
    nextWithCanvasOfTest = true;
    Screen* screen = Open(TransitionType::None);
    ASSERT_EQ(screen->GetRaycasters().size(), 2u);
    // The mask works on the receivers of one layer type. Show() uses blocksRaycasts instead, so
    // the two switches stay apart and neither undoes the other.
    layers->SetLayerHitEnable(false, LayerType::Middle);
    for (const auto& raycaster : screen->GetRaycasters()) EXPECT_FALSE(raycaster->enabled());
    // The canvas group is left as it was.
    EXPECT_TRUE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    layers->SetLayerHitEnable(true, LayerType::Middle);
    for (const auto& raycaster : screen->GetRaycasters()) EXPECT_TRUE(raycaster->enabled());
}

// ---- event buttons

enum class PaletteEventOfTest { None, Undo, Redo };

class PaletteEventButton : public Tamsine::UI::AbstractUIEvent<PaletteEventOfTest> {};

TEST_F(ScreenTest, AnEventButtonReportsTheValueItHoldsAtEachClick) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Event", canvasRoot->transform());
    go->AddComponent<Engine::Image>();
    auto* button = go->AddComponent<Tamsine::UI::ExButton>();
    auto* event = go->AddComponent<PaletteEventButton>();
    event->SetEventType(PaletteEventOfTest::Undo);
    EXPECT_EQ(event->Button(), button);

    std::vector<PaletteEventOfTest> seen;
    Engine::Disposable sub = event->OnClickObservable().Subscribe([&](PaletteEventOfTest e) { seen.push_back(e); });
    // Each click takes the app-wide button lock; the test lifts it between clicks.
    UiKitTest::Click(button);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    // Changed after subscribing: the second click reports Redo, so the value is read at the click
    // and not when the observable is made.
    event->SetEventType(PaletteEventOfTest::Redo);
    UiKitTest::Click(button);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    // The lock is lifted before this, so the third click is missing from seen because of the
    // Dispose() and not because of the lock.
    sub.Dispose();
    UiKitTest::Click(button);
    EXPECT_THAT(seen, ::testing::ElementsAre(PaletteEventOfTest::Undo, PaletteEventOfTest::Redo));
}

TEST_F(ScreenTest, AnEventButtonWithoutAButtonReportsNothing) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Event", canvasRoot->transform());
    auto* event = go->AddComponent<PaletteEventButton>();
    EXPECT_EQ(event->Button(), nullptr);
    bool any = false;
    // Without a button the observable must still accept a subscriber, which then hears nothing.
    Engine::Disposable sub = event->OnClickObservable().Subscribe([&](PaletteEventOfTest) { any = true; });
    EXPECT_FALSE(any);
}

}  // namespace
}  // namespace ScreenBaseTest
