/*
 * Sets up a text field with its start value, keyboard type and end-of-edit handler, and reads its
 * text back; without an assigned field, Setup does nothing and GetValue returns an empty string.
 */
#include "framework/ui/develop/DebugInputField.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Brivel::Develop {

void DebugInputField::Setup(const std::string& key, const std::string& value,
                            Engine::TouchScreenKeyboardType keyboardType,
                            std::function<void(const std::string&)> onEndEdit) {
    Engine::InputField* field = inputField.Get();
    if (!field) return;
    field->SetTextWithoutNotify(value);
    field->SetKeyboardType(keyboardType);
    // The key appears only if the placeholder is a Text; another kind is left alone.
    if (auto* placeholder = dynamic_cast<Engine::Text*>(field->placeholder())) placeholder->SetText(key);
    field->onEndEdit().RemoveAllListeners();
    field->onEndEdit().AddListener(std::move(onEndEdit));
}

std::string DebugInputField::GetValue() const {
    const Engine::InputField* field = inputField.Get();
    return field ? field->text() : std::string();
}

}  // namespace Brivel::Develop
