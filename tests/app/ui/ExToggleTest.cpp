#include <string>
#include <vector>

#include "ExWidgetScene.h"
#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"

namespace ExToggleTest {
namespace {

using Tamsine::UI::ExToggle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Engine::Rect AreaT{550, 700, 150, 100};

class ToggleTest : public ExWidgetTest::WidgetScene {
protected:
    ExToggle* MakeToggle(const std::string& name, const Engine::Rect& area, bool on = false) {
        Engine::GameObject* object = MakeArea(name, area)->gameObject();
        auto* toggle = object->AddComponent<ExToggle>();
        toggle->SetIsOnWithoutNotify(on);
        toggle->onValueChanged().AddListener(
            [this, name](bool value) { log.push_back(name + " value " + (value ? "true" : "false")); });
        return toggle;
    }
    Engine::Vector3 Scale(ExToggle* toggle) const { return toggle->ActionTarget()->localScale(); }
};

struct SetCase {
    const char* name;
    bool ignoreLastState;
    bool start;
    bool set;
    std::vector<std::string> events;
};

class ToggleSetTest : public ToggleTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(ToggleSetTest, TheOwnEventReportsChangesOnlyUnlessToldOtherwise) {
    ExToggle* toggle = MakeToggle("T", AreaT, GetParam().start);
    toggle->ignoreLastState = GetParam().ignoreLastState;
    toggle->SetIsOn(GetParam().set);
    EXPECT_EQ(log, GetParam().events);
    EXPECT_EQ(toggle->isOn(), GetParam().set);
    EXPECT_EQ(toggle->lastState(), GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleSetTest,
                         ::testing::Values(SetCase{"OffToOn", false, false, true, {"T value true"}},
                                           SetCase{"OnToOff", false, true, false, {"T value false"}},
                                           SetCase{"OffToOff", false, false, false, {}},
                                           SetCase{"OnToOn", false, true, true, {}},
                                           SetCase{"OnToOnIgnoringLastState", true, true, true, {"T value true"}},
                                           SetCase{"OffToOnIgnoringLastState", true, false, true, {"T value true"}}),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(ToggleTest, SilentSettersRaiseNothingAndMoveTheLastState) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    Engine::Image* check = MakeArea("check", {0, 0, 20, 20}, toggle->transform());
    Engine::Image* cross = MakeArea("cross", {0, 0, 20, 20}, toggle->transform());
    toggle->changeGraphics = {check};
    toggle->disableGraphics = {cross};
    check->gameObject()->SetActive(false);

    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->gameObject()->activeSelf());
    EXPECT_TRUE(cross->gameObject()->activeSelf());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->gameObject()->activeSelf());

    check->gameObject()->SetActive(true);
    toggle->SetToggleTransition(Engine::Toggle::ToggleTransition::None);
    toggle->SetIsOnWithoutNotifyPlayEffect(true);
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 1);
    EXPECT_EQ(cross->canvasRenderer()->GetAlpha(), 0);
    EXPECT_THAT(log, IsEmpty());
    // The silent set moved the last state: going back is a change again.
    toggle->SetIsOn(false);
    EXPECT_THAT(log, ElementsAre("T value false"));
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 0);
    EXPECT_EQ(cross->canvasRenderer()->GetAlpha(), 1);
}

TEST_F(ToggleTest, TheCrossFadeTakesATenthWithFadeAndIgnoresTheTimeScale) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    Engine::Image* check = MakeArea("check", {0, 0, 20, 20}, toggle->transform());
    Engine::Image* cross = MakeArea("cross", {0, 0, 20, 20}, toggle->transform());
    toggle->changeGraphics = {check, nullptr};
    toggle->disableGraphics = {cross};
    toggle->SetIsOnWithoutNotifyPlayEffect(false);
    input.Frames(10);
    Engine::Time::SetTimeScale(0);
    toggle->SetIsOn(true);
    input.Frames(3);
    EXPECT_GT(check->canvasRenderer()->GetAlpha(), 0.2f);
    EXPECT_LT(check->canvasRenderer()->GetAlpha(), 0.8f);
    input.Frames(4);
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 1);
    EXPECT_EQ(cross->canvasRenderer()->GetAlpha(), 0);
}

struct LockCase {
    const char* name;
    float timeScale;
    // Real seconds between the two clicks.
    double gap;
    std::vector<std::string> events;
};

class ToggleLockTest : public ToggleTest, public ::testing::WithParamInterface<LockCase> {};

// The lock runs 200 ms of game time: at quarter speed that is 800 ms of real time.
TEST_P(ToggleLockTest, ASecondClickInsideTheLockIsIgnored) {
    Engine::Time::SetTimeScale(GetParam().timeScale);
    ExToggle* toggle = MakeToggle("T", AreaT);
    ExToggle* other = MakeToggle("U", {50, 700, 150, 100});
    input.Tap(Centre(AreaT));
    input.Frames(RealFrames(GetParam().gap) - 2);
    input.Tap(Centre({50, 700, 150, 100}));
    EXPECT_EQ(log, GetParam().events);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(other->isOn(), GetParam().events.size() == 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleLockTest,
                         ::testing::Values(LockCase{"After100ms", 1, 0.1, {"T value true"}},
                                           LockCase{"After250ms", 1, 0.25, {"T value true", "U value true"}},
                                           LockCase{"After600msAtQuarterSpeed", 0.25f, 0.6, {"T value true"}},
                                           LockCase{"After900msAtQuarterSpeed", 0.25f, 0.9, {"T value true", "U value true"}}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(ToggleTest, TwoClicksOnOneToggleWithin200msFlipItOnce) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    input.Tap(Centre(AreaT));
    input.Frames(4);
    input.Tap(Centre(AreaT));
    input.Frames(20);
    input.Tap(Centre(AreaT));
    EXPECT_THAT(log, ElementsAre("T value true", "T value false"));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ToggleTest, OnlyAnOffToggleShrinksWhenPressedAndBouncesWhenTurnedOff) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    input.Press(Centre(AreaT));
    input.Frames(6);
    EXPECT_NEAR(Scale(toggle).x, 0.97f, 1e-4);
    input.Release();
    input.Frames(20);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_NEAR(Scale(toggle).x, 1.0f, 1e-4);
    // On: a press leaves it as it is; the click that turns it off bounces it.
    input.Press(Centre(AreaT));
    input.Frames(6);
    EXPECT_EQ(Scale(toggle), Engine::Vector3::one());
    input.Release();
    input.Frames(5);
    EXPECT_NEAR(Scale(toggle).x, 1.05f, 1e-4);
    input.Frames(6);
    EXPECT_NEAR(Scale(toggle).x, 1.0f, 1e-4);
}

TEST_F(ToggleTest, ANonInteractableToggleIsCoveredByALighterPanelAndIgnoresClicks) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    toggle->SetInteractable(false);
    input.Frame();
    ASSERT_NE(toggle->disablePanel(), nullptr);
    EXPECT_EQ(toggle->disablePanel()->name(), "disable");
    EXPECT_EQ(toggle->disablePanel()->color(), Engine::Color(0, 0, 0, 0.3f));
    EXPECT_EQ(toggle->disablePanel()->rectTransform()->rect().size(), Engine::Vector2(150, 100));
    input.Tap(Centre(AreaT));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_THAT(log, IsEmpty());
    toggle->SetInteractable(true);
    input.Frame();
    EXPECT_FALSE(toggle->disablePanel()->gameObject()->activeSelf());
}

TEST_F(ToggleTest, TheTransitionIsReplacedSoTheTargetKeepsItsColour) {
    ExToggle* toggle = MakeToggle("T", AreaT);
    Engine::ColorBlock colors = Engine::ColorBlock::defaultColorBlock();
    colors.pressedColor = {0, 1, 0, 1};
    colors.fadeDuration = 0;
    toggle->SetColors(colors);
    input.Press(Centre(AreaT));
    EXPECT_EQ(toggle->image()->canvasRenderer()->GetColor(), Engine::Color::white());
}

TEST_F(ToggleTest, SoundsGoThroughTheToggleSlotAndTheSilentKindPlaysNothing) {
    std::vector<std::string> sounds;
    ExToggle::SetPlaySeMethod([&](const std::string& key, float) { sounds.push_back(key); });
    ExToggle::SetPlaySeMethod(nullptr);
    EXPECT_TRUE(static_cast<bool>(ExToggle::PlaySeMethod()));
    MakeToggle("T", AreaT)->SetIsOn(true);
    EXPECT_THAT(log, ElementsAre("T value true"));
    EXPECT_THAT(sounds, IsEmpty());
}

// --- The toggle's stream.

TEST_F(ToggleTest, TheValueStreamGivesTheCurrentValueFirstThenEachChange) {
    ExToggle* toggle = MakeToggle("T", AreaT, true);
    std::vector<bool> values;
    Engine::Disposable subscription = Tamsine::ControlEventExtension::OnValueChangedAsObservable(toggle).Subscribe(
        [&](bool on) { values.push_back(on); });
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(false);
    subscription.Dispose();
    toggle->SetIsOn(true);
    EXPECT_THAT(values, ElementsAre(true, false, false));
}

TEST_F(ToggleTest, AToggleGoneGivesFalseOnce) {
    ExToggle* toggle = MakeToggle("T", AreaT, true);
    auto stream = Tamsine::ControlEventExtension::OnValueChangedAsObservable(toggle);
    Engine::Object::DestroyImmediate(toggle->gameObject());
    for (auto source : {stream, Tamsine::ControlEventExtension::OnValueChangedAsObservable(nullptr)}) {
        std::vector<bool> values;
        source.Subscribe([&](bool on) { values.push_back(on); });
        EXPECT_THAT(values, ElementsAre(false));
    }
    bool completed = false;
    Tamsine::ControlEventExtension::OnValueChangedAsObservable(nullptr).Subscribe([](bool) {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST_F(ToggleTest, AToggleDestroyedByItsOwnListenerIsLeftAlone) {
    ExToggle* toggle = MakeToggle("T", AreaT, true);
    toggle->onValueChanged().AddListener([toggle](bool) { Engine::Object::DestroyImmediate(toggle->gameObject()); });
    input.Tap(Centre(AreaT));
    input.Frames(20);
    EXPECT_THAT(log, ElementsAre("T value false"));
}

}  // namespace
}  // namespace ExToggleTest
