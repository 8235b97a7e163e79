#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/SubLayerTransitionRunner.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"

namespace ScreenBaseTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::TransitionType;

class Screen : public Tamsine::AbstractSubLayer {};

// The transition types the next screen built from the test template gets.
TransitionType nextInTypeOfTest = TransitionType::None;
TransitionType nextOutTypeOfTest = TransitionType::None;

Engine::GameObject* BuildScreenOfBaseTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Screen", parent);
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({300, 200});
    auto* screen = go->AddComponent<Screen>();
    screen->inTransitionType = nextInTypeOfTest;
    screen->outTransitionType = nextOutTypeOfTest;
    return go;
}

class ScreenTest : public UiKitTest::UiKitFixture {
protected:
    ScreenTest() { Engine::Templates::Register(Path(), &BuildScreenOfBaseTest); }
    ~ScreenTest() override {
        Engine::Templates::Unregister(Path());
        nextInTypeOfTest = nextOutTypeOfTest = TransitionType::None;
    }
    static const std::string& Path() { return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Setting); }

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
    static float Alpha(Screen* screen) { return screen->GetComponent<Engine::CanvasGroup>()->alpha(); }
};

// ---- opening transitions

struct OpeningCase {
    const char* name;
    TransitionType type;
    Engine::Vector2 startPosition;
    Engine::Vector2 startScale;
    float startAlpha;
};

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
    clock.AdvanceSeconds(0.05);
    EXPECT_NEAR(Alpha(screen), 1, 0.01f);
    EXPECT_GT(Rect(screen)->anchoredPosition().y, 0);
    clock.AdvanceSeconds(0.06);
    EXPECT_EQ(Rect(screen)->anchoredPosition(), Engine::Vector2(0, 0));
}

TEST_F(ScreenTest, ClosingWithFadeAndRightSlidesRightAndFadesOverTheWholeDuration) {
    Screen* screen = Open(TransitionType::None, TransitionType::Fade | TransitionType::Right);
    Engine::Task<void> closing = screen->CloseWait(false);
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
    EXPECT_FALSE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    clock.AdvanceSeconds(0.2);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(ends, 1);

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
    cancelled.Cancel();
    Engine::Task<void> skipped = runner->TransitionAsync(TransitionType::Fade, true, cancelled.Token());
    EXPECT_TRUE(skipped.IsCompleted());
    EXPECT_TRUE(runner->IsShow());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

}  // namespace
}  // namespace ScreenBaseTest
