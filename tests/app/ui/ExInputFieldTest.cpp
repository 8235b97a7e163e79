#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/widget/ExInputField.h"
#include "engine/core/TestClock.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace ExInputFieldTest {
namespace {

using Tamsine::UI::ExInputField;
using LineType = Engine::InputField::LineType;

class FieldFixture : public ::testing::Test {
protected:
    FieldFixture() {
        field = Engine::GameObject::CreateUI("F")->AddComponent<ExInputField>();
        field->onValueChanged().AddListener([this](const std::string& t) { values.push_back(t); });
        field->onSelected().AddListener([this](bool selected) { selections.push_back(selected); });
        field->onChangedCharacter().AddListener(
            [this](const ExInputField::ChangedCharacter& c) { characters.push_back(c); });
    }
    ~FieldFixture() override {
        Engine::Object::DestroyImmediate(field->gameObject());
        Engine::TouchScreenKeyboard::SetSupported(true);
    }

    Engine::TestClock clock;
    ExInputField* field = nullptr;
    std::vector<std::string> values;
    std::vector<bool> selections;
    std::vector<ExInputField::ChangedCharacter> characters;
};

// --- TrimText

struct TrimCase {
    const char* name;
    LineType lineType;
    int lineLimit;
    int characterLimit;
    int buffer;
    std::string value;
    std::string trimmed;
};

class TrimTextTest : public FieldFixture, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimTextTest, KeepsTheLineAndLengthLimits) {
    const TrimCase& c = GetParam();
    field->SetLineType(c.lineType);
    field->SetLineLimit(c.lineLimit);
    field->SetCharacterLimit(c.characterLimit);
    field->SetCharacterLimitBuffer(c.buffer);
    EXPECT_EQ(field->TrimText(c.value, c.characterLimit + c.buffer), c.trimmed);
}

const std::string Emoji = "\xF0\x9F\x98\x80";   // two units
const std::string Acute = "\xCC\x81";           // a combining mark

INSTANTIATE_TEST_SUITE_P(
    Table, TrimTextTest,
    ::testing::Values(
        TrimCase{"FourFeedsOnThreeLines", LineType::MultiLineNewline, 3, 0, 0, "a\nb\nc\nd\ne", "a\nb\ncde"},
        TrimCase{"FeedsBelowTheLineLimit", LineType::MultiLineNewline, 3, 0, 0, std::string("a\nb\0c", 5),
                 std::string("a\nb\0c", 5)},
        TrimCase{"NulsGoWhenLinesAreTrimmed", LineType::MultiLineNewline, 2, 0, 0, std::string("a\0\nb\nc", 7), "a\nbc"},
        TrimCase{"OneLine", LineType::MultiLineNewline, 1, 0, 0, "a\nb\n", "ab"},
        TrimCase{"SubmitFieldsKeepTheirLines", LineType::MultiLineSubmit, 2, 0, 0, "a\nb\nc", "a\nb\nc"},
        TrimCase{"NoLineLimit", LineType::MultiLineNewline, 0, 0, 0, "a\nb\nc", "a\nb\nc"},
        TrimCase{"CutAtTheLimit", LineType::SingleLine, 0, 10, 0, "1234567890abc", "1234567890"},
        TrimCase{"EmojiAtTheLimitIsCutBefore", LineType::SingleLine, 0, 10, 0, "123456789" + Emoji + "x", "123456789"},
        TrimCase{"LastElementMayExtendPast", LineType::SingleLine, 0, 10, 0, "123456789" + Emoji, "123456789" + Emoji},
        TrimCase{"CombiningMarkStaysWithItsBase", LineType::SingleLine, 0, 10, 0, "abcdefghe" + Acute + "x",
                 "abcdefghe" + Acute},
        TrimCase{"CombiningMarkPastTheLimitTakesItsBase", LineType::SingleLine, 0, 10, 0, "abcdefghie" + Acute + "x",
                 "abcdefghi"},
        TrimCase{"BufferExtendsTheLimit", LineType::SingleLine, 0, 5, 2, "abcdefghij", "abcdefg"},
        TrimCase{"NoCharacterLimit", LineType::SingleLine, 0, 0, 3, "abcdefghij", "abcdefghij"},
        TrimCase{"LinesThenLength", LineType::MultiLineNewline, 2, 4, 0, "ab\ncd\nef", "ab\nc"}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

using ExInputFieldEventsTest = FieldFixture;

TEST_F(ExInputFieldEventsTest, TrimTextKeepsTheCaretAndSelectionInsideTheResult) {
    field->SetTextWithoutNotify("abcdefghij");
    field->SetSelectionAnchorPosition(8);
    field->SetSelectionFocusPosition(10);
    field->SetCharacterLimit(5);
    EXPECT_EQ(field->selectionAnchorPosition(), 5);
    EXPECT_EQ(field->selectionFocusPosition(), 5);
}

TEST_F(ExInputFieldEventsTest, AChangeIsTrimmedSilentlyThenReported) {
    field->SetLineType(LineType::MultiLineNewline);
    field->SetLineLimit(2);
    field->SetCharacterLimit(6);
    field->SetCharacterLimitBuffer(2);
    field->SetCharacterMin(2);
    // The field's own limit (6 + 2) cuts first, then the line limit joins the last lines.
    field->SetText("ab\ncd\nefgh");
    EXPECT_EQ(field->text(), "ab\ncdef");
    EXPECT_EQ(values, std::vector<std::string>{"ab\ncdef"});
    EXPECT_EQ(characters, (std::vector<ExInputField::ChangedCharacter>{{7, 2, 6}}));
}

TEST_F(ExInputFieldEventsTest, TheLimitsSetTheFieldsOwnLimit) {
    field->SetCharacterLimit(5);
    field->SetCharacterLimitBuffer(3);
    EXPECT_EQ(field->Engine::InputField::characterLimit(), 8);
    field->SetCharacterLimitBuffer(-4);
    EXPECT_EQ(field->characterLimitBuffer(), 0);
    EXPECT_EQ(field->Engine::InputField::characterLimit(), 5);
    // Without a limit the tolerance limits nothing.
    field->SetCharacterLimitBuffer(3);
    field->SetCharacterLimit(0);
    EXPECT_EQ(field->Engine::InputField::characterLimit(), 0);
}

TEST_F(ExInputFieldEventsTest, TheMinimumStaysBetweenZeroAndTheLimit) {
    field->SetCharacterLimit(10);
    field->SetCharacterMin(12);
    EXPECT_EQ(field->characterMin(), 10);
    field->SetCharacterMin(-3);
    EXPECT_EQ(field->characterMin(), 0);
    field->SetCharacterLimit(-1);
    field->SetCharacterMin(4);
    EXPECT_EQ(field->characterMin(), 0);
}

TEST_F(ExInputFieldEventsTest, ABufferBelowOneLiftsTheOpenKeyboardsLimit) {
    field->SetCharacterLimit(5);
    field->SetCharacterLimitBuffer(2);
    field->ActivateInputField();
    Engine::TouchScreenKeyboard* keyboard = field->touchScreenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->characterLimit(), 7);
    field->SetCharacterLimitBuffer(0);
    EXPECT_EQ(keyboard->characterLimit(), 0);
    EXPECT_EQ(field->Engine::InputField::characterLimit(), 5);
    field->DeactivateInputField();
}

TEST_F(ExInputFieldEventsTest, ClickAndDeselectionAreReported) {
    Engine::TouchScreenKeyboard::SetSupported(false);
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    field->OnPointerClick(click);
    EXPECT_TRUE(field->isFocused());
    Engine::BaseEventData deselect;
    field->OnDeselect(deselect);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(selections, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ExInputFieldTest
