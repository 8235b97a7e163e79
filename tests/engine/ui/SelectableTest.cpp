#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace EventTest;

namespace SelectableTests {
namespace {

const Rect Area{100, 100, 200, 100};
const Vector2 Inside{150, 150};
const Vector2 Outside{600, 1000};

ColorBlock DistinctColors(float fadeDuration = 0) {
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {1, 0, 0, 1};
    colors.pressedColor = {0, 1, 0, 1};
    colors.selectedColor = {0, 0, 1, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    colors.colorMultiplier = 1;
    colors.fadeDuration = fadeDuration;
    return colors;
}

// A button on an image in the scene, tinting instantly.
struct TintScene : EventScene {
    TintScene() {
        image = MakeImage("button", root(), Area);
        button = image->gameObject()->AddComponent<Button>();
        button->SetColors(DistinctColors());
    }
    Color tint() const { return image->canvasRenderer()->GetColor(); }

    Image* image = nullptr;
    Button* button = nullptr;
};

std::shared_ptr<Sprite> MakeSprite() {
    return Sprite::Create(Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
}

}  // namespace

TEST(SelectableTest, TargetGraphicIsTheObjectsOwnGraphic) {
    TestClock clock;
    TintScene scene;
    EXPECT_EQ(scene.button->targetGraphic(), scene.image);
    EXPECT_EQ(scene.button->image(), scene.image);
    EXPECT_EQ(scene.button->transition(), Selectable::Transition::ColorTint);
    EXPECT_EQ(ColorBlock::defaultColorBlock().fadeDuration, 0.1f);
}

TEST(SelectableTest, ColorTintFollowsTheMouseThroughTheStates) {
    TestClock clock;
    TintScene scene;
    InputSimulator input(clock);
    const ColorBlock colors = DistinctColors();
    EXPECT_EQ(scene.tint(), colors.normalColor);

    InputEvents::MouseMove(Inside);
    input.Frame();
    EXPECT_EQ(scene.tint(), colors.highlightedColor);

    InputEvents::MouseDown(0, Inside);
    input.Frame();
    EXPECT_EQ(scene.tint(), colors.pressedColor);

    InputEvents::MouseUp(0, Inside);
    input.Frame();
    EXPECT_EQ(scene.tint(), colors.highlightedColor);

    InputEvents::MouseMove(Outside);
    input.Frame();
    EXPECT_EQ(scene.tint(), colors.normalColor);

    scene.button->Select();
    EXPECT_EQ(scene.tint(), colors.selectedColor);

    scene.button->SetInteractable(false);
    EXPECT_EQ(scene.tint(), colors.disabledColor);
    // A selectable that stops being interactable loses the selection.
    EXPECT_EQ(scene.eventSystem->currentSelectedGameObject(), nullptr);
}

TEST(SelectableTest, PressedStaysWhileTheFingerSlidesOff) {
    TestClock clock;
    TintScene scene;
    InputSimulator input(clock);
    const ColorBlock colors = DistinctColors();

    input.Press(Inside);
    EXPECT_EQ(scene.tint(), colors.pressedColor);
    input.MoveTo(0, Outside);
    input.Frame();
    EXPECT_EQ(scene.tint(), colors.pressedColor);
    input.Release();
    EXPECT_EQ(scene.tint(), colors.normalColor);
}

TEST(SelectableTest, ColorMultiplierScalesTheTint) {
    TestClock clock;
    TintScene scene;
    ColorBlock colors = DistinctColors();
    colors.normalColor = {0.25f, 0.5f, 0.5f, 0.5f};
    colors.colorMultiplier = 2;
    scene.button->SetColors(colors);

    EXPECT_EQ(scene.tint(), Color(0.5f, 1, 1, 1));
}

TEST(SelectableTest, CanvasGroupThatIsNotInteractableDisables) {
    TestClock clock;
    TintScene scene;
    InputSimulator input(clock);
    int clicks = 0;
    scene.button->onClick().AddListener([&] { ++clicks; });
    auto* group = scene.canvas->gameObject()->AddComponent<CanvasGroup>();

    group->SetInteractable(false);
    EXPECT_FALSE(scene.button->IsInteractable());
    EXPECT_TRUE(scene.button->interactable());
    EXPECT_EQ(scene.tint(), DistinctColors().disabledColor);
    input.Tap(Inside);
    EXPECT_EQ(clicks, 0);

    group->SetInteractable(true);
    EXPECT_EQ(scene.tint(), DistinctColors().normalColor);
    input.Tap(Inside);
    EXPECT_EQ(clicks, 1);
}

TEST(SelectableTest, TintFadesOverTheFadeDuration) {
    TestClock clock;
    TintScene scene;
    scene.button->SetColors(DistinctColors(0.1f));
    InputSimulator input(clock);

    InputEvents::MouseMove(Inside);
    input.Frame();
    const Color during = scene.tint();
    EXPECT_GT(during.g, 0.0f);
    EXPECT_LT(during.g, 1.0f);
    EXPECT_EQ(during.r, 1.0f);

    clock.AdvanceSeconds(0.15);
    EXPECT_EQ(scene.tint(), DistinctColors().highlightedColor);
}

TEST(SelectableTest, SpriteSwapShowsTheStatesSprites) {
    TestClock clock;
    TintScene scene;
    SpriteState sprites;
    sprites.highlightedSprite = MakeSprite();
    sprites.pressedSprite = MakeSprite();
    sprites.disabledSprite = MakeSprite();
    scene.button->SetTransition(Selectable::Transition::SpriteSwap);
    scene.button->SetSpriteState(sprites);
    InputSimulator input(clock);

    input.Press(Inside);
    EXPECT_EQ(scene.image->overrideSprite(), sprites.pressedSprite);
    input.Release();
    EXPECT_EQ(scene.image->overrideSprite(), nullptr);

    InputEvents::MouseMove(Inside);
    input.Frame();
    EXPECT_EQ(scene.image->overrideSprite(), sprites.highlightedSprite);
    scene.button->SetInteractable(false);
    EXPECT_EQ(scene.image->overrideSprite(), sprites.disabledSprite);
}

TEST(SelectableTest, TransitionNoneLeavesTheGraphicAlone) {
    TestClock clock;
    TintScene scene;
    scene.button->SetTransition(Selectable::Transition::None);
    InputSimulator input(clock);

    input.Press(Inside);
    EXPECT_EQ(scene.tint(), Color::white());
    input.Release();
}

TEST(SelectableTest, DisablingClearsTheStateAtOnce) {
    TestClock clock;
    TintScene scene;
    InputSimulator input(clock);
    input.Press(Inside);
    EXPECT_EQ(scene.tint(), DistinctColors().pressedColor);

    scene.button->SetEnabled(false);

    EXPECT_EQ(scene.tint(), Color::white());
    input.Release();
}


namespace {

// Replaces the look: records what it is asked to show instead of tinting.
class RecordingSelectable : public Selectable {
public:
    std::vector<std::string> shown;

protected:
    void DoStateTransition(SelectionState state, bool instant) override {
        shown.push_back(Engine::Enums::ToString(state) + (instant ? " at once" : ""));
    }
    void InstantClearState() override {
        Selectable::InstantClearState();
        shown.push_back("cleared");
    }
};

}  // namespace

TEST(SelectableTest, ASubclassReplacesTheTransitionAndTheInstantClear) {
    TestClock clock;
    EventScene scene;
    InputSimulator input(clock);
    Image* image = EventScene::MakeImage("replaced", scene.root(), Area);
    image->SetColor({1, 1, 1, 1});
    auto* selectable = image->gameObject()->AddComponent<RecordingSelectable>();
    selectable->SetColors(DistinctColors());

    InputEvents::MouseMove(Inside);
    input.Frame();
    InputEvents::MouseDown(0, Inside);
    input.Frame();
    selectable->SetInteractable(false);
    image->gameObject()->SetActive(false);
    image->gameObject()->SetActive(true);

    EXPECT_EQ(selectable->shown,
              (std::vector<std::string>{"Normal at once", "Normal", "Highlighted", "Pressed", "Disabled", "cleared",
                                        "Disabled at once"}));
    // The replaced look never tinted the target; the base's instant clear still did.
    EXPECT_EQ(image->canvasRenderer()->GetColor(), Color::white());
    InputEvents::MouseUp(0, Inside);
    input.Frame();
}

}  // namespace SelectableTests
