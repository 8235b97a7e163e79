/*
 * Turns the state of touches and mouse into pointer and selection events, using the press, move
 * and drag steps of the base class. UpdateModule decides whether the mouse counts yet, and Process
 * reads that flag after trying the touches. Each pointer is handled as press, release, move, then
 * drag.
 */
#include "engine/ui/StandaloneInputModule.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Engine {
namespace {

using FramePressState = PointerEventData::FramePressState;

FramePressState StateForMouseButton(int button) {
    const bool pressed = Input::GetMouseButtonDown(button);
    const bool released = Input::GetMouseButtonUp(button);
    // Tested first, so a click that starts and ends within one frame keeps both halves.
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

bool MouseActive() {
    for (int button = 0; button < 3; ++button)
        if (Input::GetMouseButton(button) || Input::GetMouseButtonDown(button) || Input::GetMouseButtonUp(button))
            return true;
    // The squared length is positive for a scroll in either direction on either axis.
    return Input::mouseScrollDelta().sqrMagnitude() > 0.0f;
}

}  // namespace

StandaloneInputModule::StandaloneInputModule() = default;
StandaloneInputModule::~StandaloneInputModule() = default;

void StandaloneInputModule::UpdateModule() {
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    // A latch: nothing in this class clears it again. The comparison is with the position from the
    // previous call, so it has to come before lastMousePosition_ is overwritten.
    if (!mousePresent_ && (!(position == lastMousePosition_) || MouseActive())) mousePresent_ = true;
    lastMousePosition_ = position;
}

void StandaloneInputModule::ActivateModule() {
    PointerInputModule::ActivateModule();
    EventSystem* system = eventSystem();
    if (!system) return;
    GameObject* toSelect = system->currentSelectedGameObject();
    // An existing selection is kept and selected again; the system's first object is only the
    // fallback.
    if (!toSelect) toSelect = system->firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::Process() {
    SendUpdateEventToSelectedObject();
    // The touches must be processed first, since their result decides whether the mouse is looked
    // at.
    if (!ProcessTouchEvents() && mousePresent_) ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* system = eventSystem();
    if (!system || !system->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(system->currentSelectedGameObject(), data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    // A local copy, so handlers run from the loop cannot change the list being walked.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        bool pressed = false;
        bool released = false;
        const std::shared_ptr<PointerEventData> pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*pointer, pressed, released);
        // A lifted finger has already left everything in its release, so moving or dragging it
        // would bring it back.
        if (!released) {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        }
    }
    // Still true in a frame whose only touch is lifting, which keeps the mouse out of that frame
    // too.
    return !touches.empty();
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    // The press goes first, so a touch that begins and ends in one frame makes a complete tap.
    if (pressed) ProcessPointerPress(pointerEvent);
    // A finger that lifts leaves everything it was over.
    if (released) ProcessPointerRelease(pointerEvent, true);
}

void StandaloneInputModule::ProcessMouseEvent() {
    const Vector3 mouse = Input::mousePosition();
    const std::array<FramePressState, 3> states{StateForMouseButton(0), StateForMouseButton(1), StateForMouseButton(2)};
    const auto buttons = GetMousePointerEventData({mouse.x, mouse.y}, Input::mouseScrollDelta(), states);
    const ButtonState& left = buttons[0];

    ProcessMousePress(left);
    // All three buttons share one cursor, so movement is processed once, with the left button's
    // data.
    ProcessMove(*left.eventData);
    ProcessDrag(*left.eventData);
    ProcessMousePress(buttons[1]);
    ProcessDrag(*buttons[1].eventData);
    ProcessMousePress(buttons[2]);
    ProcessDrag(*buttons[2].eventData);

    // Read from the left button's data alone, so one turn of the wheel is sent once and not once
    // per button.
    if (left.eventData->IsScrolling()) {
        GameObject* over = left.eventData->pointerCurrentRaycast().gameObject.Get();
        GameObject* scrollHandler = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::ExecuteHierarchy(scrollHandler, *left.eventData, ExecuteEvents::scrollHandler);
    }
}

void StandaloneInputModule::ProcessMousePress(const ButtonState& data) {
    if (data.PressedThisFrame()) ProcessPointerPress(*data.eventData);
    // Passes false where a touch passes true: the cursor is still over its object after a button
    // comes up.
    if (data.ReleasedThisFrame()) ProcessPointerRelease(*data.eventData, false);
}

}  // namespace Engine
