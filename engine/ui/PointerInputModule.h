#pragma once

#include <array>
#include <map>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// An input module of pointers: it keeps one PointerEventData per pointer id from frame to frame
// and moves the hover and the drags of each independently, so several fingers act at once.
class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    PointerInputModule();
    ~PointerInputModule() override;

    // The pointer's last hover target is set.
    bool IsPointerOverGameObject(int pointerId) const override;
    // Ends every hover (exit events) and the selection.
    void DeactivateModule() override;

protected:
    // One mouse button's event data with what it did this frame.
    struct ButtonState {
        PointerEventData::InputButton button = PointerEventData::InputButton::Left;
        PointerEventData::FramePressState buttonState = PointerEventData::FramePressState::NotChanged;
        std::shared_ptr<PointerEventData> eventData;

        bool PressedThisFrame() const;
        bool ReleasedThisFrame() const;
    };

    // The data of pointer `id`; with `create` a missing one is made. Returns whether it was made.
    bool GetPointerData(int id, std::shared_ptr<PointerEventData>& data, bool create);
    void RemovePointerData(int id);
    // Null when the pointer has no data.
    PointerEventData* GetLastPointerEventData(int id) const;

    // The finger's data brought up to this frame (position, delta, what lies under it); `pressed`
    // when it went down this frame (or is new to the module), `released` when it ended or was
    // cancelled.
    std::shared_ptr<PointerEventData> GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    // The mouse's left, right and middle button data, brought up to this frame. `pressStates` are
    // the buttons' changes this frame in the same order.
    std::array<ButtonState, 3> GetMousePointerEventData(Vector2 mousePosition, Vector2 scrollDelta,
                                                        const std::array<PointerEventData::FramePressState, 3>& pressStates);

    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    // Hover follows what lies under the pointer.
    virtual void ProcessMove(PointerEventData& pointerEvent);
    // Starts the drag once the pointer moved past the threshold, then sends drag events.
    virtual void ProcessDrag(PointerEventData& pointerEvent);

    // The press of a pointer that went down this frame: down, potential-drag, click counting.
    void ProcessPointerPress(PointerEventData& pointerEvent);
    // The release: up, click, drop, end-drag. A lifted finger also leaves everything it hovered.
    void ProcessPointerRelease(PointerEventData& pointerEvent, bool leaveHover);

    void ClearSelection();
    // A press outside the selected object (and its select handler) clears the selection.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);
    static void CopyFromTo(const PointerEventData& from, PointerEventData& to);

private:
    void RaycastInto(PointerEventData& pointerEvent);

    std::map<int, std::shared_ptr<PointerEventData>> pointerData_;
};

}  // namespace Engine
