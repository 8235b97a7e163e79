#pragma once

#include <memory>
#include <string>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text field edited through the on-screen keyboard: a click opens the keyboard with the
// field's text and keyboard type; what is typed there comes into the field (onValueChanged at
// each change), and the keyboard going away ends the editing (onEndEdit). Cancelling on the
// keyboard puts back the text from before; engine shutdown ends an editing without onEndEdit.
// The text component shows the text (as '*' for passwords and PINs), the placeholder shows while
// the text is empty.
//
// The content type sets the keyboard type and a character rule that every text passes, the
// keyboard's and SetText's alike: IntegerNumber and Pin keep digits with a leading '-',
// DecimalNumber also one '.', Alphanumeric ASCII letters and digits. Setting the keyboard type
// makes the content type Custom.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    ENGINE_ENUM_IN_CLASS(ContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
                         EmailAddress, Password, Pin, Custom)

    InputField();
    ~InputField() override;

    const std::string& text() const { return text_; }
    // Passes the content type's rule; onValueChanged fires when the text changes.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

    Text* textComponent() const;
    void SetTextComponent(Text* value);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* value);

    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType value);
    TouchScreenKeyboardType keyboardType() const { return keyboardType_; }
    void SetKeyboardType(TouchScreenKeyboardType value);

    UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

    // Editing: the keyboard is (or, where the platform has none, would be) up for this field.
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Start() override;
    // Follows the keyboard.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool sendCallback);
    std::string Validate(const std::string& value) const;
    bool IsMasked() const { return contentType_ == ContentType::Password || contentType_ == ContentType::Pin; }
    void UpdateLabel();

    std::string text_;
    std::string originalText_;
    ObjectRef<Text> textComponent_;
    ObjectRef<Graphic> placeholder_;
    ContentType contentType_ = ContentType::Standard;
    TouchScreenKeyboardType keyboardType_ = TouchScreenKeyboardType::Default;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
    bool focused_ = false;
    UIEvent<const std::string&> onValueChanged_;
    UIEvent<const std::string&> onEndEdit_;
};

}  // namespace Engine
