/*
 * Pins down when a press becomes a click, a double click or a hold, and what comes with it: the
 * tap sound, the scale animation, the colours of friend selectables and the disable panel. The
 * first tests click buttons directly, and the later ones send touches through the event system
 * frame by frame. Listeners write what they receive into lists, and the tests compare those lists
 * in order. The lock read by ExButton::AnyProcess is static, so a click on one button holds back
 * clicks on the others for about 0.3 s of real time. Double clicks and holds are timed in game
 * time instead, which is why many cases run at two time scales.
 */
#include <string>
#include <vector>

#include "ExWidgetScene.h"
#include "UiKitFixture.h"
#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExSelectable.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"

namespace ExButtonTest {
namespace {

using Tamsine::UI::ExButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public UiKitTest::UiKitFixture {
protected:
    // Records each sound as its key, an at sign and the delay cut to a whole number, so a delay of
    // 0.9 would read as 0.
    ButtonTest() {
        ExButton::SetPlaySeMethod([this](const std::string& key, float delay) {
            sounds.push_back(key + "@" + std::to_string(static_cast<int>(delay)));
        });
    }
    // The time scale is global. A test that sets it to 0 would otherwise leave game time stopped
    // for the tests that follow.
    ~ButtonTest() override { Engine::Time::SetTimeScale(1); }

    ExButton* Make(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvasRoot->transform());
        go->AddComponent<Engine::Image>();
        auto* button = go->AddComponent<ExButton>();
        // The name is captured by value, because the listener runs long after the reference passed
        // to Make may have ended.
        button->onClick().AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    std::vector<std::string> clicks;
    std::vector<std::string> sounds;
};

struct GapCase {
    const char* name;
    double gap;
    std::vector<std::string> delivered;
};

class ButtonGapTest : public ButtonTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ButtonGapTest, AClickWithin300msOfAnyOtherIsDropped) {
    ExButton* a = Make("a");
    ExButton* b = Make("b");
    UiKitTest::Click(a);
    // The two clicks go to different buttons, so a dropped second click shows that the lock
    // belongs to all buttons together and not to the one that was clicked.
    clock.AdvanceSeconds(GetParam().gap);
    UiKitTest::Click(b);
    EXPECT_EQ(clicks, GetParam().delivered);
    // A dropped click plays nothing either: one sound per delivered click.
    EXPECT_EQ(sounds.size(), GetParam().delivered.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonGapTest,
                         ::testing::Values(GapCase{"SameFrame", 0, {"a"}}, GapCase{"After200ms", 0.2, {"a"}},
                                           GapCase{"After350ms", 0.35, {"a", "b"}}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, TheLockRunsOnRealTimeWhateverTheTimeScale) {
    ExButton* a = Make("a");
    // With a time scale of 0, game time stands still, and a lock counted in game time would never
    // end. Here it still holds after 0.25 s and is gone after 0.25 + 0.1 = 0.35 s.
    Engine::Time::SetTimeScale(0);
    UiKitTest::Click(a);
    EXPECT_TRUE(ExButton::AnyProcess());
    clock.AdvanceSeconds(0.25);
    EXPECT_TRUE(ExButton::AnyProcess());
    clock.AdvanceSeconds(0.1);
    EXPECT_FALSE(ExButton::AnyProcess());
    UiKitTest::Click(a);
    EXPECT_THAT(clicks, ElementsAre("a", "a"));
}

// Each call starts its own countdown, but they share one flag. The first lock ends at 0.3 s and
// the second, started at 0.2 s, would end at 0.5 s. At 0.32 s the first countdown has already
// cleared the flag, although the second has 0.18 s left.
TEST_F(ButtonTest, OverlappingLocksEachClearTheFlagAtTheirOwnEnd) {
    ExButton::AnyButtonAsync();
    clock.AdvanceSeconds(0.2);
    ExButton::AnyButtonAsync();
    clock.AdvanceSeconds(0.12);
    EXPECT_FALSE(ExButton::AnyProcess());
}

TEST_F(ButtonTest, ANonInteractableButtonDeliversNothingButStillTakesTheLock) {
    ExButton* off = Make("off");
    ExButton* on = Make("on");
    off->SetInteractable(false);
    UiKitTest::Click(off);
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_THAT(sounds, IsEmpty());
    EXPECT_TRUE(ExButton::AnyProcess());
    // No time has passed since the click on the disabled button, so the lock it took drops this
    // click on an enabled one.
    UiKitTest::Click(on);
    EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(ButtonTest, TheTapSoundGoesThroughTheInstalledCallbackAndANullCallbackIsIgnored) {
    // Passing null leaves the fixture's callback installed, which is why the click below is still
    // recorded.
    ExButton::SetPlaySeMethod(nullptr);
    UiKitTest::Click(Make("a"));
    // The silent kind's name is empty; the player ignores it.
    EXPECT_THAT(sounds, ElementsAre("@0"));
}

TEST_F(ButtonTest, OnlyTheLeftButtonClicks) {
    ExButton* a = Make("a");
    Engine::PointerEventData right;
    right.SetButton(Engine::PointerEventData::InputButton::Right);
    // The right button is turned away before the lock is taken. That differs from a click on a
    // non-interactable button, which takes the lock and delivers nothing.
    a->OnPointerClick(right);
    EXPECT_THAT(clicks, IsEmpty());
    EXPECT_FALSE(ExButton::AnyProcess());
}

// --- Buttons driven through the event system, as fingers reach them.

const Engine::Rect AreaA{50, 1000, 200, 100};
const Engine::Rect AreaB{300, 1000, 200, 100};
const Engine::Rect AreaD{550, 1000, 150, 100};
const Engine::Rect AreaH{50, 800, 200, 100};
// Lies in none of the four areas, the lowest of which starts at y 800, so moving a finger here
// makes it leave whatever it pressed.
const Engine::Vector2 Away{700, 100};

// Tap, Down, Up and Out act on the finger. The waits let frames pass, and the two gaps are
// measured from click to click in real or game time. Mark writes a bar into the log, so a case can
// show between which two moments an event came.
enum class Op { Tap, Down, Up, Out, WaitGame, GapReal, GapGame, Mark };

// Only Tap and Down read the name, and only the waits and gaps read the seconds; the other steps
// leave both at their defaults.
struct Step {
    Op op;
    const char* name = "";
    double seconds = 0;
};

struct TimelineCase {
    // A bare pointer, so the characters must outlive the table: it is either a string literal or
    // an entry of the static list in TimelineCases.
    const char* name;
    float timeScale;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

class ButtonTimelineTest : public ExWidgetTest::WidgetScene, public ::testing::WithParamInterface<TimelineCase> {
protected:
    // Asking for the double-click or hold stream is what changes how D and H treat a press. The
    // returned stream is not needed, since the events are read from the scene's log.
    ButtonTimelineTest() {
        MakeButton("A", AreaA);
        MakeButton("B", AreaB);
        Tamsine::ControlEventExtension::OnDoubleClickAsObservable(MakeButton("D", AreaD));
        Tamsine::ControlEventExtension::OnHoldAsObservable(MakeButton("H", AreaH));
    }

    static Engine::Rect AreaOf(const std::string& name) {
        if (name == "A") return AreaA;
        if (name == "B") return AreaB;
        if (name == "D") return AreaD;
        // Every name other than A, B or D ends up here, so a mistyped name in a step presses H
        // without any error.
        return AreaH;
    }

    void Run(const Step& step) {
        switch (step.op) {
            case Op::Tap:
                input.Tap(Centre(AreaOf(step.name)));
                break;
            case Op::Down:
                input.Press(Centre(AreaOf(step.name)));
                break;
            case Op::Up:
                input.Release();
                break;
            case Op::Out:
                input.MoveTo(0, Away);
                // The frame lets the exit be handled before the next step, which may be a Mark
                // that has to come after it.
                input.Frame();
                break;
            case Op::WaitGame:
                input.Frames(GameFrames(step.seconds));
                break;
            // Till the click of the next tap (its second frame) lies `seconds` after the last one.
            case Op::GapReal:
                // The gap must be at least two frames long, or the frame count becomes negative.
                input.Frames(RealFrames(step.seconds) - 2);
                break;
            case Op::GapGame:
                input.Frames(GameFrames(step.seconds) - 2);
                break;
            case Op::Mark:
                log.push_back("|");
                break;
        }
    }
};

TEST_P(ButtonTimelineTest, DeliversWhatThePressesMake) {
    // Set before any step runs. At 0.25, a game time of 0.1 s takes 0.4 s of real time, and this
    // is what separates the real-time lock from the game-time intervals.
    Engine::Time::SetTimeScale(GetParam().timeScale);
    for (const Step& step : GetParam().steps) Run(step);
    EXPECT_EQ(log, GetParam().events);
}

// Builds 23 cases: the ten passed to add run at full and at quarter speed, and three on a third
// click are listed by hand, because their outcome depends on the speed.
std::vector<TimelineCase> TimelineCases() {
    std::vector<TimelineCase> cases;
    for (const float scale : {1.0f, 0.25f}) {
        const std::string suffix = scale == 1 ? "" : "AtQuarterSpeed";
        const auto add = [&](const std::string& name, std::vector<Step> steps, std::vector<std::string> events) {
            // The names live as long as the table.
            static std::vector<std::string> names;
            // The cases keep pointers into these strings. If the vector grew, it would move them,
            // and the characters of a short string move with it, leaving the pointers dangling.
            // The 20 names fit in the 64 places; a table with more than 64 needs a larger number
            // here.
            names.reserve(64);
            names.push_back(name + suffix);
            cases.push_back({names.back().c_str(), scale, std::move(steps), std::move(events)});
        };
        // The lock runs on real time, whatever the time scale.
        add("SecondButton200msLaterIsDropped", {{Op::Tap, "A"}, {Op::GapReal, "", 0.2}, {Op::Tap, "B"}, {Op::WaitGame, "", 0.5}},
            {"A click"});
        // 0.35 s is just past the 0.3 s lock, so both clicks arrive.
        add("SecondButton350msLaterClicks", {{Op::Tap, "A"}, {Op::GapReal, "", 0.35}, {Op::Tap, "B"}}, {"A click", "B click"});
        add("SameButton350msLaterClicks", {{Op::Tap, "A"}, {Op::GapReal, "", 0.35}, {Op::Tap, "A"}}, {"A click", "A click"});
        // Double clicks run on game time and skip the lock.
        add("TwoClicksWithinTheIntervalDoubleClick",
            {{Op::Tap, "D"}, {Op::GapGame, "", 0.1}, {Op::Tap, "D"}, {Op::WaitGame, "", 0.5}}, {"D doubleclick"});
        // Nothing has come at the first mark, 0.1 s after the tap, and the click is there at the
        // second, 0.2 s after it. A lone click is thus held back until a second one can no longer
        // join it.
        add("ALoneClickWaitsOutTheInterval",
            {{Op::Tap, "D"}, {Op::WaitGame, "", 0.1}, {Op::Mark}, {Op::WaitGame, "", 0.1}, {Op::Mark}},
            {"|", "D click", "|"});
        // A gap of 0.4 s is longer than the double-click interval. The final wait is needed
        // because the second click is held back as well.
        add("ClicksFurtherApartAreTwoSingles",
            {{Op::Tap, "D"}, {Op::GapGame, "", 0.4}, {Op::Tap, "D"}, {Op::WaitGame, "", 0.3}}, {"D click", "D click"});
        // Still silent after 0.45 s, and the hold has come by 0.55 s. Letting go then gives the
        // end of the hold and no click.
        add("HoldFiresAtHalfASecondAndEndsOnRelease",
            {{Op::Down, "H"}, {Op::WaitGame, "", 0.45}, {Op::Mark}, {Op::WaitGame, "", 0.1}, {Op::Mark}, {Op::Up},
             {Op::WaitGame, "", 0.5}},
            {"|", "H hold", "|", "H holdend"});
        // Letting go after 0.3 s, before the half second is reached, makes an ordinary click.
        add("AShortPressOfAHoldButtonClicks", {{Op::Down, "H"}, {Op::WaitGame, "", 0.3}, {Op::Up}}, {"H click"});
        // The finger stays down for 0.3 + 0.5 = 0.8 s in all, but it leaves the button before the
        // hold is due. Neither a hold nor its end is raised, and the release outside is no click.
        add("LeavingBeforeTheHoldStopsIt",
            {{Op::Down, "H"}, {Op::WaitGame, "", 0.3}, {Op::Out}, {Op::WaitGame, "", 0.5}, {Op::Up}, {Op::WaitGame, "", 0.2}},
            {});
        // The end of the hold falls between the two marks, so it is the exit that raises it. The
        // later release must not raise it again.
        add("LeavingAfterTheHoldEndsItAtTheExit",
            {{Op::Down, "H"}, {Op::WaitGame, "", 0.6}, {Op::Mark}, {Op::Out}, {Op::Mark}, {Op::Up}, {Op::WaitGame, "", 0.2}},
            {"H hold", "|", "H holdend", "|"});
    }
    // A third click 0.1 s after a double click: at full speed it comes 0.2 s of real time after
    // the pair's first click, whose lock drops it; at quarter speed that is 0.8 s and it starts a
    // new pending single click.
    const std::vector<Step> third = {{Op::Tap, "D"}, {Op::GapGame, "", 0.1}, {Op::Tap, "D"}, {Op::GapGame, "", 0.1},
                                     {Op::Tap, "D"}, {Op::Mark},          {Op::WaitGame, "", 0.3}};
    // These names are literals, which last as long as the program, so they need no place in the
    // static list.
    cases.push_back({"ThirdClickInsideTheLockIsDropped", 1, third, {"D doubleclick", "|"}});
    cases.push_back({"ThirdClickStartsANewPairAtQuarterSpeed", 0.25f, third, {"D doubleclick", "|", "D click"}});
    // The third click comes 0.1 + 0.3 = 0.4 s after the first, beyond the 0.3 s lock, so at full
    // speed too it is accepted and waits as a new single click.
    cases.push_back({"ThirdClickAfterTheLockStartsANewPair",
                     1,
                     {{Op::Tap, "D"}, {Op::GapGame, "", 0.1}, {Op::Tap, "D"}, {Op::GapGame, "", 0.3}, {Op::Tap, "D"},
                      {Op::Mark}, {Op::WaitGame, "", 0.3}},
                     {"D doubleclick", "|", "D click"}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonTimelineTest, ::testing::ValuesIn(TimelineCases()),
                         [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

// Adds a record of the sounds to the widget scene, whose log already receives the events of every
// button made with MakeButton.
class ButtonPointerTest : public ExWidgetTest::WidgetScene {
protected:
    ButtonPointerTest() {
        ExButton::SetPlaySeMethod([this](const std::string& key, float delay) {
            sounds.push_back(key + "@" + std::to_string(static_cast<int>(delay)));
        });
    }
    Engine::Vector3 Scale(ExButton* button) const { return button->ActionTarget()->localScale(); }

    std::vector<std::string> sounds;
};

TEST_F(ButtonPointerTest, APressShrinksTheTargetAndAClickBouncesItBack) {
    ExButton* a = MakeButton("A", AreaA);
    input.Press(Centre(AreaA));
    input.Frames(6);
    EXPECT_NEAR(Scale(a).x, 0.97f, 1e-4);
    EXPECT_NEAR(Scale(a).y, 0.97f, 1e-4);
    // Only x and y shrink; the depth scale stays as it was.
    EXPECT_EQ(Scale(a).z, 1);
    input.Release();
    // The bounce: up to 1.05 in 0.1 s, back to rest in the next 0.1 s.
    input.Frames(5);
    EXPECT_NEAR(Scale(a).x, 1.05f, 1e-4);
    input.Frames(6);
    EXPECT_NEAR(Scale(a).x, 1.0f, 1e-4);
    EXPECT_THAT(log, ElementsAre("A click"));
}

TEST_F(ButtonPointerTest, AnimationsRunOnGameTime) {
    ExButton* a = MakeButton("A", AreaA);
    Engine::Time::SetTimeScale(0.25f);
    input.Press(Centre(AreaA));
    input.Frames(6);
    // Six frames finish the shrink at full speed. At quarter speed they cover only a quarter of
    // it, and 6 + 18 = 24 frames, four times as many, bring it to the end.
    EXPECT_GT(Scale(a).x, 0.971f);
    input.Frames(18);
    EXPECT_NEAR(Scale(a).x, 0.97f, 1e-4);
}

TEST_F(ButtonPointerTest, TheOverrideTargetIsScaledFromItsOwnRestScale) {
    Engine::Image* icon = MakeArea("icon", {0, 0, 20, 20});
    auto* iconRect = static_cast<Engine::RectTransform*>(icon->transform());
    iconRect->SetLocalScale({2, 2, 1});
    // The rest scale is read when the button wakes, so the target is set before.
    Engine::GameObject* object = MakeArea("A", AreaA)->gameObject();
    // Adding the button to an active object would wake it at once, before the override target
    // could be set.
    object->SetActive(false);
    auto* button = object->AddComponent<ExButton>();
    button->overrideActionTarget = iconRect;
    object->SetActive(true);
    input.Press(Centre(AreaA));
    input.Frames(6);
    // The press multiplies the rest scale instead of replacing it: 2 * 0.97 = 1.94. The button's
    // own transform is left untouched.
    EXPECT_NEAR(iconRect->localScale().x, 1.94f, 1e-4);
    EXPECT_EQ(iconRect->localScale().z, 1);
    EXPECT_EQ(object->transform()->localScale(), Engine::Vector3::one());
}

TEST_F(ButtonPointerTest, NoPressAnimationWhileTheLockRuns) {
    ExButton* b = MakeButton("B", AreaB);
    MakeButton("A", AreaA);
    input.Tap(Centre(AreaA));
    // The tap on A has just taken the lock, so pressing B does not even start the shrink.
    input.Press(Centre(AreaB));
    input.Frames(6);
    EXPECT_EQ(Scale(b), Engine::Vector3::one());
}

TEST_F(ButtonPointerTest, SoundsFollowWhatIsDelivered) {
    MakeButton("A", AreaA);
    ExButton* d = MakeButton("D", AreaD);
    ExButton* h = MakeButton("H", AreaH);
    Tamsine::ControlEventExtension::OnDoubleClickAsObservable(d);
    Tamsine::ControlEventExtension::OnHoldAsObservable(h);
    input.Tap(Centre(AreaA));
    // The pause lets the lock taken by the tap on A run out, so that it cannot affect the next
    // button.
    input.Frames(30);
    // The delayed single click plays nothing and does not bounce.
    input.Tap(Centre(AreaD));
    input.Frames(30);
    EXPECT_EQ(Scale(d), Engine::Vector3::one());
    input.Press(Centre(AreaH));
    input.Frames(40);
    input.Release();
    EXPECT_THAT(log, ElementsAre("A click", "D click", "H hold", "H holdend"));
    // The silent kind's name is empty: one plain tap, one hold.
    EXPECT_THAT(sounds, ElementsAre("@0", "@0"));
}

TEST_F(ButtonPointerTest, ADoubleClickIsRaisedDuringTheLockAndOnANonInteractableButton) {
    ExButton* d = MakeButton("D", AreaD);
    Tamsine::ControlEventExtension::OnDoubleClickAsObservable(d);
    d->SetInteractable(false);
    // Sets the lock by hand. A single click on a button in this state delivers nothing, but a pair
    // of clicks three frames apart still raises the double click, without a sound.
    ExButton::SetAnyProcess(true);
    UiKitTest::Click(d);
    input.Frames(3);
    UiKitTest::Click(d);
    input.Frames(30);
    EXPECT_THAT(log, ElementsAre("D doubleclick"));
    EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(ButtonPointerTest, AHoldClickTakesTheLockButDeliversNothing) {
    ExButton* h = MakeButton("H", AreaH);
    MakeButton("A", AreaA);
    // Listening for the end of the hold is enough to make this a hold button: the log shows the
    // start as well.
    Tamsine::ControlEventExtension::OnHoldEndAsObservable(h);
    input.Press(Centre(AreaH));
    input.Frames(35);
    input.Release();
    // Letting go after a hold counts as a click for the lock only. The tap on A that follows is
    // therefore dropped, and the log ends with the hold.
    EXPECT_TRUE(ExButton::AnyProcess());
    input.Tap(Centre(AreaA));
    EXPECT_THAT(log, ElementsAre("H hold", "H holdend"));
}

TEST_F(ButtonPointerTest, FriendSelectablesTakeTheButtonsStateAndAreClearedWithIt) {
    ExButton* a = MakeButton("A", AreaA);
    Engine::ColorBlock colors = Engine::ColorBlock::defaultColorBlock();
    colors.pressedColor = {0, 1, 0, 1};
    // With no fade the colour is reached at once, so it can be read straight after the press.
    colors.fadeDuration = 0;
    a->SetColors(colors);
    Engine::Image* label = MakeArea("label", {0, 0, 40, 20}, a->transform());
    // Presses reach the button, not the label.
    label->SetRaycastTarget(false);
    auto* friendSelectable = label->gameObject()->AddComponent<Tamsine::UI::ExSelectable>();
    friendSelectable->SetColors(colors);
    // The null entry checks that an empty place in the list is skipped and does not stop the
    // others from being updated.
    a->friendSelectables = {friendSelectable, nullptr};
    input.Press(Centre(AreaA));
    EXPECT_EQ(label->canvasRenderer()->GetColor(), Engine::Color(0, 1, 0, 1));
    // Switched off mid-press: scale and friends return to rest at once.
    input.Frames(3);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(label->canvasRenderer()->GetColor(), Engine::Color::white());
    EXPECT_EQ(Scale(a), Engine::Vector3::one());
}

TEST_F(ButtonPointerTest, WithoutATransitionFriendsAreLeftAlone) {
    ExButton* a = MakeButton("A", AreaA);
    a->SetTransition(Engine::Selectable::Transition::None);
    Engine::Image* label = MakeArea("label", {0, 0, 40, 20}, a->transform());
    // Presses reach the button, not the label.
    label->SetRaycastTarget(false);
    auto* friendSelectable = label->gameObject()->AddComponent<Tamsine::UI::ExSelectable>();
    a->friendSelectables = {friendSelectable};
    Engine::ColorBlock colors = Engine::ColorBlock::defaultColorBlock();
    colors.pressedColor = {0, 1, 0, 1};
    colors.fadeDuration = 0;
    // The friend has a green pressed colour of its own, so it would turn green if the button's
    // state reached it. White shows that the state was not passed on.
    friendSelectable->SetColors(colors);
    input.Press(Centre(AreaA));
    EXPECT_EQ(label->canvasRenderer()->GetColor(), Engine::Color::white());
}

// --- The disable panel.

std::shared_ptr<Engine::Sprite> PanelSprite() {
    return Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
}

TEST_F(ButtonPointerTest, ANonInteractableButtonIsCoveredByAPanelOfItsPicture) {
    ExButton* a = MakeButton("A", AreaA);
    a->image()->SetSprite(PanelSprite());
    a->image()->SetType(Engine::Image::Type::Sliced);
    MakeArea("child", {0, 0, 10, 10}, a->transform());
    a->SetInteractable(false);
    // Changing the state does not build the panel. It appears with the next frame, so this still
    // reads null.
    EXPECT_EQ(a->disablePanel(), nullptr);
    input.Frame();
    Tamsine::UI::ExImage* panel = a->disablePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "disable");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->transform()->parent(), a->transform());
    // The panel comes after the child that was already there, as the last of the two.
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(panel->color(), Engine::Color(0, 0, 0, 0.5f));
    EXPECT_EQ(panel->sprite(), a->image()->sprite());
    EXPECT_EQ(panel->type(), Engine::Image::Type::Sliced);
    EXPECT_EQ(panel->rectTransform()->rect().size(), Engine::Vector2(200, 100));
    // Shown again and hidden again, the same panel.
    a->SetInteractable(true);
    // Hiding also waits for the next frame, so the panel is still active right after the change.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    input.Frame();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    a->SetInteractable(false);
    input.Frame();
    EXPECT_EQ(a->disablePanel(), panel);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // One child and one panel: the second time the panel was switched on again, not created anew.
    EXPECT_EQ(a->transform()->childCount(), 2);
}

TEST_F(ButtonPointerTest, ThePanelCoversTheOverrideTargetAndIsLeftOutWhenUnwanted) {
    ExButton* a = MakeButton("A", AreaA);
    Engine::Image* icon = MakeArea("icon", {0, 0, 40, 30}, a->transform());
    a->overrideDisableTarget = icon;
    ExButton* b = MakeButton("B", AreaB);
    b->useDisablePanel = false;
    a->SetInteractable(false);
    b->SetInteractable(false);
    input.Frame();
    ASSERT_NE(a->disablePanel(), nullptr);
    // The panel belongs to the override target and takes its 40 by 30 size, not the button's 200
    // by 100.
    EXPECT_EQ(a->disablePanel()->transform()->parent(), icon->transform());
    EXPECT_EQ(a->disablePanel()->rectTransform()->rect().size(), Engine::Vector2(40, 30));
    EXPECT_EQ(b->disablePanel(), nullptr);
}

TEST_F(ButtonPointerTest, AButtonEnabledNotInteractableShowsItsPanelAtOnce) {
    Engine::Image* image = MakeArea("A", AreaA);
    image->gameObject()->SetActive(false);
    auto* button = image->gameObject()->AddComponent<ExButton>();
    // The state changes while the object is off. Waking up has to show the panel itself: no frame
    // is run before the check, unlike for a button that is already active.
    button->SetInteractable(false);
    image->gameObject()->SetActive(true);
    ASSERT_NE(button->disablePanel(), nullptr);
    EXPECT_TRUE(button->disablePanel()->gameObject()->activeSelf());
}

// Runs once for each way an event can arrive. The scene's log listener was added first, so the
// event is written down before the second listener destroys the button. After that the pointer is
// dead, and the remaining frames check that nothing still pending raises another event.
TEST_F(ButtonPointerTest, AButtonDestroyedByItsOwnListenersIsLeftAlone) {
    for (const std::string event : {"click", "delayedclick", "doubleclick", "hold"}) {
        log.clear();
        ExButton* button = MakeButton(event, AreaD);
        if (event != "click" && event != "hold") Tamsine::ControlEventExtension::OnDoubleClickAsObservable(button);
        if (event == "hold") Tamsine::ControlEventExtension::OnHoldAsObservable(button);
        Engine::UIEvent<>& source = event == "doubleclick" ? button->onDoubleClick()
                                    : event == "hold"      ? button->onHold()
                                                           : button->onClick();
        source.AddListener([button] { Engine::Object::DestroyImmediate(button->gameObject()); });
        if (event == "hold") {
            input.Press(Centre(AreaD));
            input.Frames(35);
            input.Release();
        } else {
            // For the delayed case this single tap only starts the wait. The click, and with it
            // the destruction, comes during the 30 frames below.
            input.Tap(Centre(AreaD));
            if (event == "doubleclick") input.Tap(Centre(AreaD));
        }
        input.Frames(30);
        // The log entry is the button's name followed by the event, and each button is named after
        // its case. The delayed case therefore reads "delayedclick click".
        const std::string raised = event == "delayedclick" ? "click" : event;
        EXPECT_THAT(log, ElementsAre(event + " " + raised));
        // The next round must not depend on how the destroyed button's lock came to an end, so the
        // shared flag is cleared by hand.
        ExButton::SetAnyProcess(false);
    }
}

}  // namespace
}  // namespace ExButtonTest
