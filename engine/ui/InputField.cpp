#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

bool InputFieldIsDigit(char c) { return c >= '0' && c <= '9'; }
bool InputFieldIsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

InputField::InputField() = default;
InputField::~InputField() = default;

Text* InputField::textComponent() const { return textComponent_.Get(); }

void InputField::SetTextComponent(Text* value) {
    textComponent_ = value;
    UpdateLabel();
}

Graphic* InputField::placeholder() const { return placeholder_.Get(); }

void InputField::SetPlaceholder(Graphic* value) {
    placeholder_ = value;
    UpdateLabel();
}

void InputField::SetContentType(ContentType value) {
    contentType_ = value;
    switch (value) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            keyboardType_ = TouchScreenKeyboardType::Default;
            break;
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            keyboardType_ = TouchScreenKeyboardType::NumberPad;
            break;
        case ContentType::DecimalNumber:
            keyboardType_ = TouchScreenKeyboardType::NumbersAndPunctuation;
            break;
        case ContentType::Alphanumeric:
            keyboardType_ = TouchScreenKeyboardType::ASCIICapable;
            break;
        case ContentType::Name:
            keyboardType_ = TouchScreenKeyboardType::NamePhonePad;
            break;
        case ContentType::EmailAddress:
            keyboardType_ = TouchScreenKeyboardType::EmailAddress;
            break;
        case ContentType::Custom:
            break;
    }
    Set(text_, true);
    UpdateLabel();
}

void InputField::SetKeyboardType(TouchScreenKeyboardType value) {
    if (keyboardType_ == value) return;
    keyboardType_ = value;
    contentType_ = ContentType::Custom;
}

std::string InputField::Validate(const std::string& value) const {
    const bool integer = contentType_ == ContentType::IntegerNumber || contentType_ == ContentType::Pin;
    const bool decimal = contentType_ == ContentType::DecimalNumber;
    const bool alphanumeric = contentType_ == ContentType::Alphanumeric;
    if (!integer && !decimal && !alphanumeric) return value;
    std::string kept;
    bool point = false;
    for (const char c : value) {
        if (InputFieldIsDigit(c)) {
            kept += c;
        } else if (alphanumeric && InputFieldIsAsciiLetter(c)) {
            kept += c;
        } else if ((integer || decimal) && c == '-' && kept.empty()) {
            kept += c;
        } else if (decimal && c == '.' && !point) {
            point = true;
            kept += c;
        }
    }
    return kept;
}

void InputField::Set(std::string value, bool sendCallback) {
    std::string validated = Validate(value);
    if (validated == text_) return;
    text_ = std::move(validated);
    if (keyboard_ && keyboard_->active() && keyboard_->text() != text_) keyboard_->SetText(text_);
    UpdateLabel();
    if (sendCallback) onValueChanged_.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get())
        label->SetText(IsMasked() ? std::string(static_cast<std::size_t>(Length16(text_)), '*') : text_);
    if (Graphic* shown = placeholder_.Get()) shown->SetEnabled(text_.empty());
}

void InputField::Start() {
    Selectable::Start();
    UpdateLabel();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || focused_) return;
    focused_ = true;
    originalText_ = text_;
    if (TouchScreenKeyboard::isSupported()) {
        std::string hint;
        if (auto* shown = dynamic_cast<Text*>(placeholder_.Get())) hint = shown->text();
        keyboard_ = TouchScreenKeyboard::Open(text_, keyboardType_, contentType_ == ContentType::Autocorrected, false,
                                              IsMasked(), false, hint);
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    const auto keyboard = std::move(keyboard_);
    if (keyboard && keyboard->active()) keyboard->SetActive(false);
    // At engine shutdown the editing just stops: whoever listens may be gone already.
    if (!Application::isShuttingDown()) onEndEdit_.Invoke(text_);
}

void InputField::LateUpdate() {
    if (!focused_ || !keyboard_) return;
    if (keyboard_->status() == TouchScreenKeyboard::Status::Canceled) {
        SetText(originalText_);
    } else {
        SetText(keyboard_->text());
    }
    if (keyboard_ && keyboard_->status() != TouchScreenKeyboard::Status::Visible) DeactivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Engine
