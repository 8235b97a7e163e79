/*
 * Checks in-place editing with hardware keys: caret moves, deletion, typing, the clipboard, limits
 * and the events reported. Some tests hand a key straight to KeyPressed and read the resulting
 * text, selection and returned state. Others queue events and run a frame, which also covers how
 * the field reads the queue and how an edit ends. Positions are UTF-16 units, with an anchor that
 * stays and a focus that moves, and the anchor may be the larger of the two. Focusing selects all
 * the text, so a test that needs another selection sets it after the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFieldFixture.h"
#include "engine/core/Utf16.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/InputEvents.h"

namespace NativeInputFieldKeysTests {
namespace {

using namespace InputFieldTest;
using Engine::EventModifiers;
using Engine::KeyCode;
using Engine::ToUtf8;
using EditState = Field::EditState;
using LineType = Field::LineType;

constexpr auto None = EventModifiers::None;
constexpr auto Ctrl = EventModifiers::Control;
constexpr auto Shift = EventModifiers::Shift;
constexpr auto Alt = EventModifiers::Alt;
// Two UTF-16 units, 0xD83D and 0xDE00. The key table types each of them alone to show that half a
// pair is refused.
const std::u16string Emoji = u"\U0001F600";

class NativeInputFieldKeysTest : public FieldFixture {
protected:
    // Without an on-screen keyboard the field edits in place and takes keys itself. The one test
    // about the on-screen keyboard switches the mode back before it focuses a field.
    NativeInputFieldKeysTest() { HardwareKeys(); }

    TestField* FocusedField(LineType lineType = LineType::SingleLine) {
        TestField* field = MakeField(lineType, {400, 100});
        Focus(*field);
        return field;
    }

    // The text goes in first because positions are clamped to the text present. It is set without
    // notifying, so the preparation leaves no events in the log.
    static void Place(TestField& field, const std::u16string& text, int anchor, int focus) {
        field.SetTextWithoutNotify(ToUtf8(text));
        field.SetSelectionAnchorPosition(anchor);
        field.SetSelectionFocusPosition(focus);
    }
};

TEST_F(NativeInputFieldKeysTest, TheKeyTable) {
    struct Case {
        const char* what;
        std::u16string text;
        int anchor;
        int focus;
        // Holds the key, its modifiers and its character. Return carries a line feed, while the
        // plain A key carries no character and so types nothing.
        Engine::Event key;
        std::u16string expectedText;
        int expectedAnchor;
        int expectedFocus;
        // Most rows keep the edit going in a single-line field, so only the others name a result
        // and a line type.
        EditState result = EditState::Continue;
        LineType lineType = LineType::SingleLine;
    };
    // Word moves go to word starts: from 13 in "one two three" back to 8, the start of "three".
    // Right from 0 in "a,b" reaches 2, as the comma belongs to no new word, and from the last word
    // it reaches the end. A plain arrow on a selection goes to the selection's edge on that side
    // and no further: 3,1 becomes 1,1. Escape leaves "abc" alone here; it only returns Finish, and
    // the old text comes back when the edit ends.
    const Case cases[] = {
        {"backspace", u"abc", 3, 3, Key(KeyCode::Backspace), u"ab", 2, 2},
        {"backspace a selection", u"abcd", 1, 3, Key(KeyCode::Backspace), u"ad", 1, 1},
        {"backspace at the start", u"abc", 0, 0, Key(KeyCode::Backspace), u"abc", 0, 0},
        {"backspace takes a pair whole", u"a" + Emoji, 3, 3, Key(KeyCode::Backspace), u"a", 1, 1},
        {"delete", u"abc", 0, 0, Key(KeyCode::Delete), u"bc", 0, 0},
        {"delete at the end", u"abc", 3, 3, Key(KeyCode::Delete), u"abc", 3, 3},
        {"delete takes a pair whole", Emoji + u"b", 0, 0, Key(KeyCode::Delete), u"b", 0, 0},
        {"delete a selection", u"abcd", 3, 1, Key(KeyCode::Delete), u"ad", 1, 1},
        {"home", u"abc", 2, 2, Key(KeyCode::Home), u"abc", 0, 0},
        {"home with shift selects", u"abc", 2, 2, Key(KeyCode::Home, Shift), u"abc", 2, 0},
        {"end with shift selects", u"abc", 1, 1, Key(KeyCode::End, Shift), u"abc", 1, 3},
        {"ctrl A selects all", u"abc", 1, 1, Key(KeyCode::A, Ctrl), u"abc", 3, 0},
        {"ctrl shift A is no command", u"abc", 1, 1, Key(KeyCode::A, Ctrl | Shift), u"abc", 1, 1},
        {"ctrl alt A is no command", u"abc", 1, 1, Key(KeyCode::A, Ctrl | Alt), u"abc", 1, 1},
        {"left", u"abc", 2, 2, Key(KeyCode::LeftArrow), u"abc", 1, 1},
        {"left at the start", u"abc", 0, 0, Key(KeyCode::LeftArrow), u"abc", 0, 0},
        {"left collapses a selection", u"abc", 3, 1, Key(KeyCode::LeftArrow), u"abc", 1, 1},
        {"shift left extends", u"abc", 2, 2, Key(KeyCode::LeftArrow, Shift), u"abc", 2, 1},
        {"left steps over a pair", u"a" + Emoji + u"b", 3, 3, Key(KeyCode::LeftArrow), u"a" + Emoji + u"b", 1, 1},
        {"right steps over a pair", u"a" + Emoji + u"b", 1, 1, Key(KeyCode::RightArrow), u"a" + Emoji + u"b", 3, 3},
        {"right collapses a selection", u"abc", 1, 3, Key(KeyCode::RightArrow), u"abc", 3, 3},
        {"ctrl left goes to the word start", u"one two three", 13, 13, Key(KeyCode::LeftArrow, Ctrl), u"one two three",
         8, 8},
        {"ctrl left from inside a word", u"one two", 6, 6, Key(KeyCode::LeftArrow, Ctrl), u"one two", 4, 4},
        {"ctrl right goes to the next word", u"one two", 0, 0, Key(KeyCode::RightArrow, Ctrl), u"one two", 4, 4},
        {"ctrl right at the last word", u"one two", 5, 5, Key(KeyCode::RightArrow, Ctrl), u"one two", 7, 7},
        {"ctrl shift right extends by a word", u"a,b", 0, 0, Key(KeyCode::RightArrow, Ctrl | Shift), u"a,b", 0, 2},
        {"up in a single line", u"abc", 2, 2, Key(KeyCode::UpArrow), u"abc", 0, 0},
        {"down in a single line", u"abc", 1, 1, Key(KeyCode::DownArrow), u"abc", 3, 3},
        {"return submits", u"abc", 3, 3, Key(KeyCode::Return, None, u'\n'), u"abc", 3, 3, EditState::Finish},
        {"keypad enter submits a submit field", u"abc", 3, 3, Key(KeyCode::KeypadEnter, None, u'\n'), u"abc", 3, 3,
         EditState::Finish, LineType::MultiLineSubmit},
        {"return breaks a newline field's line", u"ab", 1, 1, Key(KeyCode::Return, None, u'\n'), u"a\nb", 2, 2,
         EditState::Continue, LineType::MultiLineNewline},
        {"escape ends", u"abc", 3, 3, Key(KeyCode::Escape), u"abc", 3, 3, EditState::Finish},
        {"a typed unit replaces the selection", u"abc", 0, 2, Typed(u'x'), u"xc", 1, 1},
        {"a tab is ignored in a single line", u"ab", 1, 1, Typed(u'\t'), u"ab", 1, 1},
        {"a line feed too", u"ab", 1, 1, Typed(u'\n'), u"ab", 1, 1},
        {"a tab goes into several lines", u"ab", 1, 1, Typed(u'\t'), u"a\tb", 2, 2, EditState::Continue,
         LineType::MultiLineSubmit},
        {"a carriage return is a line feed there", u"ab", 1, 1, Typed(u'\r'), u"a\nb", 2, 2, EditState::Continue,
         LineType::MultiLineNewline},
        {"so is ETX", u"ab", 1, 1, Typed(3), u"a\nb", 2, 2, EditState::Continue, LineType::MultiLineNewline},
        {"DEL is no character", u"ab", 1, 1, Typed(127), u"ab", 1, 1},
        {"a key without a character types nothing", u"ab", 1, 1, Key(KeyCode::A), u"ab", 1, 1},
        {"half a pair on its own is refused", u"ab", 1, 1, Typed(0xD83D), u"ab", 1, 1},
        {"the other half too", u"ab", 1, 1, Typed(0xDE00), u"ab", 1, 1},
    };
    for (const Case& c : cases) {
        // A new field for each row, so no text, selection or line type carries over from the row
        // before.
        TestField* field = FocusedField(c.lineType);
        Place(*field, c.text, c.anchor, c.focus);
        EXPECT_EQ(field->KeyPressed(c.key), c.result) << c.what;
        EXPECT_EQ(field->text16(), c.expectedText) << c.what;
        EXPECT_EQ(field->selectionAnchorPosition(), c.expectedAnchor) << c.what;
        EXPECT_EQ(field->selectionFocusPosition(), c.expectedFocus) << c.what;
    }
}

TEST_F(NativeInputFieldKeysTest, CopyCutAndPasteThroughTheClipboard) {
    TestField* field = FocusedField();
    Place(*field, u"hello world", 0, 5);
    field->KeyPressed(Key(KeyCode::C, Ctrl));
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "hello");
    field->KeyPressed(Key(KeyCode::C, Ctrl | Shift));  // not ctrl only: nothing is copied
    Place(*field, u"hello world", 6, 11);
    // Units 6 to 11 are "world", so the copied "hello" takes its place.
    field->KeyPressed(Key(KeyCode::Insert, Shift));  // shift-insert pastes over the selection
    EXPECT_EQ(field->text(), "hello hello");
    // Drops the events of the paste, so that the next take holds those of the cut alone.
    log.Take();

    // The anchor lies behind the focus here; the cut must take units 0 to 5 all the same.
    Place(*field, u"hello hello", 5, 0);
    field->KeyPressed(Key(KeyCode::X, Ctrl));
    EXPECT_EQ(field->text(), " hello");
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "hello");
    // Removing five of eleven units leaves six, reported as one change. The second space after
    // "value" is the text's own first unit.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 6 0 0", "value  hello"}));
    Place(*field, u" hello", 0, 0);
    // Split so that the hex escape doesn't take in the "b", which is a hex digit too.
    Engine::GUIUtility::SetSystemCopyBuffer(
        "a\x01"
        "b\tc");  // control characters but tabs stay out
    field->KeyPressed(Key(KeyCode::V, Ctrl));
    EXPECT_EQ(field->text(), "abc hello");  // a single line drops the tab as it types
    Place(*field, u"abc", 0, 3);
    field->KeyPressed(Key(KeyCode::Insert, Ctrl));
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "abc");
}

TEST_F(NativeInputFieldKeysTest, APasswordNeverReachesTheClipboard) {
    TestField* field = MakeField();
    field->SetContentType(Field::ContentType::Password);
    Focus(*field);
    Place(*field, u"secret", 0, 6);
    // A known content to start from: the copy doesn't leave the clipboard as it was but replaces
    // "before" with an empty string. The cut does the same and still removes the text from the
    // field.
    Engine::GUIUtility::SetSystemCopyBuffer("before");
    field->KeyPressed(Key(KeyCode::C, Ctrl));
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "");
    Engine::GUIUtility::SetSystemCopyBuffer("before");
    field->KeyPressed(Key(KeyCode::X, Ctrl));
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), "");
    EXPECT_EQ(field->text(), "");
}

TEST_F(NativeInputFieldKeysTest, TheLimitRefusesTypingButASelectionMakesRoom) {
    TestField* field = FocusedField();
    field->SetCharacterLimit(5);
    Place(*field, u"abcde", 5, 5);
    field->KeyPressed(Typed(u'f'));
    EXPECT_EQ(field->text(), "abcde");
    // Replacing "bc" by "x" shortens the text to four units and puts the caret at 2. So "y" still
    // fits behind the "x", and "z" would be the sixth unit and is refused.
    Place(*field, u"abcde", 1, 3);
    field->KeyPressed(Typed(u'x'));
    EXPECT_EQ(field->text(), "axde");
    field->KeyPressed(Typed(u'y'));
    EXPECT_EQ(field->text(), "axyde");
    field->KeyPressed(Typed(u'z'));
    EXPECT_EQ(field->text(), "axyde");
}

TEST_F(NativeInputFieldKeysTest, TypingStopsAtTheLongestText) {
    TestField* field = FocusedField();
    // One unit short of the maximum, with no character limit set: "b" fills the last place and "c"
    // is refused. The caret stands at the start, so the check can't depend on typing at the end.
    Place(*field, std::u16string(Field::k_MaxTextLength - 1, u'a'), 0, 0);
    field->KeyPressed(Typed(u'b'));
    EXPECT_EQ(static_cast<int>(field->text16().size()), Field::k_MaxTextLength);
    field->KeyPressed(Typed(u'c'));
    EXPECT_EQ(static_cast<int>(field->text16().size()), Field::k_MaxTextLength);
}

TEST_F(NativeInputFieldKeysTest, TypingKeepsTheLineLimit) {
    TestField* field = FocusedField(LineType::MultiLineNewline);
    // The first Return makes the second line. Another one would make a third, so it is refused and
    // the text keeps its two lines.
    field->SetLineLimit(2);
    Place(*field, u"a", 1, 1);
    field->KeyPressed(Key(KeyCode::Return, None, u'\n'));
    field->KeyPressed(Typed(u'b'));
    field->KeyPressed(Key(KeyCode::Return, None, u'\n'));
    EXPECT_EQ(field->text(), "a\nb");
}

TEST_F(NativeInputFieldKeysTest, AReadOnlyFieldMovesButDoesNotChange) {
    TestField* field = FocusedField();
    Place(*field, u"abc", 3, 3);
    // Set while the edit is running: the field keeps its focus and still moves the caret, but
    // deleting, typing and pasting have no effect.
    field->SetReadOnly(true);
    for (const Engine::Event& e : {Key(KeyCode::Backspace), Key(KeyCode::Delete), Typed(u'x'), Key(KeyCode::V, Ctrl)})
        field->KeyPressed(e);
    field->KeyPressed(Key(KeyCode::Home));
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->selectionFocusPosition(), 0);
}

TEST_F(NativeInputFieldKeysTest, HardwareKeysChangeNothingWhileTheOnScreenKeyboardEdits) {
    // Undoes the constructor's mode before the focus, so the field opens a keyboard.
    PhoneKeyboard();
    TestField* field = MakeField();
    Focus(*field);
    ASSERT_TRUE(field->touchScreenKeyboard());
    Engine::GUIUtility::SetSystemCopyBuffer("pasted");
    Type(u"typed");
    Press(KeyCode::V, Ctrl);
    // Typed keys, a paste and a direct Append are three ways into the text; while the keyboard
    // holds the edit, all three leave it empty.
    field->Append(std::string("appended"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(NativeInputFieldKeysTest, TheFramesEventsEditTheFocusedFieldUntilTheEditEnds) {
    TestField* field = MakeField();
    field->SetText("old");
    Focus(*field);
    EXPECT_EQ(field->selectionAnchorPosition(), 3);  // editing starts with all selected
    EXPECT_EQ(field->selectionFocusPosition(), 0);
    // Return ends the edit; what was typed after it in the same frame is not this field's.
    for (char16_t c : std::u16string(u"new")) Engine::Event::QueueCharacter(c);
    // All five events wait in the queue for a single frame. The field must stop at Return, or the
    // "x" would still be added.
    Engine::Event::QueueKeyDown(KeyCode::Return, u'\n');
    Engine::Event::QueueCharacter(u'x');
    clock.Advance();
    EXPECT_EQ(field->text(), "new");
    EXPECT_FALSE(field->isFocused());
    // Each unit reports its own change. The first one replaces the selected "old", so the length
    // starts at 1 and not at 4. Return then submits before the edit ends.
    const std::vector<std::string> expected = {"changed 1 0 0", "value n",   "changed 2 0 0", "value ne",
                                               "changed 3 0 0", "value new", "submit new",    "end new"};
    EXPECT_EQ(log.Take(), expected);
    // An idle field reads no events.
    Type(u"y");
    EXPECT_EQ(field->text(), "new");
}

TEST_F(NativeInputFieldKeysTest, EscapeCancelsBackToTheTextBeforeEditing) {
    TestField* field = MakeField();
    field->SetText("before");
    Focus(*field);
    Type(u"after");
    // Typing replaced the whole selected text; its events are dropped so that the list below
    // starts at the escape.
    log.Take();
    Press(KeyCode::Escape);
    EXPECT_TRUE(field->wasCanceled());
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "before");
    // Going back to the old text counts as a change and is reported, but nothing is submitted.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 6 0 0", "value before", "end before"}));
}

TEST_F(NativeInputFieldKeysTest, TheSelectAllCommandSelectsEverything) {
    TestField* field = MakeField();
    Focus(*field);
    Type(u"abc");
    Engine::Event::QueueCommand(Engine::EventType::ValidateCommand, "SelectAll");
    clock.Advance();
    EXPECT_EQ(field->selectionAnchorPosition(), 3);
    EXPECT_EQ(field->selectionFocusPosition(), 0);
    // Collapses the selection to 3,3. If the next command were taken for a select-all, the focus
    // would jump to 0 and the last check would fail.
    Press(KeyCode::RightArrow);
    Engine::Event::QueueCommand(Engine::EventType::ExecuteCommand, "Copy");  // not the field's
    clock.Advance();
    EXPECT_EQ(field->selectionFocusPosition(), 3);
}

TEST_F(NativeInputFieldKeysTest, CaretPropertiesAreClampedAndIgnoredDuringAComposition) {
    TestField* field = MakeField();
    // Four units: "a" at 0, the pair at 1 and 2, "b" at 3. So 99 is clamped to 4, and 2, between
    // the halves, moves back to 1. The literal is split because "b" would otherwise extend the hex
    // escape.
    field->SetText(
        "a\xF0\x9F\x98\x80"
        "b");
    field->SetCaretPosition(99);
    EXPECT_EQ(field->selectionAnchorPosition(), 4);
    EXPECT_EQ(field->caretPosition(), 4);
    field->SetSelectionFocusPosition(2);  // inside the pair
    EXPECT_EQ(field->selectionFocusPosition(), 1);
    field->SetSelectionAnchorPosition(-3);
    EXPECT_EQ(field->selectionAnchorPosition(), 0);

    // The composed character is one unit long. The anchor 0 and the focus 1 therefore read as 1
    // and 2, which shows that the call with 3 changed neither.
    Engine::InputEvents::CompositionString("\xE3\x81\x8B");
    clock.Advance();
    field->SetCaretPosition(3);
    // Read with the composition's length added; left as they were.
    EXPECT_EQ(field->selectionAnchorPosition(), 1);
    EXPECT_EQ(field->selectionFocusPosition(), 2);
}

}  // namespace
}  // namespace NativeInputFieldKeysTests
