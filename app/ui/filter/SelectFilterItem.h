#pragma once

#include <string>

#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI::Filter {

// One row of a rarity list: a label and its switch.
class SelectFilterItem : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> label;
    Engine::ObjectRef<ExToggle> toggle;

    // The label text; empty without a label.
    std::string Key() const;
    // The switch's state; false without a switch.
    bool Value() const;
    // Sets the label and the switch (through its notifying setter).
    void Setup(const std::string& labelText, bool isOn);
};

}  // namespace Tamsine::UI::Filter
