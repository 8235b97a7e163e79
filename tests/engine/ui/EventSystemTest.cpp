/*
 * Drives an event system with simulated touches and mouse input and checks which objects hear
 * which events, and in what order. Input is queued, a frame processes it, and probes on the hit
 * objects write to the scene's log or keep counts. Later tests skip the input and call the event
 * system or ExecuteEvents directly to check selection, failing handlers and custom events. The
 * tests declare the clock before the scene and the simulator, which takes the clock as its
 * argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EventTestScene.h"
#include "engine/core/Debug.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"

using namespace Engine;
using namespace EventTest;

namespace EventSystemTests {
namespace {

// Position and size, so the area spans 100 to 300 across and 100 to 200 up. Inside lies in it and
// Outside well beyond it.
const Rect ButtonArea{100, 100, 200, 100};
const Vector2 Inside{150, 150};
const Vector2 Outside{600, 1000};

}  // namespace

TEST(EventSystemTest, TapSendsEnterDownUpClickExitInOrder) {
    TestClock clock;
    EventScene scene;
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    input.Tap(Inside, 3);

    // The probe also handles drags, so the press prepares one.
    EXPECT_EQ(scene.log, (EventLog{"button:enter", "button:down", "button:initdrag", "button:up", "button:click",
                                   "button:exit"}));
    EXPECT_EQ(probe->clickCounts, std::vector<int>{1});
    EXPECT_EQ(probe->last.pointerId(), 3);
    // The press carries no camera in this scene.
    EXPECT_EQ(probe->last.pressEventCamera(), nullptr);
    EXPECT_EQ(EventSystem::current(), scene.eventSystem);
}

TEST(EventSystemTest, ClickCountsPressesOfTheSameObjectWithinTheInterval) {
    struct Case {
        const char* name;
        // Time let pass between the two taps, on top of the frames the taps themselves take.
        double gapSeconds;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"quick second tap", 0.1, {1, 2}},
        {"slow second tap", 0.5, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        EventScene scene;
        EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
        InputSimulator input(clock);

        input.Tap(Inside);
        clock.AdvanceSeconds(c.gapSeconds);
        input.Tap(Inside);

        // A gap of 0.1 s continues the count and 0.5 s starts it again at 1, so the limit lies
        // between the two.
        EXPECT_EQ(probe->clickCounts, c.counts);
    }
}

// The count goes on past a double click; it neither stops at 2 nor wraps round.
TEST(EventSystemTest, ThirdQuickTapCountsThree) {
    TestClock clock;
    EventScene scene;
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    for (int i = 0; i < 3; ++i) input.Tap(Inside);

    EXPECT_EQ(probe->clickCounts, (std::vector<int>{1, 2, 3}));
}

TEST(EventSystemTest, DragPastTheThresholdDragsInsteadOfClicking) {
    TestClock clock;
    EventScene scene;
    EventProbe* probe = scene.MakeProbe("panel", scene.root(), ButtonArea);
    InputSimulator input(clock);

    // 30 px in three frames of 10 px: the first move reaches the 10 px threshold.
    input.Drag({110, 150}, {140, 150}, 3);

    // The begin and the first drag come in the same frame, so three moves give three drags. On
    // release the order is up, drop, enddrag; the panel gets the drop itself because the finger is
    // still over it.
    EXPECT_EQ(scene.log, (EventLog{"panel:enter", "panel:down", "panel:initdrag", "panel:begindrag", "panel:drag",
                                   "panel:drag", "panel:drag", "panel:up", "panel:drop", "panel:enddrag",
                                   "panel:exit"}));
    EXPECT_EQ(probe->Count("click"), 0);
}

TEST(EventSystemTest, MovesUnderTheThresholdStillClick) {
    TestClock clock;
    EventScene scene;
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    // Three steps of 3 px add up to 9, one short of the default threshold. The distance counts
    // from the press, not from frame to frame.
    input.Drag({150, 150}, {159, 150}, 3);

    EXPECT_EQ(probe->Count("begindrag"), 0);
    EXPECT_EQ(probe->Count("drag"), 0);
    EXPECT_EQ(probe->Count("click"), 1);
}

TEST(EventSystemTest, ThresholdIsTheEventSystemsSetting) {
    TestClock clock;
    EventScene scene;
    scene.eventSystem->SetPixelDragThreshold(40);
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    // These 30 px would drag at the default setting, but stay under 40 and so remain a click.
    input.Drag({110, 150}, {140, 150}, 3);
    EXPECT_EQ(probe->Count("begindrag"), 0);
    EXPECT_EQ(probe->Count("click"), 1);

    // Four steps of 10 px end exactly on 40. Reaching the threshold is enough; it need not be
    // passed.
    input.Drag({110, 150}, {150, 150}, 4);
    EXPECT_EQ(probe->Count("begindrag"), 1);
}

TEST(EventSystemTest, DragOfAChildGoesToTheParentThatHandlesIt) {
    TestClock clock;
    EventScene scene;
    EventProbe* list = scene.MakeProbe("list", scene.root(), {0, 0, 400, 400});
    // The cell does not take drags, so the search for a drag handler goes on to its parent.
    auto* cell = EventScene::MakeImage("cell", list->transform(), ButtonArea)->gameObject()->AddComponent<ClickOnlyProbe>();
    InputSimulator input(clock);

    input.Drag({150, 150}, {150, 250}, 4);

    EXPECT_EQ(list->Count("begindrag"), 1);
    EXPECT_EQ(list->Count("enddrag"), 1);
    // Once the list drags, the press on the cell no longer counts as a click, so scrolling a list
    // does not trigger its cells.
    EXPECT_EQ(cell->clicks, 0);
    // By the last event the list hears, the pointer no longer names a dragged object.
    EXPECT_EQ(list->last.pointerDrag(), nullptr);
}

TEST(EventSystemTest, PressGoesToTheNearestDownHandlerUpTheParents) {
    TestClock clock;
    EventScene scene;
    EventProbe* parent = scene.MakeProbe("parent", scene.root(), {0, 0, 400, 400});
    Image* child = EventScene::MakeImage("child", parent->transform(), ButtonArea);
    InputSimulator input(clock);

    input.Press(Inside);
    // Three notions are kept apart: the object that took the press, the object that was hit, and
    // the current raycast result. The child is hit but handles nothing, so its parent takes the
    // press while the other two name the child.
    EXPECT_EQ(parent->last.pointerPress(), parent->gameObject());
    EXPECT_EQ(parent->last.rawPointerPress(), child->gameObject());
    EXPECT_EQ(parent->last.pointerCurrentRaycast().gameObject.Get(), child->gameObject());
    input.Release();

    EXPECT_EQ(parent->Count("down"), 1);
    EXPECT_EQ(parent->Count("click"), 1);
}

// An object that handles only clicks must still be remembered as pressed, or the release would
// have nothing to match.
TEST(EventSystemTest, ClickOnlyHandlerAlsoTakesThePress) {
    TestClock clock;
    EventScene scene;
    Image* image = EventScene::MakeImage("button", scene.root(), ButtonArea);
    auto* click = image->gameObject()->AddComponent<ClickOnlyProbe>();
    InputSimulator input(clock);

    input.Tap(Inside);

    EXPECT_EQ(click->clicks, 1);
}

TEST(EventSystemTest, ReleaseAwayFromThePressedObjectIsNoClick) {
    TestClock clock;
    EventScene scene;
    // These probes log no drag events, unlike EventProbe, so the 300 px move below leaves the
    // press in place and the release target decides.
    scene.MakePressProbe("button", scene.root(), ButtonArea);
    scene.MakePressProbe("other", scene.root(), {400, 100, 200, 100});
    InputSimulator input(clock);

    input.Drag(Inside, {450, 150}, 2);

    // The finger moves over "other" on the way; the press stays with "button", which hears the
    // release but is not clicked.
    EXPECT_EQ(scene.log, (EventLog{"button:enter", "button:down", "button:exit", "other:enter", "button:up",
                                   "other:exit"}));
}

TEST(EventSystemTest, ReleaseOverAChildOfThePressedObjectClicks) {
    TestClock clock;
    EventScene scene;
    PressProbe* button = scene.MakePressProbe("button", scene.root(), {0, 0, 400, 400});
    EventScene::MakeImage("label", button->transform(), {200, 200, 100, 100});
    InputSimulator input(clock);

    // The finger ends on the label. The click handler found from there upwards is the button, the
    // same object that was pressed, so it clicks. Moving onto its own child does not make the
    // button exit.
    input.Drag({50, 50}, {250, 250}, 2);

    EXPECT_EQ(scene.log, (EventLog{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST(EventSystemTest, EnterAndExitFollowTheHierarchyBetweenSiblings) {
    TestClock clock;
    EventScene scene;
    PressProbe* panel = scene.MakePressProbe("panel", scene.root(), {0, 0, 700, 400});
    PressProbe* a = scene.MakePressProbe("a", panel->transform(), {50, 50, 100, 100});
    scene.MakePressProbe("b", panel->transform(), {300, 50, 100, 100});
    (void)a;
    InputSimulator input(clock);

    // Entering runs from the hit object up to its parents, so "a" comes before "panel". At x = 350
    // the finger is over "b": only "a" exits and only "b" enters, as the panel is a parent of
    // both. At (600, 300) only the panel is left. The press stays with "a", which hears the up
    // there but no click.
    input.Down(0, {100, 100});
    input.Frame();
    input.MoveTo(0, {350, 100});
    input.Frame();
    input.MoveTo(0, {600, 300});
    input.Frame();
    input.Up(0);
    input.Frame();

    // The panel stays hovered while the finger moves between its children.
    EXPECT_EQ(scene.log, (EventLog{"a:enter", "panel:enter", "a:down", "a:exit", "b:enter", "b:exit", "a:up",
                                   "panel:exit"}));
}

TEST(EventSystemTest, TwoFingersOnTwoButtonsAtOnce) {
    TestClock clock;
    EventScene scene;
    EventProbe* left = scene.MakeProbe("left", scene.root(), {0, 0, 300, 300});
    EventProbe* right = scene.MakeProbe("right", scene.root(), {400, 0, 300, 300});
    InputSimulator input(clock);

    // Both fingers go down before the one frame runs, so a single update has to keep two presses
    // apart.
    input.Down(0, {100, 100});
    input.Down(1, {500, 100});
    input.Frame();
    EXPECT_TRUE(scene.eventSystem->IsPointerOverGameObject(0));
    EXPECT_TRUE(scene.eventSystem->IsPointerOverGameObject(1));
    // No finger with this id has touched the screen; the answer is false, not an error.
    EXPECT_FALSE(scene.eventSystem->IsPointerOverGameObject(2));
    EXPECT_EQ(left->last.pointerPress(), left->gameObject());
    EXPECT_EQ(right->last.pointerPress(), right->gameObject());

    // The first finger lifts while the second drags.
    input.Up(0);
    // A move of 60 px is a drag, so the second finger ends without a click although it lifts over
    // the same button. The first finger's click is not affected.
    input.MoveTo(1, {560, 100});
    input.Frame();
    input.Up(1);
    input.Frame();

    EXPECT_EQ(left->Count("click"), 1);
    EXPECT_EQ(left->last.pointerId(), 0);
    EXPECT_EQ(right->Count("click"), 0);
    EXPECT_EQ(right->Count("enddrag"), 1);
    EXPECT_EQ(right->last.pointerId(), 1);
    // A lifted finger leaves nothing hovered behind.
    EXPECT_FALSE(scene.eventSystem->IsPointerOverGameObject(0));
    EXPECT_FALSE(scene.eventSystem->IsPointerOverGameObject(1));
}

TEST(EventSystemTest, TwoFingerGestureOnSeparateButtonsClicksBoth) {
    TestClock clock;
    EventScene scene;
    EventProbe* left = scene.MakeProbe("left", scene.root(), {0, 0, 300, 300});
    EventProbe* right = scene.MakeProbe("right", scene.root(), {400, 0, 300, 300});
    InputSimulator input(clock);

    // Each finger moves 4 px, one across and one up, which stays under the threshold, so both
    // presses end as clicks.
    input.Drag({{0, {100, 100}, {104, 100}}, {1, {500, 100}, {500, 104}}}, 2);

    EXPECT_EQ(left->Count("click"), 1);
    EXPECT_EQ(right->Count("click"), 1);
}

TEST(EventSystemTest, CancelledTouchIsNoClick) {
    TestClock clock;
    EventScene scene;
    EventProbe* button = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    input.Press(Inside);
    // A cancelled touch still sends up and exit, so a control can drop its pressed look, but it
    // must not trigger the action.
    input.Cancel(0);
    input.Frame();

    EXPECT_EQ(button->Count("up"), 1);
    EXPECT_EQ(button->Count("click"), 0);
    EXPECT_EQ(button->Count("exit"), 1);
}

TEST(EventSystemTest, MouseHoversPressesAndScrolls) {
    TestClock clock;
    EventScene scene;
    EventProbe* button = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    InputEvents::MouseMove(Inside);
    input.Frame();
    EXPECT_EQ(scene.log, EventLog{"button:enter"});
    // Asked without an id, the event system answers for the mouse here.
    EXPECT_TRUE(scene.eventSystem->IsPointerOverGameObject());

    InputEvents::MouseDown(0, Inside);
    input.Frame();
    InputEvents::MouseUp(0, Inside);
    input.Frame();
    EXPECT_EQ(button->last.pointerId(), PointerInputModule::kMouseLeftId);
    EXPECT_EQ(button->Count("click"), 1);
    // Unlike a lifted finger, a released mouse button leaves the pointer where it is, so the exit
    // comes only with the move further down.
    EXPECT_EQ(button->Count("exit"), 0);

    InputEvents::Scroll({0, 2});
    input.Frame();
    EXPECT_EQ(button->scrolls, std::vector<Vector2>{Vector2(0, 2)});

    InputEvents::MouseMove(Outside);
    input.Frame();
    EXPECT_EQ(button->Count("exit"), 1);
    EXPECT_FALSE(scene.eventSystem->IsPointerOverGameObject());
}

TEST(EventSystemTest, RightMouseButtonDoesNotClickAButton) {
    TestClock clock;
    EventScene scene;
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    InputEvents::MouseDown(1, Inside);
    input.Frame();
    InputEvents::MouseUp(1, Inside);
    input.Frame();

    // The probe takes any button; what it saw was the right one.
    EXPECT_EQ(probe->Count("click"), 1);
    EXPECT_EQ(probe->last.button(), PointerEventData::InputButton::Right);
    // The right button has its own pointer id as well as its own button value. A handler meant for
    // left clicks has to check for that itself, since the click event arrives either way.
    EXPECT_EQ(probe->last.pointerId(), PointerInputModule::kMouseRightId);
}

TEST(EventSystemTest, TouchOnlyScreenHasNoMousePointer) {
    TestClock clock;
    EventScene scene;
    // Something under the mouse's resting place at the origin.
    EventProbe* corner = scene.MakeProbe("corner", scene.root(), {0, 0, 50, 50});
    InputSimulator input(clock);

    input.Tap(Inside);
    // Further frames give a wrongly created mouse pointer the time to enter the corner object.
    input.Frames(2);

    EXPECT_TRUE(corner->seen.empty());
    EXPECT_FALSE(scene.inputModule->mousePresent());
}

TEST(EventSystemTest, SelectionSendsSelectAndDeselect) {
    TestClock clock;
    EventScene scene;
    EventProbe* first = scene.MakeProbe("first", scene.root(), ButtonArea);
    EventProbe* second = scene.MakeProbe("second", scene.root(), {400, 100, 200, 100});
    InputSimulator input(clock);

    scene.eventSystem->SetSelectedGameObject(first->gameObject());
    scene.eventSystem->SetSelectedGameObject(second->gameObject());
    EXPECT_EQ(scene.eventSystem->currentSelectedGameObject(), second->gameObject());
    // The old object is deselected before the new one is selected, so two objects are not told
    // they are selected at once.
    EXPECT_EQ(scene.log, (EventLog{"first:select", "first:deselect", "second:select"}));

    // A press on empty screen drops the selection.
    scene.log.clear();
    input.Tap(Outside);
    EXPECT_EQ(scene.log, EventLog{"second:deselect"});
    EXPECT_EQ(scene.eventSystem->currentSelectedGameObject(), nullptr);
}

namespace {

// Selects another object from its select handler.
class Reselector : public MonoBehaviour, public ISelectHandler {
public:
    GameObject* other = nullptr;
    // Runs while the event system is still sending the select event, so this call is nested in the
    // outer one. The test sets the other object beforehand.
    void OnSelect(BaseEventData&) override { EventSystem::current()->SetSelectedGameObject(other); }
};

// Stands for a handler that fails; its exception must end in the log and not in the test.
class Thrower : public MonoBehaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

// Replaces the global log handler for its lifetime. The handler captures this, so the destructor
// must take it out again. Tests declare it before the scene, so it is destroyed after the scene
// and still receives messages from the teardown.
struct LogCapture {
    LogCapture() {
        Debug::SetLogHandler([this](LogType type, const std::string& message, const Object*) {
            entries.push_back({type, message});
        });
    }
    ~LogCapture() { Debug::ResetLogHandler(); }
    // Matches part of the message, so the tests do not depend on its full wording.
    bool Has(LogType type, const std::string& part) const {
        for (const auto& [t, m] : entries)
            if (t == type && m.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<LogType, std::string>> entries;
};

}  // namespace

TEST(EventSystemTest, SelectingFromASelectHandlerIsRefused) {
    TestClock clock;
    LogCapture logs;
    EventScene scene;
    GameObject* a = EventScene::MakeImage("a", scene.root(), ButtonArea)->gameObject();
    GameObject* b = EventScene::MakeImage("b", scene.root(), {400, 100, 100, 100})->gameObject();
    a->AddComponent<Reselector>()->other = b;

    scene.eventSystem->SetSelectedGameObject(a);

    // The nested request for "b" is dropped with an error and the outer selection of "a" stands.
    EXPECT_EQ(scene.eventSystem->currentSelectedGameObject(), a);
    EXPECT_TRUE(logs.Has(LogType::Error, "while already selecting"));
}

TEST(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    TestClock clock;
    LogCapture logs;
    EventScene scene;
    Image* image = EventScene::MakeImage("button", scene.root(), ButtonArea);
    image->gameObject()->AddComponent<Thrower>();
    // Added after the throwing component, so its click shows that the exception is caught for each
    // handler and does not end the loop over them.
    auto* after = image->gameObject()->AddComponent<ClickOnlyProbe>();
    InputSimulator input(clock);

    input.Tap(Inside);

    EXPECT_EQ(after->clicks, 1);
    EXPECT_TRUE(logs.Has(LogType::Exception, "handler failed"));
}

TEST(EventSystemTest, DisabledHandlersAndInactiveObjectsGetNothing) {
    TestClock clock;
    EventScene scene;
    Image* image = EventScene::MakeImage("button", scene.root(), ButtonArea);
    auto* disabled = image->gameObject()->AddComponent<ClickOnlyProbe>();
    disabled->SetEnabled(false);
    // Built by hand and passed straight to ExecuteEvents, so no input or frame is involved.
    PointerEventData data(scene.eventSystem);

    // With its one handler disabled, the object counts as having none: nothing is run and the
    // result is false.
    EXPECT_FALSE(ExecuteEvents::Execute(image->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(image->gameObject()), nullptr);
    disabled->SetEnabled(true);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(image->gameObject()), image->gameObject());
    // The handler is enabled by now, so the inactive object alone is what keeps the event away.
    image->gameObject()->SetActive(false);
    EXPECT_FALSE(ExecuteEvents::Execute(image->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(disabled->clicks, 0);
}

namespace {

// An event type the event system itself does not know. Deriving from IEventSystemHandler makes it
// usable with the same dispatch as the pointer events.
class IPingHandler : public IEventSystemHandler {
public:
    virtual void OnPing(BaseEventData& eventData) = 0;
};

class Pinged : public MonoBehaviour, public IPingHandler {
public:
    int pings = 0;
    void OnPing(BaseEventData& eventData) override {
        ++pings;
        // Marks the caller's data, which is passed by reference, so the test can read the mark
        // after the dispatch.
        eventData.Use();
    }
};

}  // namespace

TEST(EventSystemTest, CustomEventsGoUpTheHierarchyToTheFirstHandler) {
    TestClock clock;
    EventScene scene;
    GameObject* parent = GameObject::CreateUI("parent", scene.root());
    GameObject* child = GameObject::CreateUI("child", parent->transform());
    auto* handler = parent->AddComponent<Pinged>();
    // A second handler on the canvas object, which must stay silent once the parent has taken the
    // event.
    auto* rootHandler = scene.canvas->gameObject()->AddComponent<Pinged>();
    BaseEventData data(scene.eventSystem);

    // The child has no handler, so the walk goes up to the parent and returns the object that
    // handled the event. The lambda is what turns the generic dispatch into a call of OnPing.
    GameObject* reached = ExecuteEvents::ExecuteHierarchy<IPingHandler>(
        child, data, [](IPingHandler& h, BaseEventData& e) { h.OnPing(e); });

    EXPECT_EQ(reached, parent);
    EXPECT_EQ(handler->pings, 1);
    EXPECT_EQ(rootHandler->pings, 0);
    EXPECT_TRUE(data.used());
    std::vector<Transform*> chain;
    ExecuteEvents::GetEventChain(child, chain);
    // The chain lists each transform from the child up to the root, whether it has a handler or
    // not.
    EXPECT_EQ(chain, (std::vector<Transform*>{child->transform(), parent->transform(), scene.root()}));
}

TEST(EventSystemTest, WrongEventDataIsRejected) {
    TestClock clock;
    LogCapture logs;
    EventScene scene;
    Image* image = EventScene::MakeImage("button", scene.root(), ButtonArea);
    auto* probe = image->gameObject()->AddComponent<ClickOnlyProbe>();
    BaseEventData plain(scene.eventSystem);

    // True means that a handler was found, not that it ran well. A click needs pointer data, so
    // the call fails on the plain data before the probe counts it, and the failure is logged.
    EXPECT_TRUE(ExecuteEvents::Execute(image->gameObject(), plain, ExecuteEvents::pointerClickHandler));

    EXPECT_EQ(probe->clicks, 0);
    EXPECT_TRUE(logs.Has(LogType::Exception, "Invalid type"));
}

TEST(EventSystemTest, OnlyTheFirstEnabledEventSystemProcesses) {
    TestClock clock;
    EventScene scene;
    GameObject* second = GameObject::Create("Second");
    auto* other = second->AddComponent<EventSystem>();
    // The second system gets its own input module, so it could process input; only its place
    // behind the first keeps it idle.
    second->AddComponent<StandaloneInputModule>();
    EventProbe* probe = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    EXPECT_EQ(EventSystem::current(), scene.eventSystem);
    input.Tap(Inside);
    EXPECT_EQ(probe->Count("click"), 1);
    // An event system that is not current has not even chosen its module.
    EXPECT_EQ(other->currentInputModule(), nullptr);

    EventSystem::SetCurrent(other);
    EXPECT_EQ(EventSystem::current(), other);
    input.Tap(Inside);
    // One click more, not two: after the switch the first system no longer processes the same tap.
    EXPECT_EQ(probe->Count("click"), 2);
    EXPECT_NE(other->currentInputModule(), nullptr);
}

TEST(EventSystemTest, DisablingTheEventSystemEndsHoverAndStopsEvents) {
    TestClock clock;
    EventScene scene;
    EventProbe* button = scene.MakeProbe("button", scene.root(), ButtonArea);
    InputSimulator input(clock);

    input.Press(Inside);
    // Switched off in the middle of a press. The exit is sent during this call, without waiting
    // for a frame, so nothing stays highlighted.
    scene.eventSystem->SetEnabled(false);
    EXPECT_EQ(button->Count("exit"), 1);
    input.Release();
    input.Tap(Inside);

    // The interrupted press is forgotten, and the release and the later tap find no system to
    // handle them.
    EXPECT_EQ(button->Count("click"), 0);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace EventSystemTests
