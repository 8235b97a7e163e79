/*
 * Edits a text with keys or an on-screen keyboard and mirrors it in a label and a placeholder.
 * Edits end in Set, which validates, cuts to the limit, clamps the selection, refreshes the label
 * and notifies listeners. Activation remembers the text for cancelling; then, if a keyboard was
 * opened, LateUpdate polls it, and otherwise Update drains the event queue. The text is UTF-8, but
 * the selection's anchor and focus count 16-bit units, so edits convert to UTF-16 and back.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/core/Utf16.h"
#include "engine/input/GUIUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <algorithm>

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
        // Keeps whatever keyboard type is set now.
        case ContentType::Custom:
            break;
    }
    // Puts the present text through the new type's rule: going to IntegerNumber turns "a1b2" into
    // "12" and notifies listeners.
    Set(text_, true);
    // Set returns early when the text stays the same, so the label is refreshed here for a type
    // change that leaves the text alone.
    UpdateLabel();
}

void InputField::SetKeyboardType(TouchScreenKeyboardType value) {
    if (keyboardType_ == value) return;
    keyboardType_ = value;
    // The other types choose a keyboard themselves, so an own choice makes the type Custom, whose
    // text Validate passes unchanged.
    contentType_ = ContentType::Custom;
}

std::string InputField::Validate(const std::string& value) const {
    const bool integer = contentType_ == ContentType::IntegerNumber || contentType_ == ContentType::Pin;
    const bool decimal = contentType_ == ContentType::DecimalNumber;
    const bool alphanumeric = contentType_ == ContentType::Alphanumeric;
    if (!integer && !decimal && !alphanumeric) return value;
    std::string kept;
    bool point = false;
    // Goes byte by byte; the bytes of a non-ASCII character match no test, so such a character is
    // dropped whole. A minus counts only before anything else was kept, a point only once:
    // DecimalNumber turns "-1.2.3-" into "-1.23", IntegerNumber turns "1-2.5" into "125".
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
    // Cut after validating, so dropped characters don't use up the limit: "a1b2c3" as
    // IntegerNumber with limit 3 stays "123".
    if (characterLimit_ > 0) validated = CutToTextElements16(validated, characterLimit_);
    if (validated == text_) return;
    text_ = std::move(validated);
    ClampPositions();
    // Text that came from the keyboard is written back only if validating or cutting changed it.
    if (keyboard_ && keyboard_->active() && keyboard_->text() != text_) keyboard_->SetText(text_);
    UpdateLabel();
    // Comes last, so listeners find the text, the clamped positions and the label already in
    // agreement.
    if (sendCallback) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int value) {
    // Zero means no limit, and negative values become zero. A text that is now too long is cut at
    // once by Set below.
    characterLimit_ = std::max(value, 0);
    if (keyboard_ && keyboard_->active()) keyboard_->SetCharacterLimit(characterLimit_);
    Set(text_, true);
}

// The text's length itself is allowed: it is the caret's place after the last character.
int InputField::ClampPosition(int value) const { return std::clamp(value, 0, Length16(text_)); }

void InputField::ClampPositions() {
    selectionAnchorPosition_ = ClampPosition(selectionAnchorPosition_);
    selectionFocusPosition_ = ClampPosition(selectionFocusPosition_);
}

void InputField::SetCaretPosition(int value) {
    selectionAnchorPosition_ = selectionFocusPosition_ = ClampPosition(value);
}

void InputField::SetSelectionAnchorPosition(int value) { selectionAnchorPosition_ = ClampPosition(value); }
void InputField::SetSelectionFocusPosition(int value) { selectionFocusPosition_ = ClampPosition(value); }

// A masked label gets one star per 16-bit unit, not per visible character, so positions in the
// label and in the text stay equal.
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
    // A click and a selection can both activate the field; the test of focused_ keeps the second
    // call from overwriting originalText_ with text already edited.
    if (!IsActive() || !IsInteractable() || focused_) return;
    focused_ = true;
    originalText_ = text_;
    pendingHighSurrogate_ = 0;
    SetCaretPosition(Length16(text_));
    if (TouchScreenKeyboard::isSupported()) {
        std::string hint;
        if (auto* shown = dynamic_cast<Text*>(placeholder_.Get())) hint = shown->text();
        keyboard_ = TouchScreenKeyboard::Open(text_, keyboardType_, contentType_ == ContentType::Autocorrected,
                                              multiLine(), IsMasked(), false, hint, characterLimit_);
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before listeners run, so a listener that deactivates the field again returns at the
    // top and onEndEdit isn't sent twice.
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
    // The text is taken over before this test, so onEndEdit gets the keyboard's last state. The
    // pointer is tested again because setting the text may run code that ends the editing.
    if (keyboard_ && keyboard_->status() != TouchScreenKeyboard::Status::Visible) DeactivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::Update() {
    // With an on-screen keyboard the text comes through LateUpdate, and the queued events are left
    // alone.
    if (!focused_ || keyboard_) return;
    Event event;
    // A key that ends the editing leaves the rest of the frame's keys to others.
    while (focused_ && Event::PopEvent(event)) ProcessEvent(event);
}

void InputField::ProcessEvent(const Event& event) {
    if (event.type == EventType::ExecuteCommand) {
        ExecuteCommand(event.commandName);
        return;
    }
    if (event.type != EventType::KeyDown) return;
    const bool shortcut = event.control() || event.command();
    switch (event.keyCode) {
        case KeyCode::Backspace:
            Backspace();
            return;
        case KeyCode::Delete:
            ForwardDelete();
            return;
        case KeyCode::LeftArrow:
            MoveCaret(false, event.shift());
            return;
        case KeyCode::RightArrow:
            MoveCaret(true, event.shift());
            return;
        case KeyCode::Home:
            MoveCaretTo(0, event.shift());
            return;
        case KeyCode::End:
            MoveCaretTo(Length16(text_), event.shift());
            return;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // With any other line type, Return ends the editing.
            if (lineType_ == LineType::MultiLineNewline)
                Insert(u"\n");
            else
                DeactivateInputField();
            return;
        case KeyCode::Escape:
            // Restored before deactivating, so onEndEdit reports the original text.
            SetText(originalText_);
            DeactivateInputField();
            return;
        case KeyCode::A:
        case KeyCode::C:
        case KeyCode::X:
        case KeyCode::V:
            // Without a modifier these are plain letters and go on to the character handling
            // below.
            if (shortcut) {
                static constexpr const char* Commands[] = {"SelectAll", "Copy", "Cut", "Paste"};
                const int index = event.keyCode == KeyCode::A ? 0 : event.keyCode == KeyCode::C ? 1 : event.keyCode == KeyCode::X ? 2 : 3;
                ExecuteCommand(Commands[index]);
                return;
            }
            break;
        default:
            break;
    }
    if (shortcut) return;
    const char16_t c = event.character;
    if (c == 0) return;
    // A character beyond U+FFFF arrives as two events, for example D83D then DE00. The first half
    // waits here and both are inserted together, so no half is converted to UTF-8 by itself; a
    // second half with no first is dropped.
    if (IsHighSurrogate(c)) {
        pendingHighSurrogate_ = c;
        return;
    }
    if (IsLowSurrogate(c)) {
        if (pendingHighSurrogate_) {
            const char16_t pair[] = {pendingHighSurrogate_, c};
            Insert(std::u16string_view(pair, 2));
        }
        pendingHighSurrogate_ = 0;
        return;
    }
    // An ordinary character in between drops the waiting half.
    pendingHighSurrogate_ = 0;
    if (c == u'\n' || c == u'\r') {
        if (lineType_ == LineType::MultiLineNewline) Insert(u"\n");
        return;
    }
    // Control characters, tab among them, aren't typed into the text.
    if (c < 0x20 || c == 0x7F) return;
    Insert(std::u16string_view(&c, 1));
}

void InputField::ExecuteCommand(const std::string& command) {
    if (command == "SelectAll") {
        SelectAll();
    } else if (command == "Copy") {
        if (!IsMasked()) GUIUtility::SetSystemCopyBuffer(SelectedText());
    } else if (command == "Cut") {
        // Masked text isn't copied, though Cut still deletes the selection.
        if (!IsMasked()) GUIUtility::SetSystemCopyBuffer(SelectedText());
        DeleteSelection();
    } else if (command == "Paste") {
        std::u16string pasted = ToUtf16(GUIUtility::systemCopyBuffer());
        if (lineType_ != LineType::MultiLineNewline)
            std::erase_if(pasted, [](char16_t c) { return c == u'\n' || c == u'\r'; });
        Insert(pasted);
    }
}

// The focus may lie before the anchor, so the ends are sorted: anchor 5 and focus 2 give units 2
// up to 5.
std::string InputField::SelectedText() const {
    const int start = std::min(selectionAnchorPosition_, selectionFocusPosition_);
    const int end = std::max(selectionAnchorPosition_, selectionFocusPosition_);
    return Substring16(text_, start, end - start);
}

void InputField::SelectAll() {
    selectionAnchorPosition_ = 0;
    selectionFocusPosition_ = Length16(text_);
}

// The caret is set after the text so that it is clamped to the new length, which validation may
// have made shorter than the caller expected. Listeners of the change run before the caret moves.
void InputField::Replace(std::u16string text16, int caret) {
    Set(ToUtf8(text16), true);
    SetCaretPosition(caret);
}

void InputField::Insert(std::u16string_view typed) {
    std::u16string text16 = ToUtf16(text_);
    const int start = std::min(selectionAnchorPosition_, selectionFocusPosition_);
    const int end = std::max(selectionAnchorPosition_, selectionFocusPosition_);
    std::u16string_view kept = typed;
    if (characterLimit_ > 0) {
        // The selection is about to go, so its units count as free: limit 10, 8 units of text and
        // 3 selected leave 10 - (8 - 3) = 5.
        const int room = characterLimit_ - (static_cast<int>(text16.size()) - (end - start));
        // Cutting the typed part here keeps the text after the caret; left to Set, the cut would
        // fall on the end of the whole text.
        const std::string fitting = CutToTextElements16(ToUtf8(typed), std::max(room, 0));
        const std::u16string fitting16 = ToUtf16(fitting);
        text16.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), fitting16);
        Replace(std::move(text16), start + static_cast<int>(fitting16.size()));
        return;
    }
    text16.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), kept);
    Replace(std::move(text16), start + static_cast<int>(kept.size()));
}

void InputField::DeleteSelection() {
    const int start = std::min(selectionAnchorPosition_, selectionFocusPosition_);
    const int end = std::max(selectionAnchorPosition_, selectionFocusPosition_);
    if (start == end) return;
    std::u16string text16 = ToUtf16(text_);
    text16.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    Replace(std::move(text16), start);
}

void InputField::Backspace() {
    if (selectionAnchorPosition_ != selectionFocusPosition_) {
        DeleteSelection();
        return;
    }
    if (selectionFocusPosition_ == 0) return;
    // Extends the selection over the text element before the caret, so that a surrogate pair or
    // combined character goes as a whole.
    MoveCaret(false, true);
    DeleteSelection();
}

void InputField::ForwardDelete() {
    if (selectionAnchorPosition_ != selectionFocusPosition_) {
        DeleteSelection();
        return;
    }
    if (selectionFocusPosition_ >= Length16(text_)) return;
    MoveCaret(true, true);
    DeleteSelection();
}

void InputField::MoveCaret(bool forward, bool shift) {
    // Without shift a selection collapses to its edge in the direction of the move, with no
    // further step.
    if (!shift && selectionAnchorPosition_ != selectionFocusPosition_) {
        const int start = std::min(selectionAnchorPosition_, selectionFocusPosition_);
        const int end = std::max(selectionAnchorPosition_, selectionFocusPosition_);
        SetCaretPosition(forward ? end : start);
        return;
    }
    const std::vector<int> boundaries = TextElementBoundaries(text_);
    int target = selectionFocusPosition_;
    // For boundaries 0, 1, 3, 4, going forward from 1 takes the first one above it, 3, and going
    // back from 3 takes the last one below it, 1. With none left on that side the focus stays
    // where it is.
    if (forward) {
        const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), selectionFocusPosition_);
        if (next != boundaries.end()) target = *next;
    } else {
        const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), selectionFocusPosition_);
        if (at != boundaries.begin()) target = *std::prev(at);
    }
    MoveCaretTo(target, shift);
}

// With shift only the focus moves, so the anchor holds the other end of the selection.
void InputField::MoveCaretTo(int position, bool shift) {
    if (shift)
        SetSelectionFocusPosition(position);
    else
        SetCaretPosition(position);
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

// Ends the editing first, so a disabled field keeps no keyboard open and onEndEdit is still sent,
// except at shutdown.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Engine
