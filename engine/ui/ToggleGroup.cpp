/*
 * Enforces the one-toggle-on rule over a list of registered toggles, which it points to but does
 * not own. Toggles add and remove themselves and report through NotifyToggleOn when they go on;
 * the group answers by setting the others off, which runs their own Set. EnsureValidState repairs
 * the state on enable and start.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

namespace Engine {

ToggleGroup::ToggleGroup() = default;
ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::OnEnable() {
    EnsureValidState();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    if (!toggle || std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        throw ArgumentException("Toggle " + (toggle ? toggle->name() : std::string("(null)")) +
                                    " is not part of ToggleGroup " + name(),
                                "toggle");
    // A copy: switching a toggle off may take it out of the group.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* other : members) {
        if (other == toggle) continue;
        // When Toggle::Set calls this, the notifying toggle already reads as on, so AnyTogglesOn
        // is true and the others are allowed to go off.
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle && std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        Toggle* first = toggles_.front();
        first->SetIsOn(true);
        // Toggles that are already off raise nothing here, as Set returns early on an unchanged
        // value.
        NotifyToggleOn(first);
    }
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.size() <= 1) return;
    // With A, C and D on, in registration order, A stays on and C and D go off.
    Toggle* keep = on.front();
    for (Toggle* t : on)
        if (t != keep) t->SetIsOn(false);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool oldAllowSwitchOff = allowSwitchOff_;
    // Without this, Toggle::Set would find no toggle on when the last one goes off and would put
    // it back on.
    allowSwitchOff_ = true;
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = oldAllowSwitchOff;
}

}  // namespace Engine
