#pragma once

#include "engine/ui/ScrollRect.h"

namespace Tamsine {

// A scroll view that follows one finger at a time: with one finger on the screen the latest drag
// takes over; while two or more fingers touch it, a new drag is ignored as long as another one
// runs. Drags of other pointers are ignored.
class SingleTouchScrollRect : public Engine::ScrollRect {
public:
    static constexpr int NoPointer = -1;

    // The pointer whose drag moves the content, NoPointer when none.
    int pointerId() const { return pointerId_; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    // A drag cut off by disabling is over: its end never comes.
    void OnDisable() override;

private:
    int pointerId_ = NoPointer;
    bool taken_ = false;
};

}  // namespace Tamsine
