#pragma once

#include <memory>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/SpriteState.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;
class Image;
class Sprite;

// Base of the controls: it follows the pointers and the selection and shows its state through its
// target graphic, tinting it (ColorTint) or swapping the target image's sprite (SpriteSwap).
// States, strongest first: Disabled (not interactable, or a CanvasGroup above says so), Pressed,
// Selected, Highlighted (a pointer is over it), Normal. Selectables have no navigation between
// them: a press does not select them, only Select() or EventSystem::SetSelectedGameObject does.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    ENGINE_ENUM_IN_CLASS(Transition, None, ColorTint, SpriteSwap)
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    ENGINE_ENUM_IN_CLASS(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)

    Selectable();
    ~Selectable() override;

    // ColorTint by default.
    Transition transition() const { return transition_; }
    void SetTransition(Transition value);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& value);
    // The graphic the transition acts on; the object's own graphic when none is set by Awake.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* value);
    // The target graphic as an image (what SpriteSwap changes), or null.
    Image* image() const;
    void SetImage(Image* value);

    bool interactable() const { return interactable_; }
    // Turning it off also drops the selection when this object is selected.
    void SetInteractable(bool value);
    // Interactable, and no CanvasGroup above forbids it.
    virtual bool IsInteractable() const;

    // Makes this object the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    SelectionState currentSelectionState() const;
    // Shows `state` (at once with `instant`, else fading over colors().fadeDuration). Every state
    // change goes through here (enabling passes instant), so a subclass may replace the look
    // entirely or add to it by calling this one.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Forgets pointers and selection and puts the target back to its plain look at once; run when
    // the selectable is disabled. A subclass that replaces it calls this one for the state.
    virtual void InstantClearState();
    bool IsHighlighted() const { return isPointerInside_ && !isPointerDown_ && !hasSelection_; }
    bool IsPressed() const { return IsActive() && isPointerDown_; }
    void EvaluateAndTransitionToSelectionState();
    // A setting changed: shows the current state.
    void OnSetProperty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;

private:
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(std::shared_ptr<Sprite> newSprite);

    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    ObjectRef<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool groupsAllowInteraction_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace Engine
