#pragma once

#include "engine/scene/Template.h"
#include "framework/ui/develop/DebugContent.h"

namespace Brivel::Develop {

// Our own builders of the debug menu and its row templates. Rows are laid out by the menu's
// vertical layout at their preferred heights. The controls the rows look up by name are there:
// the toggle's text "Label", the keypads' keys "Button0" to "Button9", "Button<" and "Button.".
class DebugWidgetTemplates {
public:
    // The menu: a 700-unit-wide scroll view ("DebugMenu") anchored at the top of its parent,
    // whose "Viewport" clips a "Content" that grows with its rows.
    static Engine::Template<DebugContent> Menu();
    static DebugContent::WidgetTemplates Defaults();

    static Engine::Template<DebugSeparate> Separate();
    static Engine::Template<DebugText> Text();
    static Engine::Template<DebugButton> Button();
    static Engine::Template<DebugButtonDouble> ButtonDouble();
    static Engine::Template<DebugFloatKeypad> FloatKeypad();
    static Engine::Template<DebugIntegerKeypad> IntegerKeypad();
    static Engine::Template<DebugDropdown> Dropdown();
    static Engine::Template<DebugToggle> Toggle();
    static Engine::Template<DebugSlider> Slider();
    static Engine::Template<DebugInputField> InputField();
    static Engine::Template<DebugInputDate> InputDate();
};

}  // namespace Brivel::Develop
