#pragma once

#include "app/utility/IToggleModel.h"
#include "engine/rx/ReactiveProperty.h"

namespace TestSupport {

// A toggle that takes every change at once, as a server that always agrees would.
class SetToggle final : public Tamsine::IToggleModel {
public:
    explicit SetToggle(bool on = false) : state(on) {}
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }
    Engine::Rx::ReactiveProperty<bool> state;
};

}  // namespace TestSupport
