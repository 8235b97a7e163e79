/*
 * Builds up a number as text from button presses and hands it, parsed, to an action. SetupKeys
 * wires the buttons, whose handlers edit the shared input string and refresh the display through
 * Show. The float and integer keypads differ in the parser behind GetValue and in whether the
 * point can be pressed. Each passes SetupKeys a run function that parses first and then calls the
 * action.
 */
#include "framework/ui/develop/DebugKeypad.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/develop/DebugNumberText.h"

namespace Brivel::Develop {
namespace {

// Gives null for a missing parent, child or Button component, and SetupKeys then skips that key,
// so a layout may leave keys out.
Engine::Button* DebugKeypadKey(Engine::Transform* parent, const std::string& name) {
    Engine::Transform* key = parent ? parent->Find(name) : nullptr;
    return key ? key->gameObject()->GetComponent<Engine::Button>() : nullptr;
}

[[noreturn]] void DebugKeypadThrowFormat(const std::string& input) {
    throw Engine::FormatException("The input string '" + input + "' was not in a correct format.");
}

}  // namespace

void DebugKeypad::SetupKeys(bool withPoint, std::function<void()> run) {
    Reset();
    Engine::Transform* parent = keyParent.Get();
    const Engine::ObjectRef<DebugKeypad> self(this);
    for (int digit = 0; digit <= 9; ++digit) {
        if (Engine::Button* key = DebugKeypadKey(parent, "Button" + std::to_string(digit))) {
            key->onClick().RemoveAllListeners();
            key->onClick().AddListener([self, digit] {
                if (DebugKeypad* keypad = self.Get()) keypad->Append(std::to_string(digit));
            });
        }
    }
    if (Engine::Button* back = DebugKeypadKey(parent, "Button<")) {
        back->onClick().RemoveAllListeners();
        back->onClick().AddListener([self] {
            if (DebugKeypad* keypad = self.Get()) keypad->Backspace();
        });
    }
    if (Engine::Button* point = DebugKeypadKey(parent, "Button.")) {
        // The integer keypad still wires this key but leaves it disabled.
        point->SetInteractable(withPoint);
        point->onClick().RemoveAllListeners();
        point->onClick().AddListener([self] {
            if (DebugKeypad* keypad = self.Get()) keypad->Append(".");
        });
    }
    if (Engine::Button* button = runButton.Get()) {
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([self, run = std::move(run)] {
            DebugKeypad* keypad = self.Get();
            if (!keypad) return;
            try {
                run();
                // Reached only if run did not throw, so a rejected input stays for correction. A
                // FormatException from the action itself is also logged here and keeps the input.
                keypad->Reset();
            } catch (const Engine::FormatException& e) {
                Engine::Debug::LogException(e);
            }
        });
    }
}

void DebugKeypad::Reset() {
    input.clear();
    Show();
}

void DebugKeypad::Append(const std::string& text) {
    input += text;
    Show();
}

void DebugKeypad::Backspace() {
    if (input.empty()) return;
    // Drops one UTF-16 unit: "12.5" has length 4, so the first 3 remain, "12.". The check above
    // keeps the length from becoming -1.
    input = Engine::Substring16(input, 0, Engine::Length16(input) - 1);
    Show();
}

void DebugKeypad::Show() {
    // The "0" is display only: input stays empty, so pressing 7 next gives "7", not "07".
    if (Engine::Text* shown = inputText.Get()) shown->SetText(input.empty() ? std::string("0") : input);
}

void DebugFloatKeypad::Setup(std::function<void(double)> onSelect) {
    // Capturing this is enough here, as the run button's handler checks its reference to the
    // keypad before calling.
    SetupKeys(true, [this, onSelect = std::move(onSelect)] {
        const double value = GetValue();
        if (onSelect) onSelect(value);
    });
}

double DebugFloatKeypad::GetValue() const {
    const auto value = Detail::ParseDouble(input);
    // Append does not check the input, so "1.2.3" can be entered and is refused only here, as is
    // an empty input.
    if (!value) DebugKeypadThrowFormat(input);
    return *value;
}

void DebugIntegerKeypad::Setup(std::function<void(std::int64_t)> onSelect) {
    SetupKeys(false, [this, onSelect = std::move(onSelect)] {
        const std::int64_t value = GetValue();
        if (onSelect) onSelect(value);
    });
}

std::int64_t DebugIntegerKeypad::GetValue() const {
    const auto value = Detail::ParseInt64(input);
    // Also taken when the digits exceed 64 bits, such as 9223372036854775808, one above the
    // maximum.
    if (!value) DebugKeypadThrowFormat(input);
    return *value;
}

}  // namespace Brivel::Develop
