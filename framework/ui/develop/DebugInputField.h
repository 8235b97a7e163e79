#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/develop/IContent.h"

namespace Engine {
class InputField;
}

namespace Brivel::Develop {

// A text field whose placeholder shows its key; its value is the field's text.
class DebugInputField final : public Engine::MonoBehaviour, public IContent<std::string> {
public:
    // Takes the value without an event; the end of an edit calls onEndEdit only.
    void Setup(const std::string& key, const std::string& value, Engine::TouchScreenKeyboardType keyboardType,
               std::function<void(const std::string&)> onEndEdit);
    std::string GetValue() const override;

    Engine::ObjectRef<Engine::InputField> inputField;
};

}  // namespace Brivel::Develop
