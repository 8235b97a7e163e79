#pragma once

#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {

// An on/off state the server owns, as views see it: they draw IsOn and call SetIsOn on a tap.
class IToggleModel {
public:
    virtual ~IToggleModel() = default;

    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const = 0;
    // The user's request to show isOn; sends the matching request when one is due.
    virtual void SetIsOn(bool isOn) = 0;
    // Sets the shown state from server data: sends nothing, leaves any outstanding request alone.
    virtual void SetIsOnWithoutNotify(bool isOn) = 0;
};

}  // namespace Tamsine
