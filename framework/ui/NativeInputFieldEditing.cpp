// NativeInputField: editing with the hardware keys, the pointer and drag selection, caret moves,
// the visible range and the layout sizes.
#include <algorithm>
#include <cmath>

#include "engine/core/SystemInfo.h"
#include "engine/core/Utf16.h"
#include "engine/input/GUIUtility.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ui/NativeInputField.h"
#include "framework/ui/NativeText.h"

namespace Brivel::UI {
namespace {

using Engine::IsHighSurrogate;
using Engine::IsLowSurrogate;
using Engine::KeyCode;
using Engine::TextGeometry;

// A pair starts at `pos`.
bool EditingPairAt(const std::u16string& text, int pos) {
    // Rejects positions outside the text before indexing, so callers may pass a caret or range end
    // with an offset already taken off. With the text size 5 and a pair at units 3 and 4, position
    // 3 is true while 4, 5 and -1 are false.
    return pos >= 0 && pos + 1 < static_cast<int>(text.size()) &&
           IsHighSurrogate(text[static_cast<std::size_t>(pos)]) &&
           IsLowSurrogate(text[static_cast<std::size_t>(pos) + 1]);
}

// A pair ends at `pos`.
bool EditingPairBefore(const std::u16string& text, int pos) { return EditingPairAt(text, pos - 2); }

// The line of an index: the last line whose start is not after it.
int EditingLineOf(int charPos, const TextGeometry& generator) {
    for (int i = 0; i < generator.lineCount() - 1; ++i)
        if (generator.lines[static_cast<std::size_t>(i) + 1].startCharIdx > charPos) return i;
    return std::max(generator.lineCount() - 1, 0);
}

int EditingLineStart(const TextGeometry& generator, int line) {
    // Needs at least one line, because the clamp has no valid upper bound on an empty layout.
    // Callers test generator.lines first.
    line = std::clamp(line, 0, generator.lineCount() - 1);
    return generator.lines[static_cast<std::size_t>(line)].startCharIdx;
}

int EditingLineEnd(const TextGeometry& generator, int line) {
    line = std::max(line, 0);
    if (line + 1 < generator.lineCount()) return generator.lines[static_cast<std::size_t>(line) + 1].startCharIdx - 1;
    return generator.characterCountVisible;
}

float EditingCharX(const TextGeometry& generator, int index) {
    return generator.characters[static_cast<std::size_t>(index)].x;
}

float EditingCharWidth(const TextGeometry& generator, int index) {
    // An index outside the layout has no width. The walks in SetDrawRangeToContainCaretPosition
    // start from the caret, which can lie beyond the laid-out characters.
    if (index < 0 || index >= generator.characterCount()) return 0;
    return generator.characters[static_cast<std::size_t>(index)].charWidth;
}

// The bottom of a line; the text's last line has no spacing below it.
float EditingLineBottom(const TextGeometry& generator, int line) {
    const Engine::TextLineInfo& info = generator.lines[static_cast<std::size_t>(line)];
    // Y grows upward, so the bottom is the top minus the height, and the height includes the
    // spacing. With a top of 0, a height of 24 and a leading of 4, an inner line ends at -24 and
    // the last one at -20. Without that correction blank space under the last line could push a
    // line out of the visible range.
    float bottom = info.topY - info.height;
    if (line == generator.lineCount() - 1) bottom += info.leading;
    return bottom;
}

bool EditingIsMac() {
    const Engine::RuntimePlatform platform = Engine::SystemInfo::platform();
    return platform == Engine::RuntimePlatform::OSXEditor || platform == Engine::RuntimePlatform::OSXPlayer;
}

}  // namespace

// --- The frame's keyboard events ----------------------------------------------------------------

void NativeInputField::OnUpdateSelected(Engine::BaseEventData& eventData) {
    if (!isFocused()) return;
    // Submit and change listeners run inside this loop and may release the field. This reference
    // keeps the object alive until the last member access below.
    const auto keepAlive = shared_from_this();
    bool consumedEvent = false;
    // Events after the one that ended the edit are not this field's.
    while (isFocused() && Engine::Event::PopEvent(processingEvent_)) {
        // A break in this switch only leaves the switch. The loop ends because its condition reads
        // isFocused() again, or because no event is left.
        switch (processingEvent_.type) {
            case Engine::EventType::KeyDown: {
                consumedEvent = true;
                if (KeyPressed(processingEvent_) == EditState::Finish) {
                    // Escape sets wasCanceled_ before it returns Finish, so a cancelled edit ends
                    // without a submit. The submit goes out before the deactivation.
                    if (!wasCanceled_) SendOnSubmit();
                    DeactivateInputField();
                    break;
                }
                // Refreshed after every key and not just once at the end: up and down moves read
                // inputTextCache_, which UpdateLabel fills, so the next queued event must find the
                // layout of the text this one left behind.
                UpdateLabel();
                break;
            }
            case Engine::EventType::ValidateCommand:
            case Engine::EventType::ExecuteCommand:
                if (processingEvent_.commandName == "SelectAll") {
                    SelectAll();
                    consumedEvent = true;
                }
                break;
        }
    }
    if (consumedEvent) UpdateLabel();
    eventData.Use();
}

// The result is dropped here. A Return or Escape passed in this way neither submits nor
// deactivates by itself; that reaction belongs to OnUpdateSelected.
void NativeInputField::ProcessEvent(const Engine::Event& e) { KeyPressed(e); }

NativeInputField::EditState NativeInputField::KeyPressed(const Engine::Event& e) {
    const bool ctrl = EditingIsMac() ? e.command() : e.control();
    const bool shift = e.shift();
    const bool alt = e.alt();
    // Copy, cut, paste and select-all need the modifier alone. Any other combination breaks out of
    // the switch and goes on to the typed-unit path below, as does a plain letter key.
    const bool ctrlOnly = ctrl && !alt && !shift;

    switch (e.keyCode) {
        case KeyCode::Backspace:
            Backspace();
            return EditState::Continue;
        case KeyCode::Delete:
            ForwardSpace();
            return EditState::Continue;
        case KeyCode::Home:
            MoveTextStart(shift);
            return EditState::Continue;
        case KeyCode::End:
            MoveTextEnd(shift);
            return EditState::Continue;
        case KeyCode::A:
            if (ctrlOnly) {
                SelectAll();
                return EditState::Continue;
            }
            break;
        case KeyCode::C:
            if (ctrlOnly) {
                Engine::GUIUtility::SetSystemCopyBuffer(ClipboardCopy());
                return EditState::Continue;
            }
            break;
        case KeyCode::V:
            if (ctrlOnly) {
                // Append inserts the clipboard unit by unit and Insert does not refresh the label,
                // so the refresh follows once for the whole paste.
                Append(Engine::GUIUtility::systemCopyBuffer());
                UpdateLabel();
                return EditState::Continue;
            }
            break;
        case KeyCode::X:
            if (ctrlOnly) {
                // The copy has to come before Delete, which collapses the selection that
                // ClipboardCopy reads. Delete itself reports nothing, so the keyboard and the
                // listeners are told afterwards.
                Engine::GUIUtility::SetSystemCopyBuffer(ClipboardCopy());
                Delete();
                UpdateTouchKeyboardFromEditChanges();
                SendOnValueChangedAndUpdateLabel();
                return EditState::Continue;
            }
            break;
        case KeyCode::Insert:
            if (ctrlOnly) {
                Engine::GUIUtility::SetSystemCopyBuffer(ClipboardCopy());
                return EditState::Continue;
            }
            if (shift && !ctrl && !alt) {
                Append(Engine::GUIUtility::systemCopyBuffer());
                UpdateLabel();
                return EditState::Continue;
            }
            break;
        case KeyCode::LeftArrow:
            MoveLeft(shift, ctrl);
            return EditState::Continue;
        case KeyCode::RightArrow:
            MoveRight(shift, ctrl);
            return EditState::Continue;
        case KeyCode::UpArrow:
            MoveUp(shift);
            return EditState::Continue;
        case KeyCode::DownArrow:
            MoveDown(shift);
            return EditState::Continue;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // A SingleLine or MultiLineSubmit field ends the edit here. In a MultiLineNewline
            // field the key falls through, and the event's character is inserted like any typed
            // unit.
            if (lineType_ != LineType::MultiLineNewline) return EditState::Finish;
            break;
        case KeyCode::Escape:
            wasCanceled_ = true;
            return EditState::Finish;
        default:
            break;
    }

    char16_t c = e.character;
    // A single-line field swallows these units here, before the font check and Append. Continue
    // keeps the edit running, so a tab neither inserts anything nor finishes.
    if (!multiLine() && (c == u'\t' || c == u'\r' || c == u'\n')) return EditState::Continue;
    // The carriage return is turned into a newline before IsValidChar, which accepts a newline
    // without asking the font. The rest of the field then works with one kind of line break, which
    // the line limit in Insert counts.
    if (c == 3 || (c == u'\r' && multiLine())) c = u'\n';
    if (IsValidChar(c)) Append(c);
    // A running composition is not part of text_ yet and its events can carry no unit. The label
    // still has to be refreshed to follow it.
    if (c == 0 && CompositionLength() > 0) UpdateLabel();
    return EditState::Continue;
}

bool NativeInputField::IsValidChar(char16_t c) const {
    if (c == 0 || c == 127) return false;
    // Tab and newline are let through before the font lookup because they need no glyph of their
    // own. Any other unit needs a label whose font has it; without a label it is refused.
    if (c == u'\t' || c == u'\n') return true;
    NativeText* label = textComponent();
    return label && label->measurer().HasCharacter(label->font(), c);
}

// --- Typed input --------------------------------------------------------------------------------

void NativeInputField::Append(std::string_view input) {
    if (readOnly_ || !InPlaceEditing()) return;
    for (char16_t c : Engine::ToUtf16(input)) {
        const bool lineControl = c == u'\t' || c == u'\r' || c == u'\n';
        // A single line takes none of them, pasted or typed.
        if (lineControl && !multiLine()) continue;
        // Control units below the space are skipped, apart from the line controls a multi-line
        // field takes. Each remaining unit goes through the single-unit overload, so pasted text
        // meets the same filter and limits as typed text, and one refused unit does not stop those
        // after it.
        if (c >= u' ' || lineControl) Append(c);
    }
}

void NativeInputField::Append(char16_t input) {
    // Units are inserted one at a time, and AssignText drops a lone surrogate half, so a pair
    // could not be built up this way. Both halves are refused before anything changes.
    if (Engine::IsSurrogate(input)) return;
    if (readOnly_ || static_cast<int>(text_.size()) >= k_MaxTextLength || !InPlaceEditing()) return;
    const int anchor = caretPositionInternal();
    const int focus = caretSelectPositionInternal();
    const int insertionPoint = std::min(focus, anchor);
    // The filter must judge the text as it will be once the selection is replaced. With "12.5" and
    // units 1 to 3 selected, it sees "15" and insertion index 1, so a new decimal point is not
    // measured against the one about to go. The real text and selection stay untouched here, and a
    // unit the filter refuses leaves both as they were.
    std::u16string reference = text_;
    if (anchor != focus) {
        const int length = static_cast<int>(text_.size());
        const int low = std::clamp(std::min(anchor, focus), 0, length);
        const int high = std::clamp(std::max(anchor, focus), 0, length);
        reference.erase(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low));
    }
    input = Filter(reference, insertionPoint, input);
    if (input == 0) return;
    Insert(input);
}

void NativeInputField::Insert(char16_t c) {
    if (readOnly_) return;
    // Removes the selection first, so the limits below count the text that remains and the caret
    // stands at the selection's lower end. Without a selection this does nothing.
    Delete();
    const int length = static_cast<int>(text_.size());
    // The buffer extends the limit: with a limit of 10 and a buffer of 2, a text of 11 units takes
    // one more and a text of 12 takes none. A limit of 0 switches the check off, whatever the
    // buffer is.
    if (characterLimit_ > 0 && length >= characterLimit_ + characterLimitBuffer_) return;
    // The line limit holds for typing as it does for a set text.
    if (c == u'\n' && lineType_ == LineType::MultiLineNewline && lineLimit_ > 0 &&
        std::count(text_.begin(), text_.end(), u'\n') >= lineLimit_ - 1)
        return;
    // The stored caret is used without the length of a running composition, because the
    // composition's units are not in text_ and would shift the insertion point.
    const int at = std::clamp(caretPosition_, 0, length);
    std::u16string text = text_;
    text.insert(static_cast<std::size_t>(at), 1, c);
    AssignText(std::move(text));
    // Both ends move behind the new unit, which leaves no selection. This comes before the
    // keyboard update and the change callback, so listeners read the final caret.
    const int behind = caretPositionInternal() + 1;
    SetCaretPositionInternal(behind);
    SetCaretSelectPositionInternal(behind);
    UpdateTouchKeyboardFromEditChanges();
    SendOnValueChanged();
}

// --- Deleting -----------------------------------------------------------------------------------

void NativeInputField::Delete() {
    if (readOnly_) return;
    const int anchor = caretPositionInternal();
    const int focus = caretSelectPositionInternal();
    if (anchor == focus) return;
    const int length = static_cast<int>(text_.size());
    // The ends may come in either order, as a selection made leftwards has its focus before its
    // anchor, and they can include a composition's length. Sorting and clamping to the text keeps
    // the erase in range.
    const int low = std::clamp(std::min(anchor, focus), 0, length);
    const int high = std::clamp(std::max(anchor, focus), 0, length);
    std::u16string text = text_;
    text.erase(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low));
    AssignText(std::move(text));
    SetCaretPositionInternal(low);
    SetCaretSelectPositionInternal(low);
}

void NativeInputField::Backspace() {
    if (readOnly_) return;
    if (hasSelection()) {
        Delete();
    } else {
        const int caret = caretPositionInternal();
        if (caret > 0 && caret - 1 < static_cast<int>(text_.size())) {
            // A surrogate pair goes whole.
            const int removed = EditingPairBefore(text_, caret) ? 2 : 1;
            std::u16string text = text_;
            text.erase(static_cast<std::size_t>(caret - removed), static_cast<std::size_t>(removed));
            AssignText(std::move(text));
            SetCaretPositionInternal(caret - removed);
            SetCaretSelectPositionInternal(caret - removed);
        }
    }
    UpdateTouchKeyboardFromEditChanges();
    SendOnValueChangedAndUpdateLabel();
}

void NativeInputField::ForwardSpace() {
    if (readOnly_) return;
    if (hasSelection()) {
        Delete();
    } else {
        const int caret = caretPositionInternal();
        if (caret >= 0 && caret < static_cast<int>(text_.size())) {
            // The removed units lie behind the caret, so unlike in Backspace neither end has to
            // move.
            const int removed = EditingPairAt(text_, caret) ? 2 : 1;
            std::u16string text = text_;
            text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(removed));
            AssignText(std::move(text));
        }
    }
    UpdateTouchKeyboardFromEditChanges();
    SendOnValueChangedAndUpdateLabel();
}

// --- Selection and moves ------------------------------------------------------------------------

std::u16string NativeInputField::GetSelectedString() const {
    if (!hasSelection()) return {};
    const int length = static_cast<int>(text_.size());
    const int low = std::clamp(std::min(caretPositionInternal(), caretSelectPositionInternal()), 0, length);
    const int high = std::clamp(std::max(caretPositionInternal(), caretSelectPositionInternal()), 0, length);
    return text_.substr(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low));
}

std::string NativeInputField::ClipboardCopy() const {
    // A password never reaches the clipboard.
    if (inputType_ == InputType::Password) return {};
    return Engine::ToUtf8(GetSelectedString());
}

void NativeInputField::SelectAll() {
    // The anchor goes to the end and the focus to the start. The caret position reported
    // afterwards is 0, and a shifted move then shrinks the selection from its start.
    SetCaretPositionInternal(static_cast<int>(text_.size()));
    SetCaretSelectPositionInternal(0);
}

void NativeInputField::MoveTextStart(bool shift) {
    if (shift) {
        SetCaretSelectPositionInternal(0);
    } else {
        SetCaretPositionInternal(0);
        SetCaretSelectPositionInternal(caretPositionInternal());
    }
    UpdateLabel();
}

void NativeInputField::MoveTextEnd(bool shift) {
    const int position = static_cast<int>(text_.size());
    if (shift) {
        SetCaretSelectPositionInternal(position);
    } else {
        SetCaretPositionInternal(position);
        SetCaretSelectPositionInternal(caretPositionInternal());
    }
    UpdateLabel();
}

int NativeInputField::FindPrevWordBegin() const {
    // Begins two units before the focus, so that a caret already at the start of a word skips the
    // separator just before it. In "foo bar" a caret at 7 searches back from 5, finds the space at
    // 3 and gives 4; from 4 it searches back from 2, finds none and gives 0.
    const int from = caretSelectPositionInternal() - 2;
    if (from < 0) return 0;
    const std::size_t found = text_.find_last_of(kSeparators, static_cast<std::size_t>(from));
    return found == std::u16string::npos ? 0 : static_cast<int>(found) + 1;
}

int NativeInputField::FindNextWordBegin() const {
    const int length = static_cast<int>(text_.size());
    // Begins one unit after the focus and returns the place behind the separator found. In "foo
    // bar" a caret at 0 finds the space at 3 and gives 4; from 4 no separator follows, which gives
    // the length, 7.
    const int from = caretSelectPositionInternal() + 1;
    if (from >= length) return length;
    const std::size_t found = text_.find_first_of(kSeparators, static_cast<std::size_t>(from));
    return found == std::u16string::npos ? length : static_cast<int>(found) + 1;
}

void NativeInputField::MoveLeft(bool shift, bool ctrl) {
    // Without shift, a selection only collapses to its lower end and the caret takes no further
    // step: units 2 to 6 selected leave the caret at 2. MoveRight mirrors this with the upper end.
    if (hasSelection() && !shift) {
        const int low = std::min(caretPositionInternal(), caretSelectPositionInternal());
        SetCaretPositionInternal(low);
        SetCaretSelectPositionInternal(low);
        return;
    }
    const int caret = caretSelectPositionInternal();
    const int position = ctrl ? FindPrevWordBegin() : caret - (EditingPairBefore(text_, caret) ? 2 : 1);
    SetCaretSelectPositionInternal(position);
    if (!shift) SetCaretPositionInternal(position);
}

void NativeInputField::MoveRight(bool shift, bool ctrl) {
    if (hasSelection() && !shift) {
        const int high = std::max(caretPositionInternal(), caretSelectPositionInternal());
        SetCaretPositionInternal(high);
        SetCaretSelectPositionInternal(high);
        return;
    }
    const int caret = caretSelectPositionInternal();
    // Steps over a whole pair, since one unit further would put the caret between its halves. The
    // focus moves in every case and the anchor follows only without shift, which is what extends a
    // selection.
    const int position = ctrl ? FindNextWordBegin() : caret + (EditingPairAt(text_, caret) ? 2 : 1);
    SetCaretSelectPositionInternal(position);
    if (!shift) SetCaretPositionInternal(position);
}

void NativeInputField::MoveUp(bool shift, bool goToFirstChar) {
    // Unlike MoveLeft, this does not return after the collapse: the line move below starts from
    // the lower end. MoveDown does the same from the upper end.
    if (hasSelection() && !shift) {
        const int low = std::min(caretPositionInternal(), caretSelectPositionInternal());
        SetCaretPositionInternal(low);
        SetCaretSelectPositionInternal(low);
    }
    const int position = multiLine() ? LineUpCharacterPosition(caretSelectPositionInternal(), goToFirstChar) : 0;
    SetCaretSelectPositionInternal(position);
    if (!shift) SetCaretPositionInternal(position);
}

void NativeInputField::MoveDown(bool shift, bool goToLastChar) {
    if (hasSelection() && !shift) {
        const int high = std::max(caretPositionInternal(), caretSelectPositionInternal());
        SetCaretPositionInternal(high);
        SetCaretSelectPositionInternal(high);
    }
    const int position = multiLine() ? LineDownCharacterPosition(caretSelectPositionInternal(), goToLastChar)
                                     : static_cast<int>(text_.size());
    SetCaretSelectPositionInternal(position);
    if (!shift) SetCaretPositionInternal(position);
}

int NativeInputField::LineUpCharacterPosition(int originalPos, bool goToFirstChar) const {
    // This layout covers the whole shown string, not just the visible range, so its indices are
    // text positions and no drawStart_ is added. It is only as current as the last UpdateLabel.
    const TextGeometry& generator = inputTextCache_;
    if (originalPos < 0 || originalPos >= generator.characterCount() || generator.lines.empty()) return 0;
    const float originX = EditingCharX(generator, originalPos);
    const int originLine = EditingLineOf(originalPos, generator);
    if (originLine <= 0) return goToFirstChar ? 0 : originalPos;
    // The last index of the line above. With lines starting at 0 and 6 the scan covers 0 to 4 and
    // takes the first character at or right of the old x; when the upper line is shorter, the
    // caret lands on 5.
    const int end = generator.lines[static_cast<std::size_t>(originLine)].startCharIdx - 1;
    for (int i = generator.lines[static_cast<std::size_t>(originLine) - 1].startCharIdx; i < end; ++i)
        if (i < generator.characterCount() && EditingCharX(generator, i) >= originX) return i;
    return end;
}

int NativeInputField::LineDownCharacterPosition(int originalPos, bool goToLastChar) const {
    const TextGeometry& generator = inputTextCache_;
    const int length = static_cast<int>(text_.size());
    // A caret behind the last visible character has nothing below it and goes straight to the end
    // of the text. This also keeps the x lookup inside the layout.
    if (originalPos < 0 || originalPos >= generator.characterCountVisible || generator.lines.empty()) return length;
    const float originX = EditingCharX(generator, originalPos);
    const int originLine = EditingLineOf(originalPos, generator);
    if (originLine + 1 < generator.lineCount()) {
        const int end = EditingLineEnd(generator, originLine + 1);
        for (int i = generator.lines[static_cast<std::size_t>(originLine) + 1].startCharIdx; i < end; ++i)
            if (i < generator.characterCount() && EditingCharX(generator, i) >= originX) return i;
        return end;
    }
    return goToLastChar ? length : originalPos;
}

// --- Pointer and drag selection -----------------------------------------------------------------

bool NativeInputField::MayDrag(const Engine::PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button() == Engine::PointerEventData::InputButton::Left &&
           textComponent();
}

Engine::Vector2 NativeInputField::PointerToLabel(Engine::Vector2 screenPosition, const Engine::Camera* camera) const {
    Engine::Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(labelRect(), screenPosition, camera, local);
    return local;
}

void NativeInputField::OnPointerDown(Engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    eventData.Use();
    Engine::EventSystem* system = Engine::EventSystem::current();
    // Read before the selection call below, which would make it true in every case. The keyboard
    // branch needs to tell a press on an already selected field from one that has just selected
    // it.
    const bool wasSelected = system && system->currentSelectedGameObject() == gameObject();
    if (system && !wasSelected) system->SetSelectedGameObject(gameObject(), &eventData);
    const bool hadFocus = allowInput_;
    Engine::Selectable::OnPointerDown(eventData);

    if (!InPlaceEditing() && !(keyboard_ && keyboard_->active())) {
        // Opens the keyboard again on a field that stayed selected; a new selection has done so.
        if (wasSelected) OnSelect(eventData);
        return;
    }
    // Only a press on a field that was already editing places the caret. The press that starts the
    // editing leaves the position alone.
    if (hadFocus) {
        const Engine::Vector2 local = PointerToLabel(eventData.position(), eventData.pressEventCamera());
        // The label holds just the visible part of the text, so an index in its layout becomes a
        // text position by adding drawStart_: index 4 in a label starting at unit 10 is position
        // 14.
        const int position = GetCharacterIndexFromPosition(local) + drawStart_;
        SetCaretSelectPositionInternal(position);
        SetCaretPositionInternal(position);
    }
    UpdateLabel();
    UpdateKeyboardCaret();
    eventData.Use();
}

void NativeInputField::UpdateKeyboardCaret() {
    if (!hideMobileInput_ || !keyboard_ || !keyboard_->canSetSelection() ||
        Engine::SystemInfo::platform() != Engine::RuntimePlatform::IPhonePlayer)
        return;
    const int anchor = caretPositionInternal();
    const int focus = caretSelectPositionInternal();
    // The range has a start and a length but no direction: an anchor of 7 and a focus of 3 are
    // sent as start 3, length 4.
    keyboard_->SetSelection(Engine::RangeInt(std::min(anchor, focus), std::abs(anchor - focus)));
}

void NativeInputField::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    eventData.Use();
    updateDrag_ = true;
}

void NativeInputField::OnDrag(Engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    eventData.Use();
    // Kept for MouseDragOutsideRect, which runs between drag events and must go on scrolling while
    // the pointer rests outside the label.
    dragPosition_ = eventData.position();
    dragCamera_ = eventData.pressEventCamera();
    const Engine::Vector2 local = PointerToLabel(dragPosition_, dragCamera_.Get());
    SetCaretSelectPositionInternal(GetCharacterIndexFromPosition(local) + drawStart_);
    Engine::RectTransform* rect = labelRect();
    dragPositionOutOfBounds_ = rect && !rect->rect().Contains(local);
    if (dragPositionOutOfBounds_ && !dragRoutineRunning_) {
        // Set before the routine is started, because the routine clears it on its way out; set
        // afterwards, it could stay true for a routine that had already ended. While it is true,
        // further drag events only update the stored pointer.
        dragRoutineRunning_ = true;
        dragRoutineSource_ = std::make_unique<Engine::CancellationTokenSource>(
            Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
        MouseDragOutsideRect(dragRoutineSource_->Token()).Forget();
    }
    UpdateKeyboardCaret();
    eventData.Use();
}

void NativeInputField::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    eventData.Use();
    // The routine is not cancelled here. It sees the flag when its current wait is over and then
    // leaves the loop.
    updateDrag_ = false;
}

Engine::Task<void> NativeInputField::MouseDragOutsideRect(Engine::CancellationToken token) {
    // Clears the running flag from a destructor, so the normal end, the break and an unwinding
    // wait all allow a later drag to start the routine again.
    struct Forget {
        bool& running;
        ~Forget() { running = false; }
    } forget{dragRoutineRunning_};
    while (updateDrag_ && dragPositionOutOfBounds_ && gameObject()) {
        Engine::RectTransform* rect = labelRect();
        if (!rect) break;
        // Computed anew in each pass from the latest stored pointer, since the drag may have moved
        // during the wait.
        const Engine::Vector2 local = PointerToLabel(dragPosition_, dragCamera_.Get());
        const Engine::Rect bounds = rect->rect();
        // A multi-line field scrolls by lines and a single-line one by units. Shift is passed as
        // true so that the anchor stays and the selection grows towards the pointer.
        if (multiLine()) {
            if (local.y > bounds.yMax())
                MoveUp(true, true);
            else if (local.y < bounds.yMin())
                MoveDown(true, true);
        } else {
            if (local.x < bounds.xMin())
                MoveLeft(true, false);
            else if (local.x > bounds.xMax())
                MoveRight(true, false);
        }
        // Moves the visible range after the caret, which is what makes the text scroll. The wait
        // that follows limits the pace to about 20 units or 10 lines a second.
        UpdateLabel();
        waitForSecondsRealtime_.Arm(multiLine() ? kVScrollSpeed : kHScrollSpeed);
        co_await Engine::Tasks::WaitUntil([this] { return waitForSecondsRealtime_.Reached(); }, token);
    }
}

void NativeInputField::StopDragRoutine() {
    updateDrag_ = false;
    if (dragRoutineSource_) {
        // The source is moved out first, so the member is already null while Cancel runs and a
        // repeated call finds nothing to cancel.
        const auto source = std::move(dragRoutineSource_);
        source->Cancel();
    }
}

// --- Positions in the label ---------------------------------------------------------------------

TextGeometry NativeInputField::LabelGeometry() const {
    NativeText* label = textComponent();
    Engine::RectTransform* rect = labelRect();
    if (!label || !rect) return {};
    Engine::TextGenerationSettings settings = label->GetGenerationSettings(rect->rect().size());
    // Markup is switched off so that tags typed by the user are laid out as ordinary characters
    // and the indices keep matching the units of the label's text.
    settings.richText = false;
    return label->measurer().Generate(label->text(), settings);
}

int NativeInputField::GetCharacterIndexFromPosition(Engine::Vector2 pos) const {
    NativeText* label = textComponent();
    if (!label) return 0;
    const TextGeometry generator = LabelGeometry();
    if (generator.lines.empty()) return 0;
    const float pixelsPerUnit = label->pixelsPerUnit();

    int line = 0;
    if (multiLine()) {
        const float y = pos.y * pixelsPerUnit;
        line = generator.lineCount();
        float lastBottom = generator.lines.front().topY;
        for (int i = 0; i < generator.lineCount(); ++i) {
            const Engine::TextLineInfo& info = generator.lines[static_cast<std::size_t>(i)];
            const float top = info.topY;
            const float bottom = top - info.height;
            if (y > top) {
                // In the gap above this line: its upper half belongs to the line before.
                const float gap = lastBottom - top;
                // With the line above ending at -20 and this one starting at -24, the middle is
                // -22: a y of -21 belongs to the line above, -23 to this one. For the first line
                // the gap is 0, so a point above it gives -1, which becomes index 0 below.
                line = y > top + 0.5f * gap ? i - 1 : i;
                break;
            }
            if (y > bottom) {
                line = i;
                break;
            }
            lastBottom = bottom;
        }
    }
    if (line < 0) return 0;
    if (line >= generator.lineCount()) return generator.characterCountVisible;

    const int start = generator.lines[static_cast<std::size_t>(line)].startCharIdx;
    const int end = EditingLineEnd(generator, line);
    const float x = pos.x * pixelsPerUnit;
    for (int i = start; i < end; ++i) {
        if (i >= generator.characterCountVisible || i >= generator.characterCount()) break;
        const Engine::TextCharInfo& info = generator.characters[static_cast<std::size_t>(i)];
        const float toStart = x - info.x;
        const float toEnd = info.x + info.charWidth - x;
        // Picks the nearer edge of the character. For one at x 10 with a width of 8, a point at 13
        // gives its own index, while a point at 15 passes on to the next. A point right of every
        // character gives the line's end.
        if (toStart < toEnd) return i;
    }
    return end;
}

void NativeInputField::SetDrawRangeToContainCaretPosition(int caretPos) {
    const TextGeometry& generator = inputTextCache_;
    if (generator.lines.empty()) return;
    NativeText* label = textComponent();
    Engine::RectTransform* rect = labelRect();
    if (!label || !rect) return;
    const Engine::Vector2 extents = rect->rect().size() * label->pixelsPerUnit();

    if (!multiLine()) {
        // The text may have become shorter since the last call, so the old end is first brought
        // back into the layout.
        drawEnd_ = std::min(drawEnd_, generator.characterCountVisible);
        float width = 0;
        // The caret has left the range on the right, or stands at its end with text hidden on the
        // left. The range is rebuilt backwards from the caret: with units 10 wide, a width of 50
        // and the caret at 8, the walk stops at 2 and the range becomes 3 to 8. In the second case
        // this brings hidden text back after deletions at the end.
        if (caretPos > drawEnd_ || (caretPos == drawEnd_ && drawStart_ > 0)) {
            drawEnd_ = caretPos;
            for (drawStart_ = drawEnd_ - 1; drawStart_ >= 0; --drawStart_) {
                const float charWidth = EditingCharWidth(generator, drawStart_);
                if (width + charWidth > extents.x) break;
                width += charWidth;
            }
            // The loop stops on the first unit that does not fit, or on -1 when all of them do.
            // One step forward gives the first visible unit, or 0.
            ++drawStart_;
        } else {
            // The start moves only when the caret is left of it, and the end is then filled again
            // from the start. In the example of 3 to 8, a caret at 1 gives 1 to 6.
            if (caretPos < drawStart_) drawStart_ = caretPos;
            drawEnd_ = drawStart_;
        }
        // Extends the range to the right with the width left over. The width carries over from the
        // walk above, so both directions together stay within the label.
        for (; drawEnd_ < generator.characterCountVisible; ++drawEnd_) {
            width += EditingCharWidth(generator, drawEnd_);
            if (width > extents.x) break;
        }
        // The range never splits a surrogate pair: a cut-off half is left out.
        if (EditingPairAt(text_, drawStart_ - 1)) ++drawStart_;
        if (EditingPairAt(text_, drawEnd_ - 1)) --drawEnd_;
        // The two corrections can cross in a label too narrow for a unit: start and end both at 4
        // inside a pair at 3 become 5 and 3. Limiting the start gives an empty range at 3 instead
        // of a negative length.
        drawStart_ = std::min(drawStart_, std::max(drawEnd_, 0));
        return;
    }

    const auto& lines = generator.lines;
    auto growUpward = [&](int startLine, float bottom) {
        while (startLine > 0) {
            const float top = lines[static_cast<std::size_t>(startLine) - 1].topY;
            if (top - bottom > extents.y) break;
            --startLine;
        }
        return startLine;
    };
    const int caretLine = EditingLineOf(caretPos, generator);
    // The caret is below the range: its line becomes the last visible one, and as many lines as
    // fit are shown above it.
    if (caretPos > drawEnd_) {
        drawEnd_ = EditingLineEnd(generator, caretLine);
        drawStart_ = EditingLineStart(generator, growUpward(caretLine, EditingLineBottom(generator, caretLine)));
        return;
    }
    if (caretPos < drawStart_) drawStart_ = EditingLineStart(generator, caretLine);
    int startLine = EditingLineOf(drawStart_, generator);
    int endLine = startLine;
    const float top = lines[static_cast<std::size_t>(startLine)].topY;
    while (endLine < generator.lineCount() - 1) {
        if (top - EditingLineBottom(generator, endLine + 1) > extents.y) break;
        ++endLine;
    }
    drawEnd_ = EditingLineEnd(generator, endLine);
    // When the lines below run out before the height is filled, the range grows upward instead, so
    // the label stays full at the end of the text.
    startLine = growUpward(startLine, EditingLineBottom(generator, endLine));
    drawStart_ = EditingLineStart(generator, startLine);
}

// --- Layout sizes and screen points -------------------------------------------------------------

float NativeInputField::preferredWidth() const {
    NativeText* label = textComponent();
    if (!label) return 0;
    Engine::TextGenerationSettings settings = label->GetGenerationSettings(Engine::Vector2::zero());
    settings.richText = false;
    // The measurer works in pixels, and dividing by the pixels per unit returns layout units. The
    // zero extents above leave the label's current width out of the measure.
    return label->measurer().GetPreferredWidth(textUtf8_, settings) / label->pixelsPerUnit();
}

float NativeInputField::preferredHeight() const {
    NativeText* label = textComponent();
    Engine::RectTransform* rect = labelRect();
    if (!label || !rect) return 0;
    // The height depends on where lines wrap, so the label's current width is passed on. The zero
    // height leaves its present height out of the result.
    Engine::TextGenerationSettings settings = label->GetGenerationSettings({rect->rect().width(), 0});
    settings.richText = false;
    return label->measurer().GetPreferredHeight(textUtf8_, settings) / label->pixelsPerUnit();
}

Engine::Vector2 NativeInputField::ScreenToLocal(Engine::Vector2 point) const {
    NativeText* label = textComponent();
    Engine::Canvas* canvas = label ? label->canvas() : nullptr;
    // Without a label or canvas there is no space to convert into, and the point comes back
    // unchanged.
    if (!canvas) return point;
    Engine::Transform* labelTransform = label->transform();
    Engine::Vector3 position = Engine::Vector3::zero();
    if (canvas->renderMode() == Engine::RenderMode::ScreenSpaceOverlay) {
        position = labelTransform->InverseTransformPoint({point.x, point.y, 0});
    } else if (Engine::Camera* camera = canvas->worldCamera()) {
        // Builds a ray from the near plane through the screen point. An orthographic camera's rays
        // all run along its forward axis, while a perspective camera's spread out from its
        // position.
        const Engine::Vector3 origin = camera->ScreenToWorldPoint({point.x, point.y, camera->nearClipPlane()});
        const Engine::Vector3 direction = camera->orthographic()
                                              ? camera->transform()->forward()
                                              : (origin - camera->transform()->position()).normalized();
        const Engine::Vector3 normal = labelTransform->forward();
        const float facing = Engine::Vector3::Dot(direction, normal);
        // A ray along the plane meets it at its own origin.
        float distance = 0;
        // Distance along the ray to the label's plane. A plane 10 in front of the origin and faced
        // head-on gives 10 / 1 = 10. The threshold avoids dividing by almost zero when the ray
        // runs along the plane.
        if (std::fabs(facing) > 1e-6f)
            distance = Engine::Vector3::Dot(labelTransform->position() - origin, normal) / facing;
        position = labelTransform->InverseTransformPoint(origin + direction * distance);
    }
    return {position.x, position.y};
}

}  // namespace Brivel::UI
