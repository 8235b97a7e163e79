/*
 * Gives each debug menu test a fresh menu, a clock to step frames with, and short cuts to the
 * scroll content and the keypad buttons.
 */
#pragma once

// The debug menu built from its own templates on an overlay canvas of 750 x 1334 pixels.

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/ui/develop/DebugContent.h"
#include "framework/ui/develop/DebugWidgetTemplates.h"

namespace DebugMenuTest {

using namespace Engine;
using namespace Brivel::Develop;

// The clock is a member, so it exists before the constructor body runs, and the body can already
// step one frame once the menu is built.
struct MenuScene {
    MenuScene() {
        Screen::SetResolution(750, 1334);
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        menu = DebugWidgetTemplates::Menu().Instantiate(canvasObject->transform());
        clock.Advance();
    }
    RectTransform* content() const { return menu->scrollRect()->content(); }
    std::size_t rows() const { return content()->childCount(); }
    // Takes the child's full name, such as "Button7" or "Button<". The result of Find is used
    // unchecked, so the name must exist under keyParent.
    static Button* Key(DebugKeypad* keypad, const std::string& name) {
        return keypad->keyParent->Find(name)->gameObject()->GetComponent<Button>();
    }

    TestClock clock;
    DebugContent* menu = nullptr;
};

}  // namespace DebugMenuTest
