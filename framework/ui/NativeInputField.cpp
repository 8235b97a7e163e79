/*
 * Lets a player edit one string shown by a text label, with the typing done mostly through the
 * system's on-screen keyboard. Taps and selection merely request activation; LateUpdate carries it
 * out, then pulls the keyboard's text each frame, filters and trims it, tells the listeners and
 * redraws the label. Text is held as UTF-16 for indexing and as UTF-8 for the keyboard, the label
 * and listeners, and both change together in AssignText. Listeners may end the edit or close the
 * keyboard in the middle of a step, so state is copied or tested again after callbacks. Label
 * callbacks are hooked while the component is enabled, and ending an edit restores the earlier
 * text if the keyboard was cancelled.
 */
#include "framework/ui/NativeInputField.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystemProfilerApi.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "framework/ui/NoRenderImage.h"

namespace Brivel::UI {
namespace {

using Engine::HorizontalWrapMode;
using Engine::IsHighSurrogate;
using Engine::IsLowSurrogate;
using Engine::IsSurrogate;
using Engine::TouchScreenKeyboard;
using KeyboardType = Engine::TouchScreenKeyboardType;

// The device-model test runs once per process.
struct InputFieldHeadsetCheck {
    // Set by the first Awake of any field; later fields reuse the stored answer.
    bool evaluated = false;
    // Stays false until that first Awake has run, so code that asks earlier takes the non-headset
    // path.
    bool isQuestDevice = false;
};

// A function-local static, so the state is built on first use and shared by every field in the
// process.
InputFieldHeadsetCheck& HeadsetCheck() {
    static InputFieldHeadsetCheck check;
    return check;
}

// Works on one UTF-16 unit. Half of a surrogate pair has a category of its own and gives false, so
// Name validation drops letters outside the basic plane.
bool InputFieldIsLetter(char16_t c) {
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
            return true;
        default:
            return false;
    }
}

// Simple case mapping that stays within one unit.
char16_t InputFieldToUpper(char16_t c) {
    const UChar32 mapped = u_toupper(c);
    // A mapping above 0xFFFF would lose its upper bits in the cast, so the character is kept
    // unchanged instead.
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char16_t InputFieldToLower(char16_t c) {
    const UChar32 mapped = u_tolower(c);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

// Plain ASCII ranges, so accented letters and digits of other scripts fail here even though
// InputFieldIsLetter would accept the letters.
bool InputFieldIsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// A space, an apostrophe or a dash: where a name's parts meet.
bool InputFieldIsNameJoint(char16_t c) { return c == u' ' || c == u'\'' || c == u'-'; }

// The text without halves of surrogate pairs that lost their partner.
std::u16string InputFieldWholePairs(std::u16string value) {
    std::u16string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (IsHighSurrogate(c)) {
            if (i + 1 < value.size() && IsLowSurrogate(value[i + 1])) {
                out += c;
                // The increment consumes the low half together with its high half; otherwise the
                // next pass would take it for a lone one and drop it.
                out += value[++i];
            }
            // A high half without a partner is skipped alone: the units a, high half, b give "ab".
            continue;
        }
        if (IsLowSurrogate(c)) continue;
        out += c;
    }
    return out;
}

}  // namespace

NativeInputField::NativeInputField() = default;
NativeInputField::~NativeInputField() = default;

// --- Properties ---------------------------------------------------------------------------------

void NativeInputField::SetText(std::string_view value) { SetText16(Engine::ToUtf16(value), true); }

void NativeInputField::SetTextWithoutNotify(std::string_view value) { SetText16(Engine::ToUtf16(value), false); }

NativeText* NativeInputField::textComponent() const { return textComponent_.Get(); }

// The old label's callbacks are removed before the new label takes its place. On an inactive or
// disabled field nothing is registered here; OnEnable does that later.
void NativeInputField::SetTextComponent(NativeText* value) {
    if (value == textComponent_.Get()) return;
    UnregisterLabelCallbacks();
    textComponent_ = value;
    EnforceTextHOverflow();
    if (value && isActiveAndEnabled()) RegisterLabelCallbacks();
}

Engine::Graphic* NativeInputField::placeholder() const { return placeholder_.Get(); }

void NativeInputField::SetPlaceholder(Engine::Graphic* value) { placeholder_ = value; }

// Applies the preset behind the type. Text already in the field is not validated again, so it can
// hold characters that the new type would refuse.
void NativeInputField::SetContentType(ContentType value) {
    if (value == contentType_) return;
    contentType_ = value;
    EnforceContentType();
}

void NativeInputField::SetLineType(LineType value) {
    if (value == lineType_) return;
    lineType_ = value;
    // Standard and Autocorrected leave the line type open. The other presets fix it to a single
    // line, so choosing a line type by hand turns them into Custom.
    SetToCustomIfContentTypeIsNot(ContentType::Standard, ContentType::Autocorrected);
    EnforceTextHOverflow();
}

void NativeInputField::SetInputType(InputType value) {
    if (value == inputType_) return;
    inputType_ = value;
    // A hand-picked setting no longer matches a preset, so the type becomes Custom and the other
    // settings stay as they are.
    SetToCustom();
}

void NativeInputField::SetKeyboardType(KeyboardType value) {
    if (value == keyboardType_) return;
    keyboardType_ = value;
    SetToCustom();
}

void NativeInputField::SetCharacterValidation(CharacterValidation value) {
    if (value == characterValidation_) return;
    characterValidation_ = value;
    SetToCustom();
}

// Zero, or a negative value that is raised to zero, means no limit. A lower limit does not cut the
// current text; it takes effect when text is next set or typed.
void NativeInputField::SetCharacterLimit(int value) {
    const int limit = std::max(0, value);
    if (limit == characterLimit_) return;
    characterLimit_ = limit;
    UpdateLabel();
    if (keyboard_) keyboard_->SetCharacterLimit(limit);
}

void NativeInputField::SetCharacterLimitBuffer(int value) {
    const int buffer = std::max(0, value);
    if (buffer == characterLimitBuffer_) return;
    characterLimitBuffer_ = buffer;
    UpdateLabel();
    if (keyboard_) keyboard_->SetCharacterLimit(0);
}

void NativeInputField::SetLineLimit(int value) {
    const int limit = std::max(0, value);
    if (limit == lineLimit_) return;
    lineLimit_ = limit;
    UpdateLabel();
}

// The minimum is information for listeners: SendOnValueChanged reports it with the length and the
// limit, and the typing path does not refuse text that is too short. With a limit of 10, a minimum
// of 15 is stored as 10.
void NativeInputField::SetCharacterMin(int value) {
    // A field without a limit (0) keeps the minimum as given.
    const int minimum = characterLimit_ > 0 ? std::min(value, characterLimit_) : value;
    if (minimum == characterMin_) return;
    characterMin_ = minimum;
    UpdateLabel();
}

void NativeInputField::SetAsteriskChar(char16_t value) {
    if (value == asteriskChar_) return;
    asteriskChar_ = value;
    UpdateLabel();
}

// The setting counts on the two phone platforms; everywhere else the answer is true whatever
// hideMobileInput_ holds.
bool NativeInputField::shouldHideMobileInput() const {
    switch (Engine::SystemInfo::platform()) {
        case Engine::RuntimePlatform::IPhonePlayer:
        case Engine::RuntimePlatform::Android:
            return hideMobileInput_;
        default:
            return true;
    }
}

// Without a custom colour the caret follows the label's current colour, and the stored colour is
// the fallback for a field that has no label.
Engine::Color NativeInputField::caretColor() const {
    if (customCaretColor_) return caretColor_;
    NativeText* label = textComponent();
    return label ? label->color() : caretColor_;
}

void NativeInputField::SetCaretBlinkRate(float value) { caretBlinkRate_ = std::clamp(value, 0.0f, 4.0f); }

void NativeInputField::SetCaretWidth(int value) { caretWidth_ = std::clamp(value, 1, 5); }

// Moves both ends of the selection to the same place, which leaves an empty selection. During an
// IME composition both calls are ignored.
void NativeInputField::SetCaretPosition(int value) {
    SetSelectionAnchorPosition(value);
    SetSelectionFocusPosition(value);
}

void NativeInputField::SetSelectionAnchorPosition(int value) {
    // Positions are indices into the committed text, so they are left alone while uncommitted
    // composition text is pending.
    if (CompositionLength() != 0) return;
    SetCaretPositionInternal(value);
}

void NativeInputField::SetSelectionFocusPosition(int value) {
    if (CompositionLength() != 0) return;
    SetCaretSelectPositionInternal(value);
}

Engine::ScrollRect* NativeInputField::scrollRect() const { return scrollRect_.Get(); }

// The position as seen with the composition text counted in. A caret at 4 with 2 composed units
// gives 6, while caretPosition_ itself stays 4.
int NativeInputField::caretPositionInternal() const { return caretPosition_ + CompositionLength(); }

int NativeInputField::caretSelectPositionInternal() const { return caretSelectPosition_ + CompositionLength(); }

void NativeInputField::SetCaretPositionInternal(int value) { caretPosition_ = ClampPos(value); }

void NativeInputField::SetCaretSelectPositionInternal(int value) { caretSelectPosition_ = ClampPos(value); }

// Gives an index from 0 to the text's length, both included; the length means after the last unit.
// In a text made of one surrogate pair, position 1 becomes 0, while 2 stays 2.
int NativeInputField::ClampPos(int pos) const {
    const int length = static_cast<int>(text_.size());
    pos = std::clamp(pos, 0, length);
    // Never between the halves of a pair.
    if (pos > 0 && pos < length && IsLowSurrogate(text_[static_cast<std::size_t>(pos)]) &&
        IsHighSurrogate(text_[static_cast<std::size_t>(pos) - 1]))
        --pos;
    return pos;
}

// --- Content type -------------------------------------------------------------------------------

void NativeInputField::EnforceContentType() {
    switch (contentType_) {
        case ContentType::Standard:
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            inputType_ = InputType::AutoCorrect;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NumberPad;
            characterValidation_ = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NumbersAndPunctuation;
            characterValidation_ = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::ASCIICapable;
            characterValidation_ = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NamePhonePad;
            characterValidation_ = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::EmailAddress;
            characterValidation_ = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Pin:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            keyboardType_ = KeyboardType::NumberPad;
            characterValidation_ = CharacterValidation::Integer;
            break;
        // Custom stands for whatever was set by hand, so nothing is overwritten.
        case ContentType::Custom:
            break;
    }
    EnforceTextHOverflow();
}

// Keeps the label's wrapping in step with the line type: several lines wrap at the box's width, a
// single line runs on past it. Has to be called after each change of line type or label.
void NativeInputField::EnforceTextHOverflow() {
    if (NativeText* label = textComponent())
        label->SetHorizontalOverflow(multiLine() ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
}

void NativeInputField::SetToCustomIfContentTypeIsNot(ContentType a, ContentType b) {
    if (contentType_ == ContentType::Custom) return;
    if (contentType_ != a && contentType_ != b) SetToCustom();
}

void NativeInputField::SetToCustom() {
    if (contentType_ == ContentType::Custom) return;
    contentType_ = ContentType::Custom;
}

// --- Text ---------------------------------------------------------------------------------------

void NativeInputField::AssignText(std::u16string value) {
    text_ = InputFieldWholePairs(std::move(value));
    textUtf8_ = Engine::ToUtf8(text_);
}

// A result of 0 means the character is dropped, and a different character replaces the typed one.
// A custom validator takes the place of the built-in rules; the two are not combined.
char16_t NativeInputField::Filter(std::u16string_view text, int pos, char16_t ch) const {
    if (onValidateInput_) return onValidateInput_(text, pos, ch);
    if (characterValidation_ != CharacterValidation::None) return Validate(text, pos, ch);
    return ch;
}

// Common path for text set by code, taken over from a closing keyboard or restored after a cancel.
// Order matters: clean, filter or trim, store, push to the keyboard, correct the carets, notify,
// then redraw, so listeners see a consistent field.
void NativeInputField::SetText16(std::u16string value, bool sendCallback) {
    if (value == text_) return;
    std::u16string cleaned;
    cleaned.reserve(value.size());
    for (char16_t c : value) {
        if (c == 0) continue;
        // A single-line field can show neither line breaks nor tabs as intended, so they are
        // removed and the text around them joins up.
        if (lineType_ == LineType::SingleLine && (c == u'\n' || c == u'\t')) continue;
        cleaned += c;
    }
    if (onValidateInput_ || characterValidation_ != CharacterValidation::None) {
        AssignText({});
        const int length = static_cast<int>(cleaned.size());
        // Number validation accepts a minus sign when a caret is at 0. Putting both carets at the
        // end makes the place in the text decide: "1-2" becomes "12", while "-12" keeps its sign.
        caretPosition_ = caretSelectPosition_ = length;
        // The limit counts the units read, not those accepted. With limit 3, no buffer and integer
        // validation, "a1b2c3" is read as far as "a1b" and yields "1".
        const int count = characterLimit_ > 0 ? std::min(length, characterLimit_ + characterLimitBuffer_) : length;
        std::u16string built;
        for (int i = 0; i < count; ++i) {
            // Each character is judged against the text accepted so far, as if it were typed at
            // the end, so rules such as one decimal separator hold for the result.
            const char16_t c = Filter(built, static_cast<int>(built.size()), cleaned[static_cast<std::size_t>(i)]);
            if (c != 0) built += c;
        }
        AssignText(std::move(built));
    } else {
        AssignText(TrimText(cleaned, characterLimit_ + characterLimitBuffer_));
    }
    // The keyboard must hold the cleaned text too; otherwise LateUpdate would find a difference on
    // the next frame and bring the old keyboard text back as new typing.
    if (keyboard_) keyboard_->SetText(textUtf8_);
    // Pulls carets back that now lie past the end. After validation they stand at the unfiltered
    // length: 6 units read and 1 kept moves both from 6 to 1.
    const int length = static_cast<int>(text_.size());
    if (length < caretPosition_)
        caretPosition_ = caretSelectPosition_ = length;
    else if (length < caretSelectPosition_)
        caretSelectPosition_ = length;
    caretPosition_ = ClampPos(caretPosition_);
    caretSelectPosition_ = ClampPos(caretSelectPosition_);
    if (sendCallback) SendOnValueChanged();
    UpdateLabel();
}

// Applies the line limit and the length limit, and returns the result without storing it. It also
// has side effects: both carets are clamped to the returned text, and currentSelection_ is renewed
// if the keyboard can report its selection.
std::u16string NativeInputField::TrimText(std::u16string_view value, int limit) {
    int keyboardCaret = 0;
    const bool keyboardReportsSelection = keyboard_ && keyboard_->canGetSelection();
    // The keyboard's caret is read first and corrected against the trimmed text at the end of the
    // method.
    if (keyboardReportsSelection) keyboardCaret = keyboard_->selection().start;

    std::u16string text(value);
    if (lineType_ == LineType::MultiLineNewline && lineLimit_ > 0 &&
        std::count(text.begin(), text.end(), u'\n') >= lineLimit_) {
        // Lines past the limit join the last allowed line.
        std::u16string rebuilt;
        rebuilt.reserve(text.size());
        int lineBreaks = 0;
        for (char16_t c : text) {
            if (c == 0) continue;
            // With a line limit of 3, "a\nb\nc\nd" holds three breaks: the first two stay and the
            // third is dropped, giving "a\nb\ncd".
            if (c == u'\n' && ++lineBreaks >= lineLimit_) continue;
            rebuilt += c;
        }
        text = std::move(rebuilt);
    }

    const std::string utf8 = Engine::ToUtf8(text);
    // Cuts at the start of a text element so that a visible character made of several units is not
    // torn apart. With limit 5 and element starts 0, 2, 4, 6 and 8, the first start past the limit
    // is 6, so the text is cut back to 4 units.
    if (characterLimit_ > 0 && static_cast<int>(text.size()) >= limit) {
        const std::vector<int> boundaries = Engine::TextElementBoundaries(utf8);
        // The last entry is the text's length, no element start.
        for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
            const int start = boundaries[i];
            if (start == limit) {
                text.resize(static_cast<std::size_t>(limit));
                break;
            }
            if (start > limit) {
                // The element before straddles the limit and goes.
                text.resize(static_cast<std::size_t>(i > 0 ? boundaries[i - 1] : 0));
                break;
            }
        }
    }

    const int length = static_cast<int>(text.size());
    caretPosition_ = std::clamp(caretPosition_, 0, length);
    caretSelectPosition_ = std::clamp(caretSelectPosition_, 0, length);

    if (keyboardReportsSelection) {
        const std::vector<int> boundaries = Engine::TextElementBoundaries(Engine::ToUtf8(text));
        for (std::size_t i = 0; i + 2 < boundaries.size(); ++i) {
            // A caret on an element's start is fine as it is; one inside an element moves back to
            // that start. With boundaries 0, 2 and 3, caret 1 becomes 0.
            if (keyboardCaret == boundaries[i]) break;
            if (keyboardCaret > boundaries[i] && keyboardCaret < boundaries[i + 1]) {
                keyboardCaret = boundaries[i];
                break;
            }
        }
        keyboardCaret = std::clamp(keyboardCaret, 0, length);
        // Not even the last element is split between its halves.
        if (keyboardCaret > 0 && keyboardCaret < length &&
            IsLowSurrogate(text[static_cast<std::size_t>(keyboardCaret)]) &&
            IsHighSurrogate(text[static_cast<std::size_t>(keyboardCaret) - 1]))
            --keyboardCaret;
        // An empty selection at the corrected caret. LateUpdate hands it to the keyboard after
        // replacing the keyboard's text.
        currentSelection_ = Engine::RangeInt(keyboardCaret, 0);
    }
    return text;
}

// Tests against the bare limit without the buffer: with limit 10, buffer 5 and 12 units of text
// the field accepts the text but this returns false. A limit of 0 accepts any length.
bool NativeInputField::IsValidCharacterLimit() const {
    return characterLimit_ == 0 || characterLimit_ >= static_cast<int>(text_.size());
}

// Decides on one character about to be inserted at pos, given the text around it. Returns the
// character, a case-changed form of it, or 0 to refuse it. A disabled component lets everything
// through.
char16_t NativeInputField::Validate(std::u16string_view text, int pos, char16_t ch) const {
    if (characterValidation_ == CharacterValidation::None || !enabled()) return ch;
    const int length = static_cast<int>(text.size());
    auto at = [&](int index) { return text[static_cast<std::size_t>(index)]; };

    switch (characterValidation_) {
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            const int anchor = caretPositionInternal();
            const int focus = caretSelectPositionInternal();
            const bool startsWithDash = length > 0 && at(0) == u'-';
            const bool dashInSelection = startsWithDash && ((anchor == 0 && focus > 0) || (focus == 0 && anchor > 0));
            // Nothing may go in front of a leading minus sign, so typing at 0 in "-5" is refused,
            // unless the selection covers the sign and the typing replaces it.
            if (startsWithDash && pos == 0 && !dashInSelection) return 0;
            if (ch >= u'0' && ch <= u'9') return ch;
            // A minus sign is accepted at the very start, or when one end of the selection is
            // there, since the typed character then replaces text from position 0.
            if (ch == u'-' && (pos == 0 || anchor == 0 || focus == 0)) return ch;
            // Point and comma count as the same separator and one is allowed in all: after "1.5"
            // neither is accepted again.
            if (characterValidation_ == CharacterValidation::Decimal && (ch == u'.' || ch == u',') &&
                text.find_first_of(u".,") == std::u16string_view::npos)
                return ch;
            return 0;
        }
        case CharacterValidation::Alphanumeric:
            return InputFieldIsAsciiLetterOrDigit(ch) ? ch : 0;
        case CharacterValidation::Name: {
            const bool hasBefore = pos > 0 && pos <= length;
            const bool hasAt = pos >= 0 && pos < length;
            if (InputFieldIsLetter(ch)) {
                const int type = u_charType(ch);
                // Capitalises the first letter of each part, so "mary ann" typed in order becomes
                // "Mary Ann". An apostrophe is left out of this test: in "o'brien" the b stays
                // small.
                if (type == U_LOWERCASE_LETTER &&
                    (pos == 0 || (hasBefore && (at(pos - 1) == u' ' || at(pos - 1) == u'-'))))
                    return InputFieldToUpper(ch);
                // Lowers capitals inside a part, so "MARY" becomes "Mary". After an apostrophe a
                // capital is kept as typed, which allows "O'Brien".
                if (type == U_UPPERCASE_LETTER && hasBefore && !InputFieldIsNameJoint(at(pos - 1)))
                    return InputFieldToLower(ch);
                return ch;
            }
            const bool jointBefore = hasBefore && InputFieldIsNameJoint(at(pos - 1));
            const bool jointAt = hasAt && InputFieldIsNameJoint(at(pos));
            if (ch == u'\'') {
                // One apostrophe per name, and not beside another joint.
                if (text.find(u'\'') == std::u16string_view::npos && !jointBefore && !jointAt) return ch;
                return 0;
            }
            if (ch == u' ' || ch == u'-') {
                // A name cannot begin with a space or dash, and joints cannot touch each other on
                // either side of the insertion point.
                if (pos != 0 && !jointBefore && !jointAt) return ch;
                return 0;
            }
            return 0;
        }
        case CharacterValidation::EmailAddress: {
            if (InputFieldIsAsciiLetterOrDigit(ch)) return ch;
            if (ch == u'@' && text.find(u'@') == std::u16string_view::npos) return ch;
            if (kEmailSpecialCharacters.find(ch) != std::u16string_view::npos) return ch;
            if (ch == u'.') {
                // An empty text has no neighbours to look at, and the clamps below would get an
                // upper bound of -1.
                if (length == 0) return ch;
                // Clamped to the last unit, so a dot appended at the end is compared with the
                // character before it; this refuses a second dot in a row.
                const char16_t current = at(std::clamp(pos, 0, length - 1));
                const char16_t next = at(std::clamp(pos + 1, 0, length - 1));
                return current != u'.' && next != u'.' ? ch : 0;
            }
            return 0;
        }
        case CharacterValidation::None:
            break;
    }
    return 0;
}

// Listeners for the length report run before those for the text. Both get values taken before the
// first listener runs, even if that one changes the text.
void NativeInputField::SendOnValueChanged() {
    Engine::UISystemProfilerApi::AddMarker("InputField.value", this);
    // Copies: a listener may change the text while the others still run.
    const ChangedCharacter report(static_cast<int>(text_.size()), characterMin_, characterLimit_);
    const std::string value = textUtf8_;
    onChangedCharacter_.Invoke(report);
    onValueChanged_.Invoke(value);
}

void NativeInputField::SendOnValueChangedAndUpdateLabel() {
    SendOnValueChanged();
    // Comes after the listeners, so the label shows any text they have put in place of the typed
    // one.
    UpdateLabel();
}

void NativeInputField::SendOnSubmit() {
    Engine::UISystemProfilerApi::AddMarker("InputField.onSubmit", this);
    const std::string value = textUtf8_;
    onSubmit_.Invoke(value);
}

void NativeInputField::SendOnEndEdit() {
    Engine::UISystemProfilerApi::AddMarker("InputField.onEndEdit", this);
    const std::string value = textUtf8_;
    onDidEndEdit_.Invoke(value);
}

// --- Label --------------------------------------------------------------------------------------

std::u16string NativeInputField::ShownString() const {
    if (inputType_ == InputType::Password) return std::u16string(text_.size(), asteriskChar_);
    return text_;
}

Engine::RectTransform* NativeInputField::labelRect() const {
    NativeText* label = textComponent();
    return label ? label->rectTransform() : nullptr;
}

// Redraws the label from text_, and is also the callback for changed label vertices. Does nothing
// without a label or while an update is already running.
void NativeInputField::UpdateLabel() {
    NativeText* label = textComponent();
    if (!label || preventFontCallback_) return;
    // Changing the label's text dirties its vertices, which calls back here.
    preventFontCallback_ = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, the label would
    // stop updating for good.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{preventFontCallback_};

    std::u16string shown = ShownString();
    const bool isEmpty = text_.empty();
    if (Engine::Graphic* shownPlaceholder = placeholder()) shownPlaceholder->SetEnabled(isEmpty);
    // An idle field has no caret to keep in view, so the draw range is reset to the whole text.
    if (!allowInput_) {
        drawStart_ = 0;
        drawEnd_ = static_cast<int>(text_.size());
    }
    label->SetLayoutDirty();
    // Brings the layout up to date first, because the label's size is read just below to measure
    // the text.
    Engine::Canvas::ForceUpdateCanvases();

    if (!isEmpty) {
        Engine::RectTransform* rect = label->rectTransform();
        const Engine::Vector2 extents = rect ? rect->rect().size() : Engine::Vector2::zero();
        Engine::TextGenerationSettings settings = label->GetGenerationSettings(extents);
        // All lines count, also those below the box: the visible range is worked out here.
        settings.verticalOverflow = Engine::VerticalWrapMode::Overflow;
        // Typed markup counts as ordinary characters when measured, so the cached positions match
        // the indices of the shown string.
        settings.richText = false;
        inputTextCache_ = label->measurer().Generate(Engine::ToUtf8(shown), settings);
        SetDrawRangeToContainCaretPosition(caretSelectPositionInternal());
        const int end = std::clamp(drawEnd_, 0, static_cast<int>(shown.size()));
        // The end is clamped first and the start against it, so the length cannot be negative. A
        // range of 3 to 8 in "hello world" shows "lo wo".
        const int start = std::clamp(drawStart_, 0, end);
        shown = shown.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        if (allowInput_) SetCaretVisible();
    } else {
        inputTextCache_ = {};
    }
    label->SetText(Engine::ToUtf8(shown));
}

// Restarts the blink cycle, so the caret is visible right after activation or a label update.
// Unscaled time keeps the cycle independent of the game's time scale.
void NativeInputField::SetCaretVisible() {
    caretVisible_ = true;
    blinkStartTime_ = Engine::Time::unscaledTime();
}

// May be called repeatedly: a label that is already hooked is left alone, and a different one is
// unhooked first. The callback captures this, so UnregisterLabelCallbacks has to run before the
// field goes away.
void NativeInputField::RegisterLabelCallbacks() {
    NativeText* label = textComponent();
    if (callbackLabel_.Get() == label && label) return;
    UnregisterLabelCallbacks();
    if (!label) return;
    callbackLabel_ = label;
    verticesCallback_ = label->RegisterDirtyVerticesCallback([this] { UpdateLabel(); });
    // Nothing follows the label's material.
    materialCallback_ = label->RegisterDirtyMaterialCallback([] {});
}

// Works on the label that was registered and not on textComponent_, so the right one is released
// even if the field's label has changed since.
void NativeInputField::UnregisterLabelCallbacks() {
    if (NativeText* label = callbackLabel_.Get()) {
        label->UnregisterDirtyVerticesCallback(verticesCallback_);
        label->UnregisterDirtyMaterialCallback(materialCallback_);
    }
    callbackLabel_ = nullptr;
    verticesCallback_ = materialCallback_ = 0;
}

// --- Platform -----------------------------------------------------------------------------------

std::string NativeInputField::CompositionString() const {
    Engine::EventSystem* system = Engine::EventSystem::current();
    Engine::BaseInputModule* module = system ? system->currentInputModule() : nullptr;
    return module ? module->compositionString() : Engine::Input::compositionString();
}

// Counted in UTF-16 units, the same measure as the caret positions it is added to.
int NativeInputField::CompositionLength() const { return Engine::Length16(CompositionString()); }

void NativeInputField::SetImeCompositionMode(Engine::IMECompositionMode mode) const {
    Engine::EventSystem* system = Engine::EventSystem::current();
    if (Engine::BaseInputModule* module = system ? system->currentInputModule() : nullptr)
        module->SetImeCompositionMode(mode);
    else
        Engine::Input::SetImeCompositionMode(mode);
}

bool NativeInputField::TouchScreenKeyboardShouldBeUsed() const {
    const Engine::RuntimePlatform platform = Engine::SystemInfo::platform();
    // The phone edits in the keyboard unless it edits in place; a platform without an on-screen
    // keyboard (the desktop window) never opens one.
    if ((platform == Engine::RuntimePlatform::Android && !HeadsetCheck().isQuestDevice) ||
        platform == Engine::RuntimePlatform::WebGLPlayer)
        return TouchScreenKeyboard::isSupported() && !TouchScreenKeyboard::isInPlaceEditingAllowed();
    // The headset ends up here with the other platforms: support alone decides, without asking
    // about in-place editing.
    return TouchScreenKeyboard::isSupported();
}

// True when the field itself does the editing, either because there is no on-screen keyboard or
// because the keyboard allowed it at the last activation.
bool NativeInputField::InPlaceEditing() const {
    return !TouchScreenKeyboard::isSupported() || touchKeyboardAllowsInPlaceEditing_;
}

void NativeInputField::UpdateTouchKeyboardFromEditChanges() {
    if (keyboard_ && InPlaceEditing()) keyboard_->SetText(textUtf8_);
}

// --- Activation ---------------------------------------------------------------------------------

void NativeInputField::ActivateInputField() {
    if (!textComponent() || !IsActive() || !IsInteractable()) return;
    if (isFocused() && keyboard_ && !keyboard_->active()) {
        keyboard_->SetActive(true);
        keyboard_->SetText(textUtf8_);
    }
    shouldActivateNextUpdate_ = true;
}

// Starts the edit: selects the field, opens a keyboard if the platform wants one, and remembers
// the text for a possible cancel. Without an event system nothing happens.
void NativeInputField::ActivateInputFieldInternal() {
    Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return;
    if (system->currentSelectedGameObject() != gameObject()) system->SetSelectedGameObject(gameObject());

    // Remembered for the whole edit. LateUpdate compares it with the current answer and ends the
    // edit if it has changed; on the headset it is fixed to false.
    touchKeyboardAllowsInPlaceEditing_ =
        HeadsetCheck().isQuestDevice ? false : TouchScreenKeyboard::isInPlaceEditingAllowed();
    if (TouchScreenKeyboardShouldBeUsed()) {
        Engine::BaseInputModule* module = system->currentInputModule();
        if (module && module->touchSupported()) TouchScreenKeyboard::SetHideInput(shouldHideMobileInput());
        // The keyboard gets room for the buffer as well: limit 10 with buffer 2 gives 12. Without
        // a limit the buffer is ignored and 0 is passed.
        const int limit = characterLimit_ < 1 ? 0 : characterLimit_ + characterLimitBuffer_;
        keyboard_ = TouchScreenKeyboard::Open(textUtf8_, keyboardType_, inputType_ == InputType::AutoCorrect,
                                              multiLine(), inputType_ == InputType::Password, false, "", limit);
        if (!touchKeyboardAllowsInPlaceEditing_) MoveTextEnd(false);
    }
    if (!TouchScreenKeyboard::isSupported() || touchKeyboardAllowsInPlaceEditing_) {
        SetImeCompositionMode(Engine::IMECompositionMode::On);
        SelectAll();
    }
    allowInput_ = true;
    // Taken before any typing; DeactivateInputField puts it back if the keyboard reports a cancel.
    originalText_ = text_;
    wasCanceled_ = false;
    SetCaretVisible();
    UpdateLabel();
}

// Ends the edit, and does nothing if none is running. The flag is cleared before listeners run, so
// a listener that causes another deactivation returns at once and the end is not reported twice.
void NativeInputField::DeactivateInputField() {
    if (!allowInput_) return;
    hasDoneFocusTransition_ = false;
    allowInput_ = false;
    if (Engine::Graphic* shownPlaceholder = placeholder()) shownPlaceholder->SetEnabled(text_.empty());
    if (textComponent() && IsInteractable()) {
        // Restored before the end is announced, so listeners of the end get the original text and
        // not the cancelled one.
        if (wasCanceled_) SetText16(originalText_, true);
        SendOnEndEdit();
        if (keyboard_) {
            // The member is emptied before the keyboard is closed, so anything that runs during
            // the closing finds the field without a keyboard.
            const auto keyboard = std::move(keyboard_);
            keyboard_.reset();
            keyboard->SetActive(false);
        }
        caretPosition_ = caretSelectPosition_ = 0;
        SetImeCompositionMode(Engine::IMECompositionMode::Auto);
    }
    // An idle field shows its text from the start.
    UpdateLabel();
}

// Gives up the selection through the event system when this object holds it. If it does not, or a
// selection change is already under way, the deselect handler is called directly so that the edit
// still ends.
void NativeInputField::DeselectSelf() {
    Engine::EventSystem* system = Engine::EventSystem::current();
    if (system && gameObject() && system->currentSelectedGameObject() == gameObject() && !system->alreadySelecting()) {
        system->SetSelectedGameObject(nullptr);
        return;
    }
    Engine::BaseEventData data(system);
    OnDeselect(data);
}

void NativeInputField::OnSelect(Engine::BaseEventData& eventData) {
    Engine::Selectable::OnSelect(eventData);
    if (shouldActivateOnSelect()) ActivateInputField();
    onSelected_.Invoke(true);
}

void NativeInputField::OnDeselect(Engine::BaseEventData& eventData) {
    // Comes before the base call because it clears hasDoneFocusTransition_; with that flag still
    // set, DoStateTransition would turn the new visual state back into Selected.
    DeactivateInputField();
    Engine::Selectable::OnDeselect(eventData);
    onSelected_.Invoke(false);
}

void NativeInputField::OnPointerClick(Engine::PointerEventData& eventData) {
    if (eventData.button() != Engine::PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void NativeInputField::OnSubmit(Engine::BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    // A submit event on an unfocused field starts editing; on a focused one it is ignored here,
    // since submitting the text is driven by the keyboard.
    if (!isFocused()) shouldActivateNextUpdate_ = true;
}

// Once a focused field has been pressed it stays in the Selected look whatever state is asked for,
// until DeactivateInputField clears the flag. The press that sets the flag still shows as Pressed.
void NativeInputField::DoStateTransition(SelectionState state, bool instant) {
    if (hasDoneFocusTransition_)
        state = SelectionState::Selected;
    else if (state == SelectionState::Pressed && isFocused())
        hasDoneFocusTransition_ = true;
    Engine::Selectable::DoStateTransition(state, instant);
}

// --- The late-frame step ------------------------------------------------------------------------

void NativeInputField::LateUpdate() {
    // Listeners may destroy the field; its memory stays until the step is over.
    const auto keepAlive = shared_from_this();
    if (shouldActivateNextUpdate_) {
        if (!isFocused()) {
            ActivateInputFieldInternal();
            // Cleared after the activation, because selecting the field in there can run OnSelect,
            // which may ask for activation again.
            shouldActivateNextUpdate_ = false;
            return;
        }
        shouldActivateNextUpdate_ = false;
    }
    if (!isFocused()) return;

    if (!HeadsetCheck().isQuestDevice &&
        TouchScreenKeyboard::isInPlaceEditingAllowed() != touchKeyboardAllowsInPlaceEditing_)
        DeactivateInputField();

    // What follows serves fields whose text lives in the on-screen keyboard. With in-place editing
    // there is nothing to fetch from it.
    if (!isFocused() || !TouchScreenKeyboard::isSupported() || touchKeyboardAllowsInPlaceEditing_) return;
    if (!keyboard_) {
        DeselectSelf();
        return;
    }
    // The keyboard may have closed with text not yet fetched, so its last content is taken over
    // before the edit ends.
    if (keyboard_->status() != TouchScreenKeyboard::Status::Visible) {
        HandleKeyboardClosed(true);
        return;
    }

    if (Engine::ToUtf16(keyboard_->text()) != text_) {
        if (readOnly_) {
            // The keyboard accepts typing even for a read-only field, so its content is
            // overwritten with the field's text.
            keyboard_->SetText(textUtf8_);
        } else {
            const std::u16string typed = Engine::ToUtf16(keyboard_->text());
            std::u16string rebuilt;
            rebuilt.reserve(typed.size());
            const int limit = characterLimit_ + characterLimitBuffer_;
            for (char16_t c : typed) {
                // Turned into line feeds before filtering, so the filter and the submit test below
                // deal with one kind of line break.
                if (c == 3 || c == u'\r') c = u'\n';
                c = Filter(rebuilt, static_cast<int>(rebuilt.size()), c);
                // The first line break submits, and whatever follows it is discarded: "ok\nmore"
                // stores and submits "ok". The changed text is reported before the submit.
                if (lineType_ == LineType::MultiLineSubmit && c == u'\n') {
                    // What precedes the line break is the submitted text.
                    const std::u16string before = text_;
                    AssignText(TrimText(rebuilt, limit));
                    keyboard_->SetText(textUtf8_);
                    if (text_ != before) SendOnValueChangedAndUpdateLabel();
                    SendOnSubmit();
                    DeselectSelf();
                    return;
                }
                if (c != 0) rebuilt += c;
            }
            AssignText(TrimText(rebuilt, limit));
            // The custom validator runs inside the loop above and may have ended the edit, which
            // releases the keyboard.
            if (!keyboard_) return;
            // Written back when filtering or trimming changed something. The caret is set
            // afterwards, to the position TrimText worked out for the corrected text.
            if (textUtf8_ != keyboard_->text()) {
                keyboard_->SetText(textUtf8_);
                if (keyboard_->canSetSelection()) keyboard_->SetSelection(currentSelection_);
            }
            SendOnValueChangedAndUpdateLabel();
        }
    }
    // Listeners of the change may have ended the edit.
    if (!keyboard_ || !isFocused()) return;
    if (keyboard_->canGetSelection()) UpdateScrollPosition(keyboard_->selection());
    // The text was already fetched in this frame, so a keyboard that has closed since then is
    // handled without taking it again.
    if (keyboard_ && keyboard_->status() != TouchScreenKeyboard::Status::Visible) HandleKeyboardClosed(false);
}

void NativeInputField::HandleKeyboardClosed(bool takeText) {
    // Read before the text is taken over, because listeners notified there may end the edit and
    // release the keyboard.
    const TouchScreenKeyboard::Status status = keyboard_->status();
    if (takeText && !readOnly_) SetText16(Engine::ToUtf16(keyboard_->text()), true);
    // Cancelled marks the text for restoring, Done submits it, and any other status just ends the
    // edit. The deselection comes last, since it is what acts on the cancel mark.
    if (status == TouchScreenKeyboard::Status::Canceled)
        wasCanceled_ = true;
    else if (status == TouchScreenKeyboard::Status::Done)
        SendOnSubmit();
    DeselectSelf();
}

// --- Multi-line scroll container ----------------------------------------------------------------

void NativeInputField::CreateScroll() {
    if (scrollCreated_) return;
    scrollCreated_ = true;
    NativeText* label = textComponent();
    if (!label) return;
    label->notAdjust = false;
    label->SetIsRealTime(true);
    if (!multiLine()) return;

    Engine::RectTransform* labelRectTransform = label->rectTransform();
    // A scroll view that is already assigned is kept, and the label is not moved.
    if (!scrollRect_ && labelRectTransform) {
        // In the label's place, so the label's own anchors and offsets fit it.
        Engine::Transform* parent = labelRectTransform->parent() ? labelRectTransform->parent() : transform();
        Engine::GameObject* scroll = Engine::GameObject::CreateUI("scroll", parent);
        auto* scrollRectTransform = static_cast<Engine::RectTransform*>(scroll->transform());
        scrollRectTransform->SetAnchorMin(labelRectTransform->anchorMin());
        scrollRectTransform->SetAnchorMax(labelRectTransform->anchorMax());
        scrollRectTransform->SetPivot(labelRectTransform->pivot());
        scrollRectTransform->SetSizeDelta(labelRectTransform->sizeDelta());
        scrollRectTransform->SetAnchoredPosition(labelRectTransform->anchoredPosition());
        auto* container = scroll->AddComponent<Engine::ScrollRect>();
        container->SetHorizontal(false);
        container->SetVertical(true);

        Engine::GameObject* viewport = Engine::GameObject::CreateUI("viewport", scroll->transform());
        viewport->AddComponent<NoRenderImage>();
        auto* viewportRect = static_cast<Engine::RectTransform*>(viewport->transform());
        Brivel::RectTransformExtension::Stretch(viewportRect);

        Engine::GameObject* content = Engine::GameObject::CreateUI("content", viewport->transform());
        auto* contentRect = static_cast<Engine::RectTransform*>(content->transform());
        Brivel::RectTransformExtension::TopStretch(contentRect, Engine::Vector2(0, 1), 0);
        auto* fitter = content->AddComponent<Engine::ContentSizeFitter>();
        fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
        auto* group = content->AddComponent<Engine::VerticalLayoutGroup>();
        // The group leaves the label's size alone and just reports it, so the content grows with
        // the label while the label's width comes from FitLabelToViewportNextFrame.
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetChildScaleWidth(false);
        group->SetChildScaleHeight(false);
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);

        container->SetViewport(viewportRect);
        container->SetContent(contentRect);
        labelRectTransform->SetParent(content->transform(), false);
        Brivel::RectTransformExtension::SetAlignment(labelRectTransform, Engine::TextAnchor::UpperLeft);
        scrollRect_ = container;
    }
    FitLabelToViewportNextFrame(GetCancellationTokenOnDestroy()).Forget();
}

Engine::Task<void> NativeInputField::FitLabelToViewportNextFrame(Engine::CancellationToken token) {
    // Waits a frame so that the newly built viewport can get its size from the layout before its
    // width is read. The token ends the wait if the field is destroyed in the meantime.
    co_await Engine::Tasks::NextFrame(token);
    if (!gameObject()) co_return;
    Engine::ScrollRect* container = scrollRect();
    Engine::RectTransform* viewport = container ? container->viewport() : nullptr;
    Engine::RectTransform* rect = labelRect();
    if (viewport && rect) rect->SetSizeDelta({viewport->rect().width(), 0});
}

// Scrolls a multi-line field so that the caret stays in view. In normalized positions 1 is the top
// and 0 the bottom. A selection equal to the last one is skipped, which avoids measuring the text
// on every frame.
void NativeInputField::UpdateScrollPosition(Engine::RangeInt range) {
    Engine::ScrollRect* container = scrollRect();
    NativeText* label = textComponent();
    if (!container || !label) return;
    if (range == oldSelection_) return;
    oldSelection_ = range;

    Engine::RectTransform* rect = label->rectTransform();
    Engine::RectTransform* viewport = container->viewport();
    const float contentHeight = rect ? rect->rect().height() : 0.0f;
    const float viewportHeight = viewport ? viewport->rect().height() : 0.0f;
    // Content shorter than the viewport needs no scrolling and rests at the top; this also keeps a
    // viewport without height out of the calculation.
    if (viewportHeight <= 0 || contentHeight < viewportHeight) {
        container->SetVerticalNormalizedPosition(1);
        return;
    }
    std::u16string upToCaret = TrimText(text_, range.end());
    // The plug-in measures what the label shows: a password goes out masked.
    if (inputType_ == InputType::Password) upToCaret.assign(upToCaret.size(), asteriskChar_);
    // The height of the text up to the caret, which is the distance from the top of the content to
    // the bottom of the caret's line.
    const float caretHeight =
        NativeTextService::GetDisplaySize(*label, Engine::ToUtf8(upToCaret), label->GetMaxDisplaySize()).y;
    if (caretHeight < 0 || caretHeight < viewportHeight) {
        container->SetVerticalNormalizedPosition(1);
        return;
    }
    // Less than one viewport remains below the caret, so the view goes to the very end.
    if (contentHeight - caretHeight < viewportHeight) {
        container->SetVerticalNormalizedPosition(0);
        return;
    }
    // Places the caret near the middle. With content 400, viewport 100 and caret at 200, the
    // position is 1 - (200 - 50) / 400 = 0.625.
    const float position = 1 - (caretHeight - viewportHeight / 2) / contentHeight;
    container->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

// --- Life cycle ---------------------------------------------------------------------------------

void NativeInputField::Awake() {
    Engine::Selectable::Awake();
    InputFieldHeadsetCheck& check = HeadsetCheck();
    // The flag is kept apart from the answer, so a negative result is remembered too and the model
    // is not read again.
    if (!check.evaluated) {
        check.isQuestDevice = Engine::SystemInfo::deviceModel() == kOculusQuestDeviceModel;
        check.evaluated = true;
    }
    CreateScroll();
}

// The whole text is made visible first, then the label is hooked and redrawn, which picks up
// changes made while the field was disabled.
void NativeInputField::OnEnable() {
    Engine::Selectable::OnEnable();
    drawStart_ = 0;
    drawEnd_ = static_cast<int>(text_.size());
    RegisterLabelCallbacks();
    UpdateLabel();
}

// The edit ends while the label is still hooked and the base class still enabled, so end-of-edit
// listeners meet a working field. The callbacks go next, as they hold a pointer to this object.
void NativeInputField::OnDisable() {
    StopDragRoutine();
    DeactivateInputField();
    UnregisterLabelCallbacks();
    Engine::CanvasUpdateRegistry::DisableCanvasElementForRebuild(this);
    Engine::Selectable::OnDisable();
}

// Takes the field out of the canvas rebuild registry before the base teardown, so no later rebuild
// reaches a destroyed element.
void NativeInputField::OnDestroy() {
    Engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    Engine::Selectable::OnDestroy();
}

}  // namespace Brivel::UI
