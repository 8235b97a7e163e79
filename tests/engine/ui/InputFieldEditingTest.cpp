/*
 * Drives an InputField with queued key, text and command events and checks its text, caret,
 * selection, clipboard use and callbacks. The fixture switches on-screen keyboard support off, so
 * a focused field reads the events itself. Its helpers queue an event and then advance the clock,
 * because the field handles queued events during a frame. The last test does without the fixture
 * and shows the opposite case, where an open keyboard takes over and the field ignores key events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Event.h"
#include "engine/input/GUIUtility.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace InputFieldEditingTest {
namespace {

using namespace Engine;

// A focused field on a platform without an on-screen keyboard: it edits from the key events.
class EditingFixture : public ::testing::Test {
protected:
    EditingFixture() {
        // Support is a global switch and must be off before a field is activated, or the field
        // would open a keyboard instead of reading events. The destructor turns it back on for
        // later tests.
        TouchScreenKeyboard::SetSupported(false);
        GameObject* go = GameObject::CreateUI("Field");
        field = go->AddComponent<InputField>();
        label = GameObject::CreateUI("Text", go->transform())->AddComponent<Text>();
        field->SetTextComponent(label);
        field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    ~EditingFixture() override {
        // The listeners capture this fixture. Destroying the field in the destructor body, while
        // the two logs still exist, keeps a late callback from writing to a dead vector.
        Object::DestroyImmediate(field->gameObject());
        TouchScreenKeyboard::SetSupported(true);
    }

    // Sets the text without a callback, so the change log holds just the edits that follow.
    // Activation then leaves the caret at the end of the text.
    void Start(const std::string& text) {
        field->SetTextWithoutNotify(text);
        field->ActivateInputField();
    }
    // Sends the key together with the character it stands for, then runs one frame so that the
    // field handles it before the caller checks anything.
    void Key(KeyCode key, EventModifiers modifiers = EventModifiers::None) {
        Event::QueueKeyDown(key, Event::KeyCharacter(key), modifiers);
        clock.Advance();
    }
    void Type(const std::string& text) {
        Event::QueueText(text);
        clock.Advance();
    }

    // Declared first, so it is ready before the constructor body creates the field and is
    // destroyed after the other members.
    TestClock clock;
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

using InputFieldKeysTest = EditingFixture;

TEST_F(InputFieldKeysTest, TypedTextGoesInAtTheCaretAndBackspaceTakesWholeElements) {
    Start("ab");
    EXPECT_EQ(field->caretPosition(), 2);
    Key(KeyCode::LeftArrow);
    // Caret positions count UTF-16 units. From 1, the emoji adds two and x adds one, giving 4. The
    // two Backspaces then remove x and the whole emoji, which brings the caret back to 1.
    Type("\xF0\x9F\x98\x80x");  // an emoji (two units), then x
    EXPECT_EQ(field->text(), "a\xF0\x9F\x98\x80xb");
    EXPECT_EQ(field->caretPosition(), 4);
    EXPECT_EQ(label->text(), field->text());
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caretPosition(), 1);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "a");
    Key(KeyCode::Home);
    // At the start of the text there is nothing to remove, so neither the text nor the change log
    // gets a new entry.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "a");
    // Five changes: the emoji and the x are reported separately although they were queued
    // together. The literals are split before b because a hex escape would otherwise swallow it as
    // another digit.
    EXPECT_EQ(changes, (std::vector<std::string>{"a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80xb", "a\xF0\x9F\x98\x80" "b",
                                                 "ab", "a"}));
}

TEST_F(InputFieldKeysTest, CombiningMarksMoveAndDeleteWithTheirBase) {
    Start("e\xCC\x81" "f");  // e + combining acute, f
    // The text is three units long. The first step goes from 3 to 2, past f; the second jumps to
    // 0, over the accent and its base together.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(field->caretPosition(), 0);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "f");
}

TEST_F(InputFieldKeysTest, AShiftSelectionIsReplacedByWhatIsTyped) {
    Start("hello");
    Key(KeyCode::LeftArrow, EventModifiers::Shift);
    Key(KeyCode::LeftArrow, EventModifiers::Shift);
    EXPECT_EQ(field->selectionAnchorPosition(), 5);
    EXPECT_EQ(field->selectionFocusPosition(), 3);
    // The anchor stays at 5 while the focus moves, so "lo" is selected. The p replaces it, and the
    // exclamation mark goes in at the caret behind it.
    Type("p!");
    EXPECT_EQ(field->text(), "help!");
    Key(KeyCode::Home, EventModifiers::Shift);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldKeysTest, SelectAllCopyAndPasteGoThroughTheClipboard) {
    Start("abc");
    Key(KeyCode::A, EventModifiers::Control);
    Key(KeyCode::C, EventModifiers::Control);
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "abc");
    // Moves the caret to the end and drops the selection. Otherwise the paste would replace the
    // selected text and leave "abc".
    Key(KeyCode::End);
    Key(KeyCode::V, EventModifiers::Control);
    EXPECT_EQ(field->text(), "abcabc");
    // The editing commands arrive by name here rather than as key combinations, and have to reach
    // the same select and cut behaviour.
    Event::QueueCommand(EventType::ExecuteCommand, "SelectAll");
    clock.Advance();
    Event::QueueCommand(EventType::ExecuteCommand, "Cut");
    clock.Advance();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "abcabc");
}

TEST_F(InputFieldKeysTest, EscapeCancelsBackToTheTextFromBefore) {
    Start("old");
    Type("er");
    // The end callback gets the restored text, not the discarded "older".
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "old");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"old"});
}

// One line type with the text and focus expected after Return is pressed behind "a".
struct ReturnCase {
    const char* name;
    InputField::LineType lineType;
    std::string text;
    bool focused;
};

class InputFieldReturnTest : public EditingFixture, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(InputFieldReturnTest, ReturnMakesANewLineOnlyWhereTheLineTypeSaysSo) {
    field->SetLineType(GetParam().lineType);
    Start("a");
    Key(KeyCode::Return);
    EXPECT_EQ(field->text(), GetParam().text);
    EXPECT_EQ(field->isFocused(), GetParam().focused);
    // A line feed typed as text follows the same rule, but never ends the editing.
    Start("a");
    // Where no new line is allowed the line feed is dropped and b still goes in, giving "ab";
    // otherwise the result is "a\nb".
    Type("\nb");
    EXPECT_EQ(field->text(), GetParam().text + "b");
}

// The name becomes part of the test's name, which is why it has no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, InputFieldReturnTest,
                         ::testing::Values(ReturnCase{"SingleLine", InputField::LineType::SingleLine, "a", false},
                                           ReturnCase{"MultiLineSubmit", InputField::LineType::MultiLineSubmit, "a", false},
                                           ReturnCase{"MultiLineNewline", InputField::LineType::MultiLineNewline, "a\n", true}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

using InputFieldLimitTest = EditingFixture;

TEST_F(InputFieldLimitTest, TypingStopsAtTheLimitWithoutSplittingAnElement) {
    field->SetCharacterLimit(4);
    Start("abc");
    Type("\xF0\x9F\x98\x80");  // two units do not fit in the one left
    EXPECT_EQ(field->text(), "abc");
    // One unit is still free, so d fits and e is dropped.
    Type("de");
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(field->caretPosition(), 4);
}

TEST_F(InputFieldLimitTest, ALowerLimitCutsTheTextAndClampsTheCaret) {
    Start("abcdef");
    // The limit applies to text already present, and the caret moves from 6 to the new end at 3.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->caretPosition(), 3);
    // Negative limits are stored as 0, which means no limit: the eight characters set next are
    // kept whole.
    field->SetCharacterLimit(-2);
    EXPECT_EQ(field->characterLimit(), 0);
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcdefgh");
}

TEST(InputFieldKeyboardTest, TheKeyboardOpensMultiLineWithTheFieldsLimitAndFollowsIt) {
    TestClock clock;
    GameObject* go = GameObject::CreateUI("Field");
    auto* field = go->AddComponent<InputField>();
    field->SetLineType(InputField::LineType::MultiLineNewline);
    field->SetCharacterLimit(5);
    field->SetText("hi");
    field->ActivateInputField();
    TouchScreenKeyboard* keyboard = field->touchScreenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->multiline());
    EXPECT_EQ(keyboard->characterLimit(), 5);
    // The change must reach the keyboard that is already open, not just the next one.
    field->SetCharacterLimit(0);
    EXPECT_EQ(keyboard->characterLimit(), 0);
    // With a keyboard open the key events are not the field's.
    Event::QueueText("zz");
    clock.Advance();
    EXPECT_EQ(field->text(), "hi");
    field->DeactivateInputField();
    EXPECT_EQ(field->touchScreenKeyboard(), nullptr);
    Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace InputFieldEditingTest
