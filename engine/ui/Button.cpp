/*
 * Turns a left click into onClick; the active and interactable check sits in Press(), so every
 * caller passes it.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace Engine {

Button::Button() = default;
Button::~Button() = default;

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace Engine
