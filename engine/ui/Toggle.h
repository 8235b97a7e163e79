#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips isOn, and its graphic (the check mark) shows while it is on,
// fading over 0.1 s with the Fade transition. In a ToggleGroup turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };
    ENGINE_ENUM_IN_CLASS(ToggleTransition, None, Fade)

    Toggle();
    ~Toggle() override;

    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition value) { toggleTransition_ = value; }
    Graphic* graphic() const;
    void SetGraphic(Graphic* value);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* value);

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes (in a group without allowSwitchOff, turning
    // off the only toggle that is on keeps it on and raises onValueChanged(true)).
    void SetIsOn(bool value) { Set(value, true); }
    // The same without onValueChanged (the others of its group are switched quietly too).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    UIEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the current value on the graphic.
    void PlayEffect(bool instant);

private:
    void Set(bool value, bool sendCallback);
    void InternalToggle();
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);

    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    ObjectRef<Graphic> graphic_;
    ObjectRef<ToggleGroup> group_;
    bool isOn_ = false;
    UIEvent<bool> onValueChanged_;
};

}  // namespace Engine
