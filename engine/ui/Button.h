#pragma once

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// A selectable that raises onClick when it is clicked with the left button (or a finger) while
// active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button();
    ~Button() override;

    UIEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    // Raises onClick when active and interactable.
    void Press();

private:
    UIEvent<> onClick_;
};

}  // namespace Engine
