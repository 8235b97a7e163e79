/*
 * Combines pointer, selection and interactability flags into one state and shows it on a target
 * graphic. The event handlers set a flag and call EvaluateAndTransitionToSelectionState, while the
 * setters go through OnSetProperty. Both work out the state afresh with currentSelectionState and
 * end in DoStateTransition, which picks a tint and a sprite and applies the one the transition
 * type uses. The state itself is not stored, so a flag has to be updated before the evaluation
 * that should show it.
 */
#include "engine/ui/Selectable.h"

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

void Selectable::SetTransition(Transition value) {
    if (transition_ == value) return;
    transition_ = value;
    OnSetProperty();
}

void Selectable::SetColors(const ColorBlock& value) {
    // Set without comparing, so setting equal colors also starts the transition again.
    colors_ = value;
    OnSetProperty();
}

void Selectable::SetSpriteState(const SpriteState& value) {
    spriteState_ = value;
    OnSetProperty();
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* value) {
    if (targetGraphic_.Get() == value) return;
    targetGraphic_ = value;
    OnSetProperty();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

void Selectable::SetImage(Image* value) { SetTargetGraphic(value); }

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    // Cleared before the selection is dropped, so that a state evaluated during the deselection
    // already counts as not interactable. OnSetProperty then shows Disabled.
    interactable_ = value;
    if (!interactable_) {
        EventSystem* system = EventSystem::current();
        if (system && gameObject() && system->currentSelectedGameObject() == gameObject())
            system->SetSelectedGameObject(nullptr);
    }
    OnSetProperty();
}

bool Selectable::IsInteractable() const { return groupsAllowInteraction_ && interactable_; }

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // While the event system is already changing its selection the request is dropped, not queued.
    if (!system || system->alreadySelecting()) return;
    system->SetSelectedGameObject(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A hovered, selected control that is held down is
    // Pressed; on release it goes to Selected, and to Highlighted once it loses the selection with
    // the pointer still over it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // The flags are kept up to date even when nothing is shown, so a control that becomes
    // interactable again under the pointer goes straight to Highlighted.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

// Has no test for interactability, unlike the method above, because this is the way a change to
// Disabled gets shown.
void Selectable::OnSetProperty() { DoStateTransition(currentSelectionState(), false); }

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Nothing is shown on an inactive object; OnEnable applies the current state later.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Color tint = colors_.normalColor;
    // Stays null for Normal, so SpriteSwap then clears the override instead of setting a sprite.
    std::shared_ptr<Sprite> sprite;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            sprite = spriteState_.highlightedSprite;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            sprite = spriteState_.pressedSprite;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            sprite = spriteState_.selectedSprite;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            sprite = spriteState_.disabledSprite;
            break;
    }
    switch (transition_) {
        case Transition::ColorTint:
            StartColorTween(tint * colors_.colorMultiplier, instant);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(std::move(sprite));
            break;
        case Transition::None:
            break;
    }
}

void Selectable::InstantClearState() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    switch (transition_) {
        case Transition::ColorTint:
            // White and not normalColor: the target is left without a tint while the control is
            // disabled.
            StartColorTween(Color::white(), true);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(nullptr);
            break;
        case Transition::None:
            break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant) {
    Graphic* graphic = targetGraphic_.Get();
    if (!graphic) return;
    // A duration of zero applies the color at once.
    graphic->CrossFadeColor(targetColor, instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::DoSpriteSwap(std::shared_ptr<Sprite> newSprite) {
    // Does nothing when the target graphic is not an Image.
    if (Image* target = image()) target->SetOverrideSprite(std::move(newSprite));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // Other buttons are ignored both here and in OnPointerUp, so releasing one of them during a
    // left press does not end the press.
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    // A target set before this runs is kept.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Read again on each enable, since the groups above may have changed while the control was
    // disabled.
    groupsAllowInteraction_ = CanvasGroup::IsInteractableInHierarchy(gameObject());
    EventSystem* system = EventSystem::current();
    // OnDisable cleared hasSelection_, but the event system may still have this object selected,
    // in which case no new select event can be counted on to restore the flag.
    if (system && system->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // Instant, so the control appears in its state without fading into it.
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() { InstantClearState(); }

void Selectable::OnCanvasGroupChanged() {
    const bool allowed = CanvasGroup::IsInteractableInHierarchy(gameObject());
    // Only a change in the combined result matters; without this test each group change would
    // restart the fade.
    if (allowed == groupsAllowInteraction_) return;
    groupsAllowInteraction_ = allowed;
    OnSetProperty();
}

// A new parent can bring other canvas groups above this object.
void Selectable::OnTransformParentChanged() { OnCanvasGroupChanged(); }

void Selectable::OnDidApplyAnimationProperties() { OnSetProperty(); }

}  // namespace Engine
