#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/PointerInputModule.h"

namespace Engine {

// The input module of the app: Input's touches, each finger as its own pointer (its touch id),
// and the mouse (pointer ids -1, -2, -3 for the left, right and middle buttons; the wheel scrolls).
// A frame with touches ignores the mouse. The mouse only takes part once it has shown itself
// (moved, pressed a button or scrolled), so a touch screen has no pointer resting at the origin.
class StandaloneInputModule : public PointerInputModule {
public:
    StandaloneInputModule();
    ~StandaloneInputModule() override;

    void UpdateModule() override;
    void ActivateModule() override;
    void Process() override;

    // Whether the mouse has shown itself since the module started.
    bool mousePresent() const { return mousePresent_; }

protected:
    // True when there were touches this frame.
    bool ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
    void ProcessMouseEvent();
    void ProcessMousePress(const ButtonState& data);
    // The update-selected event to the selected object; whether a handler used it.
    bool SendUpdateEventToSelectedObject();

private:
    Vector2 lastMousePosition_;
    bool mousePresent_ = false;
};

}  // namespace Engine
