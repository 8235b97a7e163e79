#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class Button;
class Text;
class Transform;
}

namespace Brivel::Develop {

// A numeric keypad: the buttons "Button0" to "Button9" under keyParent append their digit,
// "Button<" takes the last character back and "Button." appends a point (on the float keypad
// only). inputText shows the input, "0" while it is empty. The run button hands the input, parsed,
// to the action and starts over; an input that does not parse is logged and kept.
class DebugKeypad : public Engine::MonoBehaviour {
public:
    const std::string& Input() const { return input; }

    Engine::ObjectRef<Engine::Text> inputText;
    Engine::ObjectRef<Engine::Button> runButton;
    Engine::ObjectRef<Engine::Transform> keyParent;

protected:
    // Empties the input and wires the keys (a set-up again replaces the handlers); `run` parses
    // the input and calls the action, throwing FormatException when the input does not parse.
    void SetupKeys(bool withPoint, std::function<void()> run);
    void Reset();

    std::string input;

private:
    void Append(const std::string& text);
    void Backspace();
    void Show();
};

class DebugFloatKeypad final : public DebugKeypad, public IContent<double> {
public:
    void Setup(std::function<void(double)> onSelect);
    // FormatException when the input does not parse.
    double GetValue() const override;
};

class DebugIntegerKeypad final : public DebugKeypad, public IContent<std::int64_t> {
public:
    void Setup(std::function<void(std::int64_t)> onSelect);
    // FormatException when the input does not parse.
    std::int64_t GetValue() const override;
};

}  // namespace Brivel::Develop
