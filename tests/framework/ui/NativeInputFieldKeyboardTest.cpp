/*
 * Plays the on-screen keyboard of a phone against an input field and checks what passes between
 * them. A test focuses a field, changes the text, selection or status on the keyboard's side, and
 * then runs the clock; the field's text, focus and events are checked after that frame. Text the
 * field filters or cuts must also appear in the keyboard again, so several tests compare both
 * sides. The keyboard's switches are static and not tied to one field, so a test sets them before
 * the step that depends on them. Taking the log empties it, so each expected list covers what
 * happened since the last take.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFieldFixture.h"
#include "engine/core/Utf16.h"
#include "engine/input/InputEvents.h"

namespace {

using namespace InputFieldTest;
using Engine::TouchScreenKeyboard;
using LineType = Field::LineType;
using ContentType = Field::ContentType;
using Status = TouchScreenKeyboard::Status;
using Strings = std::vector<std::string>;

// One character in four UTF-8 bytes but two UTF-16 units. Limits and caret positions count units,
// so it adds 2 to them.
const std::string Emoji = "\xF0\x9F\x98\x80";

class NativeInputFieldKeyboardTest : public FieldFixture {
protected:
    // Focusing a field opens a keyboard only in this mode, so it is set before a test body makes
    // its first field. Tests that need the other mode call HardwareKeys() themselves.
    NativeInputFieldKeyboardTest() { PhoneKeyboard(); }

    // A focused field with its keyboard open.
    TestField* Editing(LineType lineType = LineType::SingleLine) {
        TestField* field = MakeField(lineType, {400, 100});
        Focus(*field);
        // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(field->touchScreenKeyboard());
        return field;
    }

    // The shared pointer lets a test keep the keyboard and query it after the edit has ended, when
    // the field no longer returns one.
    static std::shared_ptr<TouchScreenKeyboard> Keyboard(Field& field) { return field.touchScreenKeyboard(); }
};

TEST_F(NativeInputFieldKeyboardTest, TheKeyboardOpensWithTheFieldsSettings) {
    // The expected limit is the field's limit plus its buffer, 10 + 2 = 12, but a limit of 0 stays
    // 0 whatever the buffer: 0 with 5 gives 0 and not 5.
    struct Case {
        ContentType contentType;
        LineType lineType;
        int limit;
        int buffer;
        int expectedLimit;
        Engine::TouchScreenKeyboardType expectedType;
        bool autocorrection;
        bool multiline;
        bool secure;
    };
    const Case cases[] = {
        {ContentType::Standard, LineType::SingleLine, 10, 2, 12, Engine::TouchScreenKeyboardType::Default, false, false,
         false},
        {ContentType::Autocorrected, LineType::MultiLineNewline, 0, 5, 0, Engine::TouchScreenKeyboardType::Default,
         true, true, false},
        {ContentType::Pin, LineType::SingleLine, 4, 0, 4, Engine::TouchScreenKeyboardType::NumberPad, false, false,
         true},
        {ContentType::EmailAddress, LineType::SingleLine, 1, 0, 1, Engine::TouchScreenKeyboardType::EmailAddress, false,
         false, false},
    };
    for (const Case& c : cases) {
        TestField* field = MakeField(c.lineType);
        field->SetContentType(c.contentType);
        field->SetCharacterLimit(c.limit);
        field->SetCharacterLimitBuffer(c.buffer);
        field->SetText("abc");
        Focus(*field);
        const auto keyboard = Keyboard(*field);
        ASSERT_TRUE(keyboard) << Engine::Enums::ToString(c.contentType);
        EXPECT_EQ(keyboard->characterLimit(), c.expectedLimit);
        EXPECT_EQ(keyboard->type(), c.expectedType);
        EXPECT_EQ(keyboard->autocorrection(), c.autocorrection);
        EXPECT_EQ(keyboard->multiline(), c.multiline);
        EXPECT_EQ(keyboard->secure(), c.secure);
        EXPECT_FALSE(keyboard->alert());
        EXPECT_EQ(keyboard->textPlaceholder(), "");
        // The caret goes to the end, and nothing is selected as on a desktop.
        EXPECT_EQ(field->selectionAnchorPosition(), field->selectionFocusPosition());
        // Compared with the field's own length and not with 3, since one case has a limit of 1.
        EXPECT_EQ(field->selectionFocusPosition(), static_cast<int>(field->text16().size()));
        // Ends this edit before the next case opens a keyboard with other settings.
        field->DeactivateInputField();
    }
}

TEST_F(NativeInputFieldKeyboardTest, KeyboardTextIsLimitedAndReported) {
    TestField* field = MakeField();
    field->SetCharacterLimit(10);
    field->SetCharacterLimitBuffer(2);
    field->SetCharacterMin(3);
    Focus(*field);
    // The keyboard takes only what the limit lets it hold.
    Keyboard(*field)->SetText("abcdefghijklmno");
    // The keyboard holds 10 + 2 = 12 of the 15 letters, and the field takes all 12 although its
    // limit is 10. The event carries the length, the minimum and the limit: 12 3 10.
    clock.Advance();
    EXPECT_EQ(field->text(), "abcdefghijkl");
    EXPECT_EQ(log.Take(), (Strings{"changed 12 3 10", "value abcdefghijkl"}));
    EXPECT_TRUE(field->isFocused());
}

TEST_F(NativeInputFieldKeyboardTest, ACutIsWrittenBackWithTheKeyboardCaretOnAnElementStart) {
    TestField* field = MakeField();
    field->SetCharacterLimit(5);
    Focus(*field);
    // A new buffer takes the keyboard's own limit away, so only the field cuts.
    field->SetCharacterLimitBuffer(1);
    // Two calls are needed: setting 0 at once would be the value the field already has, which does
    // nothing. The field's limit is then 5 with no buffer.
    field->SetCharacterLimitBuffer(0);
    const auto keyboard = Keyboard(*field);
    ASSERT_EQ(keyboard->characterLimit(), 0);

    struct Case {
        std::string typed;
        int caret;
        std::string expected;
        int expectedCaret;
    };
    // In the first row the pair fills units 2 and 3, so the cut at 5 drops only "d", and caret 3
    // moves back to 2. In the second the pair fills units 4 and 5; a cut at 5 would split it, so
    // four units remain. The third row cuts eight units to five and pulls caret 7 back to 5.
    const Case cases[] = {
        {"ab" + Emoji + "cd", 3, "ab" + Emoji + "c", 2},  // inside the pair: to its start
        {"abcd" + Emoji + "e", 0, "abcd", 0},             // the straddling pair goes; 0 stays
        {"abcdef" + Emoji, 7, "abcde", 5},                // past the end: to the end
    };
    for (const Case& c : cases) {
        keyboard->SetText(c.typed);
        // Set after the text, as the position refers to the new text. The range is a start and a
        // length, so length 0 is a plain caret.
        keyboard->SetSelection({c.caret, 0});
        clock.Advance();
        EXPECT_EQ(field->text(), c.expected) << c.typed;
        EXPECT_EQ(keyboard->text(), c.expected) << c.typed;
        EXPECT_EQ(keyboard->selection(), Engine::RangeInt(c.expectedCaret, 0)) << c.typed;
        EXPECT_EQ(field->currentSelection(), Engine::RangeInt(c.expectedCaret, 0)) << c.typed;
    }
}

TEST_F(NativeInputFieldKeyboardTest, AKeyboardThatHidesItsSelectionIsLeftAlone) {
    // With selection support off, the cut text must still be written back; the test looks at the
    // text alone.
    Engine::TouchScreenKeyboard::SetSelectionSupport(false, false);
    TestField* field = MakeField();
    field->SetCharacterLimit(3);
    Focus(*field);
    field->SetCharacterLimitBuffer(1);
    field->SetCharacterLimitBuffer(0);
    Keyboard(*field)->SetText("abcdef");
    clock.Advance();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(Keyboard(*field)->text(), "abc");
}

TEST_F(NativeInputFieldKeyboardTest, LineBreaksFromTheKeyboard) {
    TestField* field = Editing(LineType::MultiLineNewline);
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. ETX and the carriage return both arrive as line feeds.
    Keyboard(*field)->SetText(
        "a\x03"
        "b\rc");
    clock.Advance();
    EXPECT_EQ(field->text(), "a\nb\nc");
    EXPECT_EQ(Keyboard(*field)->text(), "a\nb\nc");  // written back: it differed

    // A submit field submits what came before the line break and ends editing.
    TestField* submitting = MakeField(LineType::MultiLineSubmit);
    Focus(*submitting);
    const auto keyboard = Keyboard(*submitting);
    keyboard->SetText("hi\nthere");
    clock.Advance();
    EXPECT_EQ(submitting->text(), "hi");
    EXPECT_FALSE(submitting->isFocused());
    EXPECT_FALSE(keyboard->active());
    // Only the two units before the break count, hence length 2, and the change is reported before
    // the submit and the end.
    EXPECT_EQ(log.Take(), (Strings{"changed 2 0 0", "value hi", "submit hi", "end hi", "deselected"}));
}

TEST_F(NativeInputFieldKeyboardTest, TheKeyboardPathFiltersUnitByUnit) {
    TestField* field = MakeField();
    // This content type changes letters and doesn't just refuse them: the first letter of each
    // word becomes a capital, and the result goes back to the keyboard.
    field->SetContentType(ContentType::Name);
    Focus(*field);
    Keyboard(*field)->SetText("john smith");
    clock.Advance();
    EXPECT_EQ(field->text(), "John Smith");
    EXPECT_EQ(Keyboard(*field)->text(), "John Smith");
}

TEST_F(NativeInputFieldKeyboardTest, DoneSubmitsCancelRestoresLostFocusKeeps) {
    struct Case {
        void (*close)();
        Strings expected;
        std::string text;
    };
    // In all three cases the typed text is taken over first, so even Cancel reports "new" before
    // it reports the restored "old". Only Done submits. Both texts have three units, which is why
    // Cancel logs the same "changed" line twice.
    const Case cases[] = {
        {&TouchScreenKeyboard::Done, {"changed 3 0 0", "value new", "submit new", "end new", "deselected"}, "new"},
        {&TouchScreenKeyboard::Cancel,
         {"changed 3 0 0", "value new", "changed 3 0 0", "value old", "end old", "deselected"},
         "old"},
        {&TouchScreenKeyboard::LoseFocus, {"changed 3 0 0", "value new", "end new", "deselected"}, "new"},
    };
    for (const Case& c : cases) {
        TestField* field = MakeField();
        // Set without notifying, so that "old" adds no event of its own to the log.
        field->SetTextWithoutNotify("old");
        Focus(*field);
        const auto keyboard = Keyboard(*field);
        keyboard->SetText("new");
        // Closes before any frame has run, so the field meets the new text and the closed keyboard
        // in the same frame and must not lose the text.
        c.close();
        clock.Advance();
        EXPECT_EQ(log.Take(), c.expected);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_FALSE(field->isFocused());
        EXPECT_FALSE(field->touchScreenKeyboard());
        EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
    }
}

TEST_F(NativeInputFieldKeyboardTest, AReadOnlyFieldWritesItsTextBack) {
    TestField* field = MakeField();
    field->SetText("fixed");
    field->SetReadOnly(true);
    Focus(*field);
    Keyboard(*field)->SetText("edited");
    clock.Advance();
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_EQ(Keyboard(*field)->text(), "fixed");
    // The second edit arrives together with Done. It is dropped like the first, yet the field
    // still submits and ends, with no "changed" or "value" event for either edit.
    Keyboard(*field)->SetText("edited again");
    TouchScreenKeyboard::Done();
    clock.Advance();
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_EQ(log.Take(), (Strings{"submit fixed", "end fixed", "deselected"}));
}

TEST_F(NativeInputFieldKeyboardTest, ANewInPlaceFlagEndsTheEdit) {
    TestField* field = Editing();
    const auto keyboard = Keyboard(*field);
    // The field opened its keyboard under the old flag. When the flag changes, the edit ends
    // without a submit, and no "deselected" follows. The text is empty, so nothing comes after
    // "end ".
    TouchScreenKeyboard::SetInPlaceEditingAllowed(true);
    clock.Advance();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(keyboard->active());
    EXPECT_EQ(log.Take(), (Strings{"end "}));
}

TEST_F(NativeInputFieldKeyboardTest, AFocusedFieldWithoutItsKeyboardDeselectsItself) {
    // Overrides the constructor's mode so that the field gains focus without opening a keyboard,
    // the state this test starts from.
    HardwareKeys();
    TestField* field = MakeField();
    Focus(*field);
    ASSERT_FALSE(field->touchScreenKeyboard());
    PhoneKeyboard();  // now the platform would edit in the keyboard, which was never opened
    clock.Advance();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(NativeInputFieldKeyboardTest, LimitSettersReachTheOpenKeyboard) {
    TestField* field = MakeField();
    field->SetCharacterLimit(8);
    field->SetCharacterLimitBuffer(2);
    Focus(*field);
    const auto keyboard = Keyboard(*field);
    EXPECT_EQ(keyboard->characterLimit(), 10);
    // If equal values were not skipped, this call would reset the keyboard's limit to 0, and the
    // next would make it 8 without the buffer.
    field->SetCharacterLimitBuffer(2);  // the same value does nothing
    field->SetCharacterLimit(8);
    EXPECT_EQ(keyboard->characterLimit(), 10);
    // On an open keyboard the new limit goes over alone: 6, not 6 + 2. The buffer is added when
    // the keyboard opens.
    field->SetCharacterLimit(6);
    EXPECT_EQ(keyboard->characterLimit(), 6);
    // A negative limit reaches the keyboard as 0, the value it also gets for a field without a
    // limit.
    field->SetCharacterLimit(-1);
    EXPECT_EQ(keyboard->characterLimit(), 0);
    field->SetCharacterLimitBuffer(3);
    EXPECT_EQ(keyboard->characterLimit(), 0);
}

TEST_F(NativeInputFieldKeyboardTest, APlatformWithoutAKeyboardEditsInPlaceOnAPhoneBuild) {
    HardwareKeys();  // the desktop window: no on-screen keyboard, though the build is Android's
    TestField* field = MakeField();
    field->SetText("abc");
    Focus(*field);
    EXPECT_FALSE(field->touchScreenKeyboard());
    EXPECT_EQ(Engine::Input::imeCompositionMode(), Engine::IMECompositionMode::On);
    // In-place editing starts with everything selected, anchor at the end and focus at the start,
    // unlike the on-screen keyboard's plain caret.
    EXPECT_EQ(field->selectionAnchorPosition(), 3);
    EXPECT_EQ(field->selectionFocusPosition(), 0);
    field->DeactivateInputField();
    EXPECT_EQ(Engine::Input::imeCompositionMode(), Engine::IMECompositionMode::Auto);
}

TEST_F(NativeInputFieldKeyboardTest, AClickSelectsOnceAndOpensAClosedKeyboardAgain) {
    TestField* field = MakeField(LineType::SingleLine, {400, 100});
    const Engine::Vector2 centre{375, 667};
    Engine::InputEvents::MouseDown(0, centre);
    clock.Advance();
    Engine::InputEvents::MouseUp(0, centre);
    clock.AdvanceFrames(2);
    EXPECT_EQ(log.Take(), Strings{"selected"});
    ASSERT_TRUE(field->isFocused());
    const auto keyboard = Keyboard(*field);
    ASSERT_TRUE(keyboard);

    // The keyboard went away while the field stayed selected: a tap brings it back.
    field->DeactivateInputField();
    // Throws away the events of the deactivation, so the next take shows just what the second
    // click causes.
    log.Take();
    Engine::InputEvents::MouseDown(0, centre);
    clock.Advance();
    Engine::InputEvents::MouseUp(0, centre);
    clock.AdvanceFrames(2);
    EXPECT_EQ(log.Take(), Strings{"selected"});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(field->touchScreenKeyboard());
}

TEST_F(NativeInputFieldKeyboardTest, ListenersThatEndTheEditOrDestroyTheFieldStopTheRoundTrip) {
    TestField* field = Editing();
    // The listener runs while the field is still handling the keyboard's text, so the field must
    // cope with its own edit having ended when the call returns.
    field->onValueChanged().AddListener([field](const std::string&) { field->DeactivateInputField(); });
    Keyboard(*field)->SetText("abc");
    clock.Advance();
    EXPECT_FALSE(field->isFocused());

    TestField* doomed = Editing();
    doomed->onValueChanged().AddListener(
        [doomed](const std::string&) { Engine::Object::DestroyImmediate(doomed->gameObject()); });
    Keyboard(*doomed)->SetText("abc");
    // Done is pending in the same frame as the text. The listener destroys the field on the text
    // change, so nothing may touch the field for the status afterwards, and no current keyboard
    // may remain.
    TouchScreenKeyboard::Done();
    clock.AdvanceFrames(2);
    EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
}

}  // namespace
