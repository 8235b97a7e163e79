/*
 * Drives decorations through simulated fingers and checks how they are selected, dragged, pinched,
 * turned, removed and framed. Make builds an enabled element on the board and connects its streams
 * to the shared log; a test then usually selects it, since drags and pinches act on the current
 * element alone, and compares the log, the transform and the static state of Dragger. Pinch limits
 * and turn snapping are tested by calling the handlers directly, the rest mostly through the
 * input. Animated changes need enough frames to finish before they are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/deco/Dragger.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/app/ui/ExWidgetScene.h"

namespace DraggerTesting {

using Engine::Vector2;
using Engine::Vector3;
using Tamsine::Dragger;
using Tamsine::Input::PinchEventData;
using Tamsine::Input::PinchStatus;
using Tamsine::Input::RotateEventData;
using Tamsine::Input::RotateStatus;

// Decorations on a board at the centre of a 750 x 1334 canvas, so their local positions are the
// canvas positions the pointer maps to; a remover area along the bottom; a log of every stream.
class DraggerScene : public ExWidgetTest::WidgetScene {
protected:
    DraggerScene() {
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();
        Engine::EnhancedTouch::ReplaceActiveTouches(std::nullopt);
        // The vibrator is one shared instance whose recorded durations the tests count, so it is
        // reset before and after each test. Having a vibrator is switched on after the reset.
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
        remover = MakeArea("Remover", Engine::Rect(0, 0, 750, 200));
        remover->gameObject()->SetTag("Remover");
        Engine::GameObject* boardObject = Engine::GameObject::CreateUI("Board", canvas);
        board = static_cast<Engine::RectTransform*>(boardObject->transform());
        board->SetAnchorMin({0.5f, 0.5f});
        board->SetAnchorMax({0.5f, 0.5f});
        board->SetSizeDelta({0, 0});
    }
    ~DraggerScene() override {
        // The sibling setting, the canvas values and the vibrator outlive a fixture, so they are
        // put back for the next test.
        Dragger::SetIsFixSibling(false);
        Tamsine::CanvasExtension::SetStaticValues({0, 0});
        Engine::Platform::Vibrator::Instance().Reset();
    }

    // A 100 x 100 decoration centred at the screen point, enabled, its frame faded by a group.
    Dragger* Make(const std::string& name, Vector2 screen) {
        Engine::Template<Dragger> element([name](Engine::Transform* parent) {
            Engine::GameObject* object = Engine::GameObject::CreateUI(name, parent);
            auto* rect = static_cast<Engine::RectTransform*>(object->transform());
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({100, 100});
            auto* graphic = object->AddComponent<Engine::Image>();
            Engine::GameObject* frame = Engine::GameObject::CreateUI("frame", object->transform());
            frame->AddComponent<Engine::CanvasGroup>();
            auto* dragger = object->AddComponent<Dragger>();
            dragger->inActiveObj = frame;
            dragger->raycastGraphic = graphic;
            return dragger;
        });
        Dragger* dragger = element.Instantiate(board);
        // The id is what the remove stream reports, hence the log line "a remove a": first the
        // name given to Listen, then the id.
        dragger->SetId(name);
        // Init takes a position local to the board, whose origin is the canvas centre: screen
        // (200, 400) becomes (-175, -267).
        dragger->Init({screen.x - 375, screen.y - 667, 0}, 1, {0, 0, 0});
        dragger->SetEnable(true);
        Listen(dragger, name);
        return dragger;
    }

    // One log for all elements keeps the order of events across streams. The number after
    // dragstart and dragend is the pointer id, such as 0 for the first finger; a release without a
    // drag and a two-finger gesture give -1. Rotation is not logged here, so the rotation test
    // subscribes for itself.
    void Listen(Dragger* d, const std::string& name) {
        d->TapObservable().Subscribe([this, name](auto) { log.push_back(name + " tap"); }).AddTo(streams);
        d->DragStartObservable().Subscribe([this, name](int id) { log.push_back(name + " dragstart " + std::to_string(id)); }).AddTo(streams);
        d->DragEndObservable().Subscribe([this, name](int id) { log.push_back(name + " dragend " + std::to_string(id)); }).AddTo(streams);
        d->RemoveOnStateObservable().Subscribe([this, name](bool on) { log.push_back(name + " removeon " + (on ? "true" : "false")); }).AddTo(streams);
        d->RemoveObservable().Subscribe([this, name](const auto& removed) { log.push_back(name + " remove " + removed.first); }).AddTo(streams);
        d->ScaleObservable().Subscribe([this, name](Vector3) { log.push_back(name + " scale"); }).AddTo(streams);
    }

    // Selects the decoration with a quick tap.
    void Select(Dragger* d) {
        input.Tap(ScreenOf(d));
        // Drops the tap and the dragend that selecting causes, so a test's log begins with its own
        // gesture.
        log.clear();
    }
    // Undoes the offset in Make: local (-175, -267) is screen (200, 400) again. It holds as long
    // as the canvas is 750 x 1334 and the board sits at its centre.
    static Vector2 ScreenOf(Dragger* d) {
        const Vector3 p = d->transform()->localPosition();
        return {p.x + 375, p.y + 667};
    }

    Engine::Image* remover = nullptr;
    Engine::RectTransform* board = nullptr;
    Engine::CompositeDisposable streams;
};

TEST_F(DraggerScene, AQuickTapSelectsAndAReleaseAfterTheTapTimeOnlyEndsTheTouch) {
    Dragger* a = Make("a", {200, 400});
    Dragger* b = Make("b", {550, 400});
    EXPECT_EQ(Dragger::Current(), nullptr);
    EXPECT_FALSE(a->GetSelectFrameEnable()) << "the frame hides until the element is current";

    input.Press({200, 400});
    // Holding for 0.25 seconds goes past the tap time, so the release ends the touch without a tap
    // and selects nothing.
    input.Frames(GameFrames(0.25));
    input.Release();
    EXPECT_THAT(log, testing::ElementsAre("a dragend -1"));
    EXPECT_EQ(Dragger::Current(), nullptr);

    log.clear();
    input.Tap({200, 400});
    EXPECT_THAT(log, testing::ElementsAre("a tap", "a dragend -1"));
    EXPECT_EQ(Dragger::Current(), a);
    EXPECT_TRUE(a->GetSelectFrameEnable());
    // The board has two elements and a was made first, at index 0; index 1 is the last place,
    // drawn on top.
    EXPECT_EQ(a->GetSiblingIndex(), 1) << "a tapped element comes to the front";

    input.Tap({550, 400});
    EXPECT_EQ(Dragger::Current(), b);
    EXPECT_FALSE(a->GetSelectFrameEnable()) << "the element let go hides its frame";
    EXPECT_EQ(Dragger::ActiveTouchCount(), 0);
}

TEST_F(DraggerScene, OnlyTheCurrentElementFollowsADrag) {
    Dragger* a = Make("a", {200, 400});
    Dragger* b = Make("b", {550, 400});
    // Slower than a tap: a drag of an element that is not current neither moves nor selects it.
    input.Drag({200, 400}, {300, 600}, 20);
    EXPECT_EQ(ScreenOf(a), Vector2(200, 400));
    EXPECT_EQ(Dragger::Current(), nullptr);

    Select(a);
    // The element follows the finger's movement from where the drag began.
    input.Press({210, 390});
    input.Frames(2);
    // The first move starts the drag, and movement is counted from here rather than from the
    // press. The next move goes from (260, 450) to (410, 690), which is (150, 240), and takes the
    // element from (200, 400) to (350, 640).
    input.MoveTo(0, {260, 450});
    input.Frames(2);
    input.MoveTo(0, {410, 690});
    input.Frames(2);
    input.Release();
    EXPECT_EQ(ScreenOf(a), Vector2(350, 640));
    EXPECT_EQ(ScreenOf(b), Vector2(550, 400));
    EXPECT_THAT(log, testing::ElementsAre("a dragstart 0", "a dragend 0"));
    EXPECT_EQ(Dragger::Current(), a);
}

TEST_F(DraggerScene, TheRemoverSnapsTheElementAndADropThereRemovesIt) {
    Dragger* a = Make("a", {200, 500});
    // A reference that turns false once the element is destroyed, so the end of the test can ask
    // about it without touching the raw pointer.
    Engine::ObjectRef<Dragger> alive = a;
    Select(a);
    input.Press({200, 500});
    input.Frames(2);
    // Starts the drag while still above the remover, which covers heights 0 to 200.
    input.MoveTo(0, {200, 350});
    input.Frames(2);
    input.MoveTo(0, {300, 100});
    // Leaves time for the snap and the shrinking to finish before position and scale are read.
    input.Frames(GameFrames(0.3));
    EXPECT_TRUE(a->isOnRemover());
    // The finger is at (300, 100), but the element leaves it for the centre of the 750 x 200 area.
    EXPECT_EQ(ScreenOf(a), Vector2(375, 100)) << "on the remover's centre";
    EXPECT_NEAR(a->transform()->localScale().x, 0.3f, 1e-4);
    EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations().size(), 1u);

    input.MoveTo(0, {200, 450});
    input.Frames(GameFrames(0.3));
    EXPECT_FALSE(a->isOnRemover());
    EXPECT_NEAR(a->transform()->localScale().x, 1, 1e-4) << "off the remover the scale comes back";

    input.MoveTo(0, {500, 150});
    input.Frames(GameFrames(0.3));
    input.Release();
    // The drag ends before the removal is reported, and leaving the remover once is logged between
    // the two arrivals.
    EXPECT_THAT(log, testing::ElementsAre("a dragstart 0", "a removeon true", "a removeon false", "a removeon true",
                                          "a dragend 0", "a remove a"));
    EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations().size(), 2u) << "one tap per arrival";
    EXPECT_EQ(Dragger::Current(), nullptr) << "the removed element is no longer current";
    EXPECT_FALSE(alive);
}

TEST_F(DraggerScene, CurrentLetsGoOfAnElementDestroyedWhileTouched) {
    Dragger* a = Make("a", {200, 400});
    Select(a);
    input.Press({200, 400});
    ASSERT_EQ(Dragger::ActiveTouchCount(), 1);
    // The finger is still down here, so the element has to give up both its place as current and
    // its touch while it is being destroyed.
    Engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(Dragger::Current(), nullptr);
    EXPECT_EQ(Dragger::ActiveTouchCount(), 0) << "its touch no longer counts";
    input.Release();
}

TEST_F(DraggerScene, PinchesClampAndContinueFromTheirOwnBase) {
    struct Step {
        float delta;
        float scale;
    };
    // delta / 100 onto the last pinch scale, within 0.25 .. 4.
    const std::vector<Step> steps = {{50, 1.5f}, {400, 4}, {-100, 3}, {-1000, 0.25f}, {10, 0.35f}};
    Dragger* a = Make("a", {200, 400});
    Select(a);
    a->OnPinch({PinchStatus::Begin, {}, 0});
    for (const Step& step : steps) {
        a->OnPinch({PinchStatus::Running, {}, step.delta});
        EXPECT_NEAR(a->transform()->localScale().x, step.scale, 1e-5) << step.delta;
        EXPECT_NEAR(a->actualScale(), step.scale, 1e-5);
    }
    a->SetScale({9, 0.1f, 2});
    // The limits apply to each axis separately: 9 becomes 4, 0.1 becomes 0.25 and 2 stays.
    EXPECT_EQ(a->transform()->localScale(), Vector3(4, 0.25f, 2));
    a->OnPinch({PinchStatus::Running, {}, 10});
    // 0.35 from the last pinch plus 0.1, not the 4 that SetScale has just put on the x axis.
    EXPECT_NEAR(a->transform()->localScale().x, 0.45f, 1e-5) << "SetScale leaves the pinch base alone";
    a->OnPinch({PinchStatus::End, {}, 0});
    EXPECT_NEAR(a->transform()->localScale().x, 0.45f, 1e-5) << "the end changes nothing";
}

// The total turn in degrees passed to the handler, and the angle the element should show for it.
struct RotationCase {
    const char* name;
    float total;
    float shown;
};

class DraggerRotation : public DraggerScene, public testing::WithParamInterface<RotationCase> {};

TEST_P(DraggerRotation, SnapsOnlyJustPastAQuarterTurn) {
    Dragger* a = Make("a", {200, 400});
    Select(a);
    std::vector<float> emitted;
    a->RotationObservable().Subscribe([&](Vector3 e) { emitted.push_back(e.z); }).AddTo(streams);
    a->OnRotate({RotateStatus::Begin, {}, 0, 0});
    a->OnRotate({RotateStatus::Running, {}, 0, GetParam().total});
    // Begin and one Running give two values; the test must stop if there are fewer, because
    // emitted[1] is read next.
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_FLOAT_EQ(emitted[1], GetParam().shown);
    a->OnRotate({RotateStatus::End, {}, 0, 0});
    // Brings the angle into 0 .. 360: -90 becomes 270, while 90 becomes 450 and wraps back to 90.
    const float stored = std::fmod(GetParam().shown + 360.0f, 360.0f);
    EXPECT_NEAR(a->lastRotation().z, stored, 1e-3) << "the next turn starts from here, within 0 .. 360";
}

// The snap works on the far side of a quarter turn only: 91 falls back to 90 and 181.5 to 180, but
// 89 and 269 stay. At 2.5 degrees past, the angle is already free again. The negative case shows
// that the far side follows the direction of the turn.
INSTANTIATE_TEST_SUITE_P(Turns, DraggerRotation,
                         testing::Values(RotationCase{"Plus91", 91, 90}, RotationCase{"Plus92_5", 92.5f, 92.5f},
                                         RotationCase{"Minus91", -91, -90}, RotationCase{"Plus89", 89, 89},
                                         RotationCase{"Plus269", 269, 269}, RotationCase{"Plus181_5", 181.5f, 180}),
                         [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST_F(DraggerScene, ATwoFingerPinchReachesOnlyTheCurrentElement) {
    Dragger* a = Make("a", {200, 400});
    Dragger* b = Make("b", {550, 400});
    Select(b);
    // The fingers spread by 100 pixels over 5 frames, far from either element.
    input.Drag({{1, {300, 900}, {250, 900}}, {2, {400, 900}, {450, 900}}}, 5);
    // The distance between the fingers grows from 100 to 200 pixels, and 100 / 100 added to scale
    // 1 gives 2.
    EXPECT_NEAR(b->transform()->localScale().x, 2, 1e-4);
    EXPECT_EQ(a->transform()->localScale().x, 1);
    EXPECT_THAT(log, testing::Contains("b dragstart -1"));
    EXPECT_THAT(log, testing::Not(testing::Contains(testing::StartsWith("a "))));
    EXPECT_EQ(log.back(), "b dragend -1");
}

TEST_F(DraggerScene, TheIgnoreScopeHoldsOffGesturesWhileItLives) {
    Dragger* a = Make("a", {200, 400});
    Select(a);
    {
        // The scope object holds the block on gestures, so it must be kept in a variable; the
        // closing brace releases it.
        auto scope = a->GetIgnoreScreenInputScope();
        EXPECT_TRUE(a->isIgnoreScreenInput());
        input.Drag({{1, {300, 900}, {250, 900}}, {2, {400, 900}, {450, 900}}}, 5);
        EXPECT_EQ(a->transform()->localScale().x, 1);
    }
    EXPECT_FALSE(a->isIgnoreScreenInput());
    // Repeats the gesture that was ignored above, which shows that the scope was what held it off.
    input.Drag({{1, {300, 900}, {250, 900}}, {2, {400, 900}, {450, 900}}}, 5);
    EXPECT_NEAR(a->transform()->localScale().x, 2, 1e-4);
}

TEST_F(DraggerScene, FlushShowsTheFrameAndFadesItOverTheFlushTime) {
    Dragger* a = Make("a", {200, 400});
    auto* group = a->inActiveObj->GetComponent<Engine::CanvasGroup>();
    a->Flush();
    EXPECT_TRUE(a->GetSelectFrameEnable());
    EXPECT_EQ(group->alpha(), 1);
    // Half a second in, the fade must be under way but not finished; 1.05 seconds in all brings it
    // to 0.
    input.Frames(GameFrames(0.5));
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    input.Frames(GameFrames(0.55));
    EXPECT_EQ(group->alpha(), 0);
    // Selecting stops the fade and shows the frame in full.
    a->Flush();
    input.Frames(GameFrames(0.5));
    // Comes halfway through the second fade. Left alone, that fade would be over after the 1.1
    // seconds run here, so an alpha of 1 shows that it was stopped and not just slow.
    a->ChangeCurrent(a, false);
    input.Frames(GameFrames(0.6));
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(DraggerScene, ADisabledElementIgnoresTouches) {
    Dragger* a = Make("a", {200, 400});
    a->SetEnable(false);
    input.Tap({200, 400});
    // Not even the dragend that a touch on an enabled element logs may appear.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Dragger::Current(), nullptr);
}

TEST_F(DraggerScene, TheFrameKeepsItsThicknessAndFollowsTheScale) {
    Dragger* a = Make("a", {200, 400});
    auto* frame = static_cast<Engine::RectTransform*>(a->inActiveObj->transform());
    a->AdjustFrameSize(2, false);
    EXPECT_EQ(frame->localScale(), Vector3(0.5f, 0.5f, 1));
    // For scale 2 the frame of the 100 x 100 element gets a 200 x 200 rect at half scale, so it
    // still covers the element. Under a parent scaled by 2 its own scale comes to 1, which keeps
    // the border equally thick.
    EXPECT_EQ(frame->rect().size(), Vector2(200, 200));
}

}  // namespace DraggerTesting
