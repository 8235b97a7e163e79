#pragma once

#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

class Camera;

// The state of one pointer (a finger, or a mouse button) as the input module tracks it from frame
// to frame, handed to every pointer event. Object references read as missing once the object is
// destroyed. Pointer ids: fingers keep their touch ids (0 and up); the mouse's left, right and
// middle buttons are -1, -2 and -3.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    ENGINE_ENUM_IN_CLASS(InputButton, Left, Right, Middle)
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };
    ENGINE_ENUM_IN_CLASS(FramePressState, Pressed, Released, PressedAndReleased, NotChanged)

    explicit PointerEventData(EventSystem* eventSystem = nullptr);
    ~PointerEventData() override;
    PointerEventData(const PointerEventData&) = default;
    PointerEventData& operator=(const PointerEventData&) = default;

    // The object the pointer is over (the deepest one that got the enter event).
    GameObject* pointerEnter() const { return pointerEnter_.Get(); }
    void SetPointerEnter(GameObject* value) { pointerEnter_ = value; }
    // The object that took the press (the nearest pointer-down or click handler).
    GameObject* pointerPress() const { return pointerPress_.Get(); }
    // Also remembers the object pressed before as lastPress.
    void SetPointerPress(GameObject* value);
    // The object pressed before the current one (the previous press, for click counting).
    GameObject* lastPress() const { return lastPress_.Get(); }
    // The object under the pointer when it went down, handler or not.
    GameObject* rawPointerPress() const { return rawPointerPress_.Get(); }
    void SetRawPointerPress(GameObject* value) { rawPointerPress_ = value; }
    // The object that gets the click if the pointer comes up over it.
    GameObject* pointerClick() const { return pointerClick_.Get(); }
    void SetPointerClick(GameObject* value) { pointerClick_ = value; }
    // The object that gets the drag events of this press.
    GameObject* pointerDrag() const { return pointerDrag_.Get(); }
    void SetPointerDrag(GameObject* value) { pointerDrag_ = value; }

    // The first hit under the pointer this frame, and the one when it went down.
    const RaycastResult& pointerCurrentRaycast() const { return pointerCurrentRaycast_; }
    void SetPointerCurrentRaycast(const RaycastResult& value) { pointerCurrentRaycast_ = value; }
    const RaycastResult& pointerPressRaycast() const { return pointerPressRaycast_; }
    void SetPointerPressRaycast(const RaycastResult& value) { pointerPressRaycast_ = value; }

    // The objects the pointer is inside of, the deepest first.
    std::vector<ObjectRef<GameObject>> hovered;

    // A release over the pressed object counts as a click (cleared once a drag starts).
    bool eligibleForClick() const { return eligibleForClick_; }
    void SetEligibleForClick(bool value) { eligibleForClick_ = value; }
    int pointerId() const { return pointerId_; }
    void SetPointerId(int value) { pointerId_ = value; }
    // Screen pixels from the bottom-left corner.
    Vector2 position() const { return position_; }
    void SetPosition(Vector2 value) { position_ = value; }
    // Movement since the previous frame.
    Vector2 delta() const { return delta_; }
    void SetDelta(Vector2 value) { delta_ = value; }
    Vector2 pressPosition() const { return pressPosition_; }
    void SetPressPosition(Vector2 value) { pressPosition_ = value; }
    // Unscaled time of the last press.
    float clickTime() const { return clickTime_; }
    void SetClickTime(float value) { clickTime_ = value; }
    // Presses of the same object in a row, each within EventSystem::MultiClickInterval of the last.
    int clickCount() const { return clickCount_; }
    void SetClickCount(int value) { clickCount_ = value; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    void SetScrollDelta(Vector2 value) { scrollDelta_ = value; }
    // Whether a drag starts only past the event system's pixelDragThreshold (true by default for
    // each press; a potential-drag handler may switch it off).
    bool useDragThreshold() const { return useDragThreshold_; }
    void SetUseDragThreshold(bool value) { useDragThreshold_ = value; }
    bool dragging() const { return dragging_; }
    void SetDragging(bool value) { dragging_ = value; }
    InputButton button() const { return button_; }
    void SetButton(InputButton value) { button_ = value; }

    // The event camera of the raycaster behind pointerCurrentRaycast / pointerPressRaycast; null
    // for overlay canvases.
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

    bool IsPointerMoving() const { return delta_.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta_.sqrMagnitude() > 0.0f; }

private:
    ObjectRef<GameObject> pointerEnter_;
    ObjectRef<GameObject> pointerPress_;
    ObjectRef<GameObject> lastPress_;
    ObjectRef<GameObject> rawPointerPress_;
    ObjectRef<GameObject> pointerClick_;
    ObjectRef<GameObject> pointerDrag_;
    RaycastResult pointerCurrentRaycast_;
    RaycastResult pointerPressRaycast_;
    bool eligibleForClick_ = false;
    int pointerId_ = -1;
    Vector2 position_;
    Vector2 delta_;
    Vector2 pressPosition_;
    float clickTime_ = 0;
    int clickCount_ = 0;
    Vector2 scrollDelta_;
    bool useDragThreshold_ = true;
    bool dragging_ = false;
    InputButton button_ = InputButton::Left;
};

}  // namespace Engine
