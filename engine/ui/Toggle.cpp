/*
 * Turns clicks and setter calls into an on/off value, keeps the toggle's group in step and shows
 * the value on the graphic. A left click goes through InternalToggle to Set, which stores the
 * value, settles it with the group, starts the fade and raises the event last. Group membership
 * follows enabling: the toggle registers in OnEnable and leaves in OnDisable.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

Toggle::Toggle() = default;
Toggle::~Toggle() = default;

Graphic* Toggle::graphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    PlayEffect(true);
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* value) {
    SetToggleGroup(value, true);
    PlayEffect(true);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    // The flag is false on enable and disable, so a disabled toggle leaves the group's list but
    // keeps its reference and can register again.
    if (setMemberValue) group_ = newGroup;
    if (newGroup && IsActive()) {
        newGroup->RegisterToggle(this);
        if (isOn_) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is asked, because AnyTogglesOn must see the new value: when the only
    // toggle on goes off it returns false, and the value is put back to true below.
    isOn_ = value;
    ToggleGroup* owner = group_.Get();
    if (owner && owner->isActiveAndEnabled() && IsActive()) {
        // The last toggle on in a group that needs one stays on.
        if (isOn_ || (!owner->AnyTogglesOn() && !owner->allowSwitchOff())) {
            isOn_ = true;
            owner->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* check = graphic_.Get();
    if (!check) return;
    check->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(group_.Get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

}  // namespace Engine
