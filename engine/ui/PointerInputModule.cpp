/*
 * Turns touch and mouse states into hover, press, click, drag and drop events, with the state of
 * each pointer kept in pointerData_ between frames. A frame's input first goes through
 * GetTouchPointerEventData or GetMousePointerEventData, which find or create the data, work out
 * the delta and store what lies under the pointer. The press, move, drag and release steps then
 * read that stored raycast, so it has to be current before they run. A press records its press,
 * click and drag targets; ProcessDrag may drop the press target, and the release compares the
 * click target with what is under the pointer before clearing them all.
 */
#include "engine/ui/PointerInputModule.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Engine {

using FramePressState = PointerEventData::FramePressState;
using InputButton = PointerEventData::InputButton;

// PressedAndReleased counts here and in ReleasedThisFrame, so a button that went down and up
// within one frame reports both, and a caller has to handle the press first.
bool PointerInputModule::ButtonState::PressedThisFrame() const {
    return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
}

bool PointerInputModule::ButtonState::ReleasedThisFrame() const {
    return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
}

PointerInputModule::PointerInputModule() = default;
PointerInputModule::~PointerInputModule() = default;

// False covers two cases: the data was found, or it was missing and `create` was off. With
// `create` off the caller must therefore test `data`, not the result.
bool PointerInputModule::GetPointerData(int id, std::shared_ptr<PointerEventData>& data, bool create) {
    const auto found = pointerData_.find(id);
    if (found != pointerData_.end()) {
        data = found->second;
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    data = std::make_shared<PointerEventData>(eventSystem());
    data->SetPointerId(id);
    pointerData_.emplace(id, data);
    return true;
}

void PointerInputModule::RemovePointerData(int id) { pointerData_.erase(id); }

// The pointer is borrowed from the map's shared_ptr: RemovePointerData or ClearSelection can end
// its life, so don't keep it across frames.
PointerEventData* PointerInputModule::GetLastPointerEventData(int id) const {
    const auto found = pointerData_.find(id);
    return found == pointerData_.end() ? nullptr : found->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter();
}

// Without an event system the pointer gets an empty result, so the later steps treat it as being
// over nothing instead of acting on last frame's hit.
void PointerInputModule::RaycastInto(PointerEventData& pointerEvent) {
    EventSystem* system = eventSystem();
    if (!system) {
        pointerEvent.SetPointerCurrentRaycast(RaycastResult());
        return;
    }
    system->RaycastAll(pointerEvent, raycastResultCache);
    pointerEvent.SetPointerCurrentRaycast(FindFirstRaycast(raycastResultCache));
    // The list is scratch space reused by the next raycast; emptying it keeps no hits from this
    // one.
    raycastResultCache.clear();
}

std::shared_ptr<PointerEventData> PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                                               bool& released) {
    std::shared_ptr<PointerEventData> data;
    const bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    // A finger whose data was just made counts as pressed in whatever phase it arrives. If that
    // phase is Ended, both flags come out true and the touch is a whole tap in one frame.
    pressed = created || input.phase == TouchPhase::Began;
    released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
    if (created) data->SetPosition(input.position);
    // Taken before the position is overwritten: from (100, 50) to (103, 54) the delta is (3, 4). A
    // press has no movement, as kept data may still hold the place where an earlier touch with
    // this id ended.
    data->SetDelta(pressed ? Vector2::zero() : input.position - data->position());
    data->SetPosition(input.position);
    data->SetButton(InputButton::Left);
    // A cancelled touch is over nothing: it clicks nothing and leaves everything.
    if (input.phase == TouchPhase::Canceled)
        data->SetPointerCurrentRaycast(RaycastResult());
    else
        RaycastInto(*data);
    return data;
}

std::array<PointerInputModule::ButtonState, 3> PointerInputModule::GetMousePointerEventData(
    Vector2 mousePosition, Vector2 scrollDelta, const std::array<FramePressState, 3>& pressStates) {
    std::shared_ptr<PointerEventData> left;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    // New data has no previous mouse position; starting from the current one makes the first delta
    // zero instead of a jump.
    if (created) left->SetPosition(mousePosition);
    left->SetDelta(mousePosition - left->position());
    left->SetPosition(mousePosition);
    left->SetScrollDelta(scrollDelta);
    left->SetButton(InputButton::Left);
    // One raycast serves all three buttons: the mouse has a single position, and the right and
    // middle data copy the result from the left.
    RaycastInto(*left);

    std::shared_ptr<PointerEventData> right;
    GetPointerData(kMouseRightId, right, true);
    right->Reset();
    CopyFromTo(*left, *right);
    // Set after the copy from the left data. CopyFromTo carries over position, delta, scroll,
    // raycast and hover, but leaves button, press, click and drag state alone, so each button can
    // hold its own press.
    right->SetButton(InputButton::Right);

    std::shared_ptr<PointerEventData> middle;
    GetPointerData(kMouseMiddleId, middle, true);
    middle->Reset();
    CopyFromTo(*left, *middle);
    middle->SetButton(InputButton::Middle);

    // The order is left, right, middle, so index 1 of `pressStates` is the right button.
    return {ButtonState{InputButton::Left, pressStates[0], left}, ButtonState{InputButton::Right, pressStates[1], right},
            ButtonState{InputButton::Middle, pressStates[2], middle}};
}

void PointerInputModule::CopyFromTo(const PointerEventData& from, PointerEventData& to) {
    to.SetPosition(from.position());
    to.SetDelta(from.delta());
    to.SetScrollDelta(from.scrollDelta());
    to.SetPointerCurrentRaycast(from.pointerCurrentRaycast());
    to.SetPointerEnter(from.pointerEnter());
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Compares squares to avoid a square root, and reaching the threshold exactly is enough: with
    // threshold 10 a move of (6, 8) gives 36 + 64 = 100 >= 100 and starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData& pointerEvent) {
    // The object is null when the raycast hit nothing or its target has since been destroyed; the
    // pointer then leaves what it hovered.
    HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast().gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& pointerEvent) {
    if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag()) return;
    const EventSystem* system = eventSystem();
    // Without an event system the threshold is zero, so the first movement starts the drag.
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold()) : 0.0f;
    if (!pointerEvent.dragging() &&
        ShouldStartDrag(pointerEvent.pressPosition(), pointerEvent.position(), threshold,
                        pointerEvent.useDragThreshold())) {
        ExecuteEvents::Execute(pointerEvent.pointerDrag(), pointerEvent, ExecuteEvents::beginDragHandler);
        pointerEvent.SetDragging(true);
        // A press that turned into a drag is no click, whoever handles the drag.
        pointerEvent.SetEligibleForClick(false);
    }
    // Below the threshold nothing is sent. Once it is passed, the begin event and the first drag
    // event go out in the same call.
    if (!pointerEvent.dragging()) return;
    // The pressed object hears the pointer come up when another object takes the drag.
    if (pointerEvent.pointerPress() && pointerEvent.pointerPress() != pointerEvent.pointerDrag()) {
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);
        pointerEvent.SetPointerPress(nullptr);
        pointerEvent.SetRawPointerPress(nullptr);
    }
    ExecuteEvents::Execute(pointerEvent.pointerDrag(), pointerEvent, ExecuteEvents::dragHandler);
}

void PointerInputModule::ProcessPointerPress(PointerEventData& pointerEvent) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast().gameObject.Get();
    pointerEvent.SetEligibleForClick(true);
    pointerEvent.SetDelta(Vector2::zero());
    pointerEvent.SetDragging(false);
    // Set before the potential-drag event below, so its handler can switch the threshold off for
    // this press.
    pointerEvent.SetUseDragThreshold(true);
    pointerEvent.SetPressPosition(pointerEvent.position());
    pointerEvent.SetPointerPressRaycast(pointerEvent.pointerCurrentRaycast());

    // Runs before the down event, so a selection made by a down handler is not cleared again by
    // this same press.
    DeselectIfSelectionChanged(currentOverGo, pointerEvent);
    // A new finger presses before any move step has set its hover; this sends the enter events
    // ahead of the down event.
    if (pointerEvent.pointerEnter() != currentOverGo) HandlePointerExitAndEnter(pointerEvent, currentOverGo);

    // The nearest down handler takes the press; without one, the nearest click handler.
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::pointerDownHandler);
    // Looked up even when a down handler took the press, since the two may differ: with a down
    // handler on a child and a click handler on its parent, the child is pressed and the parent is
    // what the release compares.
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (!newPressed) newPressed = newClick;

    const float time = Time::unscaledTime();
    if (newPressed == pointerEvent.lastPress()) {
        // clickTime still holds the time of the previous press here, so multi-clicks are measured
        // from press to press. A second quick press on the same object raises the count from 1 to
        // 2; a late one starts again at 1.
        const float sinceLast = time - pointerEvent.clickTime();
        pointerEvent.SetClickCount(sinceLast < EventSystem::MultiClickInterval ? pointerEvent.clickCount() + 1 : 1);
    } else {
        pointerEvent.SetClickCount(1);
    }
    pointerEvent.SetPointerPress(newPressed);
    pointerEvent.SetRawPointerPress(currentOverGo);
    pointerEvent.SetPointerClick(newClick);
    pointerEvent.SetClickTime(time);

    pointerEvent.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (GameObject* drag = pointerEvent.pointerDrag())
        ExecuteEvents::Execute(drag, pointerEvent, ExecuteEvents::initializePotentialDrag);
}

void PointerInputModule::ProcessPointerRelease(PointerEventData& pointerEvent, bool leaveHover) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast().gameObject.Get();
    // pointerPress is already null here if ProcessDrag sent the up event when another object took
    // over the drag.
    ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, ExecuteEvents::pointerUpHandler);

    // A click only where the press could have clicked: the same click handler under the release.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    GameObject* pressClick = pointerEvent.pointerClick();
    if (pressClick && pressClick == clickHandler && pointerEvent.eligibleForClick())
        ExecuteEvents::Execute(pressClick, pointerEvent, ExecuteEvents::pointerClickHandler);
    // Kept in a local because drop and end-drag both depend on it. Drop goes first, while
    // pointerDrag still names the dragged object for the handler that receives it; the drag fields
    // are cleared after end-drag.
    const bool dragged = pointerEvent.pointerDrag() && pointerEvent.dragging();
    if (dragged) ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, ExecuteEvents::dropHandler);

    pointerEvent.SetEligibleForClick(false);
    pointerEvent.SetPointerPress(nullptr);
    pointerEvent.SetRawPointerPress(nullptr);
    pointerEvent.SetPointerClick(nullptr);

    if (dragged) ExecuteEvents::Execute(pointerEvent.pointerDrag(), pointerEvent, ExecuteEvents::endDragHandler);
    pointerEvent.SetDragging(false);
    pointerEvent.SetPointerDrag(nullptr);

    if (leaveHover) {
        HandlePointerExitAndEnter(pointerEvent, nullptr);
    } else if (currentOverGo != pointerEvent.pointerEnter()) {
        // The mouse stays: hover moves to what is under it now.
        HandlePointerExitAndEnter(pointerEvent, nullptr);
        HandlePointerExitAndEnter(pointerEvent, currentOverGo);
    }
}

void PointerInputModule::ClearSelection() {
    // Loops over a copy, so exit handlers that add or remove pointers can't invalidate the
    // iteration, and the copied shared_ptrs keep the data alive meanwhile. After the clear, a
    // finger still down gets new data and counts as pressed again.
    const auto pointers = pointerData_;
    for (const auto& [id, data] : pointers) HandlePointerExitAndEnter(*data, nullptr);
    pointerData_.clear();
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

void PointerInputModule::DeactivateModule() {
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

// Compares select handlers, not the objects hit, so pressing a child of the selected object keeps
// the selection. It only clears; selecting the new object is left to others.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent) {
    EventSystem* system = eventSystem();
    if (!system) return;
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != system->currentSelectedGameObject()) system->SetSelectedGameObject(nullptr, &pointerEvent);
}

}  // namespace Engine
