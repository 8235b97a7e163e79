#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/input/Event.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class Text;

// A one-line or multi-line text field edited through the on-screen keyboard: a click (or being
// selected) opens the keyboard with the field's text and keyboard type; what is typed there comes
// into the field (onValueChanged at each change), and the keyboard going away ends the editing
// (onEndEdit). Cancelling on the keyboard puts back the text from before; engine shutdown ends an
// editing without onEndEdit. Where the platform has no on-screen keyboard the focused field reads
// the frame's key-event queue: typed characters, Backspace, Delete, the arrows, Home, End, Return
// (a new line only for MultiLineNewline, else the end of the editing), Escape (cancel) and the
// select-all, copy, cut and paste keys and commands.
//
// Positions (caret, selection) and the field's own character limit count 16-bit units; the limit
// cuts on text-element boundaries and is 0 for none.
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
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    ENGINE_ENUM_IN_CLASS(LineType, SingleLine, MultiLineSubmit, MultiLineNewline)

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

    LineType lineType() const { return lineType_; }
    void SetLineType(LineType value) { lineType_ = value; }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    // 0: none. A negative limit counts as 0. The text, and an open keyboard's limit, follow it.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);

    // In 16-bit units, kept inside the text. Setting the caret collapses the selection onto it.
    int caretPosition() const { return selectionFocusPosition_; }
    void SetCaretPosition(int value);
    int selectionAnchorPosition() const { return selectionAnchorPosition_; }
    void SetSelectionAnchorPosition(int value);
    int selectionFocusPosition() const { return selectionFocusPosition_; }
    void SetSelectionFocusPosition(int value);

    // The on-screen keyboard of the current editing; null when none is open for this field.
    TouchScreenKeyboard* touchScreenKeyboard() const { return keyboard_.get(); }
    // Shows the text on the label again.
    void ForceLabelUpdate() { UpdateLabel(); }

    UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

    // Editing: the keyboard is (or, where the platform has none, would be) up for this field.
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Start() override;
    // Reads the key-event queue while editing without an on-screen keyboard.
    void Update() override;
    // Follows the keyboard.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool sendCallback);
    std::string Validate(const std::string& value) const;
    bool IsMasked() const { return contentType_ == ContentType::Password || contentType_ == ContentType::Pin; }
    void UpdateLabel();
    int ClampPosition(int value) const;
    void ClampPositions();
    void ProcessEvent(const Event& event);
    // Replaces the selection with as much of `typed` as the limit leaves room for.
    void Insert(std::u16string_view typed);
    void DeleteSelection();
    // Deletes the selection, or else the text element before (or after) the caret.
    void Backspace();
    void ForwardDelete();
    // To the previous or next text-element boundary; shift moves only the selection's focus.
    void MoveCaret(bool forward, bool shift);
    void MoveCaretTo(int position, bool shift);
    void SelectAll();
    std::string SelectedText() const;
    void ExecuteCommand(const std::string& command);
    void Replace(std::u16string text16, int caret);

    std::string text_;
    std::string originalText_;
    ObjectRef<Text> textComponent_;
    ObjectRef<Graphic> placeholder_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    int selectionAnchorPosition_ = 0;
    int selectionFocusPosition_ = 0;
    // The first half of a surrogate pair typed as two events.
    char16_t pendingHighSurrogate_ = 0;
    TouchScreenKeyboardType keyboardType_ = TouchScreenKeyboardType::Default;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
    bool focused_ = false;
    UIEvent<const std::string&> onValueChanged_;
    UIEvent<const std::string&> onEndEdit_;
};

}  // namespace Engine
