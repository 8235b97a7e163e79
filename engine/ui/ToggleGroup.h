#pragma once

#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Without
// allowSwitchOff one toggle always stays on (the first when none is, on enable and start).
class ToggleGroup : public UIBehaviour {
public:
    ToggleGroup();
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    // Turns the other toggles off (their onValueChanged fires when `sendCallback`).
    // ArgumentException when the toggle is not in this group.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Without allowSwitchOff and with no toggle on, turns the first one on; with several on,
    // keeps only the first on.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    // The first toggle that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);

    // The registered toggles (the enabled ones in this group).
    const std::vector<Toggle*>& toggles() const { return toggles_; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace Engine
