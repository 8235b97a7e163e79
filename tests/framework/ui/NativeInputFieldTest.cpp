/*
 * Exercises the input field along three lines: the filter that judges one UTF-16 unit at a time,
 * the path a value takes through SetText, and the settings that shape both. The filter is called
 * directly through Validate, then met again by typing and by setting a text, so its rules are seen
 * from each side. SetText is followed outwards to the stored text, the two caret ends, the logged
 * notifications and the label. Tests make their own fields with MakeField and read the fixture's
 * label and log. Taking the log also empties it, so each check sees only what happened since the
 * last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFieldFixture.h"
#include "engine/core/Utf16.h"
#include "framework/ui/NativeInputField.h"

namespace {

using namespace InputFieldTest;
using Engine::ToUtf16;
using Engine::ToUtf8;
using Validation = Field::CharacterValidation;
using LineType = Field::LineType;
using ContentType = Field::ContentType;
using InputType = Field::InputType;
using KeyboardType = Engine::TouchScreenKeyboardType;

class NativeInputFieldTest : public FieldFixture {};

// --- The built-in filter ------------------------------------------------------------------------

TEST_F(NativeInputFieldTest, ValidateFiltersEachKind) {
    // One call of the filter: `ch` is offered at `pos` in `text`, and `expected` is the unit that
    // comes back, with 0 for a refusal. It can differ from `ch`, as when a name's 'j' returns as
    // 'J'.
    struct Case {
        Validation validation;
        std::u16string text;
        int pos;
        char16_t ch;
        char16_t expected;
        // The field's caret ends while the unit is checked.
        int anchor = -1;
        // An end left at -1 takes `pos`, which gives a collapsed caret at the insertion point.
        // Zero could not serve as that mark, because a caret end at 0 changes the outcome for
        // numbers.
        int focus = -1;
    };
    // The caret ends count as well as `pos`. A dash at 2 in "12" has both ends at 2 and is
    // refused, while a dash at 1 passes once the anchor is 0. The direction of a selection is
    // irrelevant: anchor 2 with focus 0 covers the dash of "-12" just as 0 to 3 does. For
    // decimals, '.' and ',' count as the same separator, so either one blocks the other.
    const Case cases[] = {
        // Integer and decimal: digits, and a dash only in front.
        {Validation::Integer, u"12", 2, u'-', 0},
        {Validation::Integer, u"", 0, u'-', u'-'},
        {Validation::Integer, u"12", 0, u'-', u'-', 0, 0},
        {Validation::Integer, u"12", 1, u'-', u'-', 0, 2},  // a caret end at 0
        {Validation::Integer, u"12", 1, u'7', u'7'},
        {Validation::Integer, u"12", 1, u'a', 0},
        {Validation::Integer, u"-12", 0, u'5', 0, 0, 0},     // nothing goes before the dash
        {Validation::Integer, u"-12", 0, u'5', u'5', 0, 3},  // unless a selection from 0 covers it
        {Validation::Integer, u"-12", 0, u'5', u'5', 2, 0},
        {Validation::Decimal, u"1", 1, u'.', u'.'},
        {Validation::Decimal, u"1", 1, u',', u','},
        {Validation::Decimal, u"1.5", 3, u',', 0},
        {Validation::Decimal, u"1,5", 3, u'.', 0},
        {Validation::Integer, u"1", 1, u'.', 0},
        // Alphanumeric: ASCII letters and digits only.
        {Validation::Alphanumeric, u"", 0, u'Z', u'Z'},
        {Validation::Alphanumeric, u"", 0, u'5', u'5'},
        {Validation::Alphanumeric, u"", 0, u'\u00E9', 0},
        {Validation::Alphanumeric, u"", 0, u' ', 0},
        // Names: capitals start the parts, apostrophes, spaces and dashes join them once.
        {Validation::Name, u"", 0, u'j', u'J'},
        {Validation::Name, u"", 0, u'\u00E9', u'\u00C9'},
        {Validation::Name, u"John", 4, u'S', u's'},
        {Validation::Name, u"John ", 5, u's', u'S'},
        {Validation::Name, u"Mary-", 5, u'j', u'J'},
        {Validation::Name, u"O'", 2, u'N', u'N'},
        {Validation::Name, u"O'", 2, u'n', u'n'},
        {Validation::Name, u"O", 1, u'\'', u'\''},
        {Validation::Name, u"O'N", 3, u'\'', 0},
        {Validation::Name, u"John ", 5, u'\'', 0},
        {Validation::Name, u"Jo hn", 2, u'\'', 0},  // the character at the insertion point is a space
        {Validation::Name, u"John", 4, u' ', u' '},
        {Validation::Name, u"John", 4, u'-', u'-'},
        {Validation::Name, u"", 0, u' ', 0},
        {Validation::Name, u"John ", 5, u'-', 0},
        {Validation::Name, u"Jo hn", 2, u'-', 0},
        {Validation::Name, u"Jo", 2, u'5', 0},
        // E-mail addresses: one '@', the special characters, no two dots in a row.
        {Validation::EmailAddress, u"", 0, u'a', u'a'},
        {Validation::EmailAddress, u"ab", 2, u'@', u'@'},
        {Validation::EmailAddress, u"a@b", 3, u'@', 0},
        {Validation::EmailAddress, u"a", 1, u'#', u'#'},
        {Validation::EmailAddress, u"a", 1, u'~', u'~'},
        {Validation::EmailAddress, u"", 0, u'.', u'.'},
        {Validation::EmailAddress, u"ab", 2, u'.', u'.'},
        {Validation::EmailAddress, u"a.", 2, u'.', 0},
        {Validation::EmailAddress, u"a.b", 1, u'.', 0},
        {Validation::EmailAddress, u"ab.c", 1, u'.', 0},  // the one after the insertion point
        {Validation::EmailAddress, u"a", 1, u' ', 0},
        {Validation::EmailAddress, u"a", 1, u'(', 0},
        // None lets everything through.
        {Validation::None, u"", 0, u'\u3042', u'\u3042'},
    };
    // One field serves the whole table, so each round has to set the validation, the text and both
    // ends again.
    TestField* field = MakeField();
    for (const Case& c : cases) {
        // The caret ends are set on an unfiltered text of the same length.
        field->SetCharacterValidation(Validation::None);
        // With the previous row's filter still on, units could be lost here: Integer would strip
        // the letters from "John", and position 4 would lie outside the field's text.
        field->SetTextWithoutNotify(ToUtf8(c.text));
        // The ends follow the text because setting a text can move them.
        field->SetSelectionAnchorPosition(c.anchor >= 0 ? c.anchor : c.pos);
        field->SetSelectionFocusPosition(c.focus >= 0 ? c.focus : c.pos);
        field->SetCharacterValidation(c.validation);
        // Both sides are compared as int, so a failure prints plain numbers. The offered unit is
        // cast as well because std::hex acts on integers: '@' prints as U+40.
        EXPECT_EQ(static_cast<int>(field->Validate(c.text, c.pos, c.ch)), static_cast<int>(c.expected))
            << Engine::Enums::ToString(c.validation) << " \"" << ToUtf8(c.text) << "\" at " << c.pos << " + U+"
            << std::hex << static_cast<int>(c.ch);
    }
}

// Integer would turn 'x' into 0. Getting 'x' back shows that the disabled state is decided before
// the kind of validation matters.
TEST_F(NativeInputFieldTest, ADisabledFieldFiltersNothing) {
    TestField* field = MakeField();
    field->SetCharacterValidation(Validation::Integer);
    field->SetEnabled(false);
    EXPECT_EQ(field->Validate(u"", 0, u'x'), u'x');
}

// The filter judges each unit against what was typed before it: 'j' at 0 becomes 'J', the space
// after "John" passes, and the 's' after that space becomes 'S'. Ten units go in and none is
// refused, so both caret ends finish at 10.
TEST_F(NativeInputFieldTest, TypingJohnSmithIntoANameFieldCapitalisesIt) {
    HardwareKeys();
    TestField* field = MakeField();
    field->SetContentType(ContentType::Name);
    Focus(*field);
    Type(u"john smith");
    EXPECT_EQ(field->text(), "John Smith");
    EXPECT_EQ(field->selectionAnchorPosition(), 10);
    EXPECT_EQ(field->selectionFocusPosition(), 10);
}

// --- Setting the text ---------------------------------------------------------------------------

TEST_F(NativeInputFieldTest, SetTextCleansFiltersAndCutsTheValue) {
    // The defaults describe a single-line field with no filter and no character limit, so a row
    // names only what it changes. A `limit` of 0 means none, and `buffer` is added to a limit: 10
    // and 2 keep 12 units.
    struct Case {
        const char* what;
        std::u16string value;
        std::u16string expected;
        LineType lineType = LineType::SingleLine;
        Validation validation = Validation::None;
        int limit = 0;
        int buffer = 0;
        int lineLimit = 30;
    };
    // A surrogate pair, so two units that a limit can fall between. "abcd" plus the emoji is 6
    // units against a limit of 5, yet it stays whole because nothing follows it. In "abc", emoji,
    // "d" with a limit of 4, the cut falls inside the pair and the whole pair goes, leaving 3
    // units.
    const std::u16string emoji = u"\U0001F600";
    // The NUL row passes its length, since a string built from the bare literal would end at the
    // NUL. In the limited filter row, 3 + 1 units are fed, "ab-c", and the dash is dropped: "abc"
    // remains and 'd' does not move up into the free place. With three lines allowed, the third
    // newline of "a\nb\nc\nd" goes, which puts 'd' on the line of 'c'.
    const Case cases[] = {
        {"NUL goes", std::u16string(u"a\0b", 3), u"ab"},
        {"single-line loses LF and tab", u"a\nb\tc", u"abc"},
        {"multi-line keeps them", u"a\nb\tc", u"a\nb\tc", LineType::MultiLineNewline},
        {"the filter sees only limit + buffer units", u"ab-cdef", u"abc", LineType::SingleLine,
         Validation::Alphanumeric, 3, 1},
        {"the filter path has no limit without one", u"a-b-c", u"abc", LineType::SingleLine, Validation::Alphanumeric},
        {"the limit and buffer together", u"abcdefghijklmno", u"abcdefghijkl", LineType::SingleLine, Validation::None,
         10, 2},
        {"a final element straddling the limit survives", u"abcd" + emoji, u"abcd" + emoji, LineType::SingleLine,
         Validation::None, 5},
        {"a straddling element inside the text goes", u"abc" + emoji + u"d", u"abc", LineType::SingleLine,
         Validation::None, 4},
        {"a cut right after a pair keeps it", u"abc" + emoji + u"d", u"abc" + emoji, LineType::SingleLine,
         Validation::None, 5},
        {"a combining mark stays with its letter", u"abe\u0301x", u"ab", LineType::SingleLine, Validation::None, 3},
        {"a cut after the mark", u"abe\u0301x", u"abe\u0301", LineType::SingleLine, Validation::None, 4},
        {"lines past the limit join the last", u"a\nb\nc\nd", u"a\nb\ncd", LineType::MultiLineNewline, Validation::None,
         0, 0, 3},
        {"no line limit", u"a\nb\nc\nd", u"a\nb\nc\nd", LineType::MultiLineNewline, Validation::None, 0, 0, 0},
        {"only newline fields have one", u"a\nb\nc\nd", u"a\nb\nc\nd", LineType::MultiLineSubmit, Validation::None, 0,
         0, 3},
    };
    // Each row gets a new field, so no limit or filter carries over from the row before.
    for (const Case& c : cases) {
        TestField* field = MakeField(c.lineType);
        field->SetCharacterValidation(c.validation);
        field->SetCharacterLimit(c.limit);
        field->SetCharacterLimitBuffer(c.buffer);
        field->SetLineLimit(c.lineLimit);
        // The settings must all be in place by now, because this call is the one that applies them
        // to the value.
        field->SetText(ToUtf8(c.value));
        // Compared in UTF-16, where half a pair left behind would show up as a unit of its own.
        EXPECT_EQ(field->text16(), c.expected) << c.what;
    }
}

// The callback accepts everything, so the loss of the emoji comes from the limit and the clean-up
// after it, not from a refusal.
TEST_F(NativeInputFieldTest, AFilterThatSplitsAPairLeavesNoHalfBehind) {
    TestField* field = MakeField();
    std::vector<std::u16string> seen;
    // Called once per unit fed. The index has to equal the length of the text passed along,
    // meaning that each unit is offered at the end.
    field->SetOnValidateInput([&](std::u16string_view text, int index, char16_t c) {
        seen.emplace_back(text);
        EXPECT_EQ(index, static_cast<int>(text.size()));
        return c;
    });
    // The value is three units long, 'a', U+D83D and U+DE00, and a limit of 2 stops the feed
    // between the last two.
    field->SetCharacterLimit(2);
    field->SetText("a\xF0\x9F\x98\x80");
    // Two units were fed: the letter and the first half of the emoji, which cannot stay alone.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(field->text(), "a");
}

TEST_F(NativeInputFieldTest, SetTextNotifiesAndPullsTheCaretEndsIntoTheText) {
    TestField* field = MakeField();
    field->SetText("abcdef");
    // The "changed" entry holds the length, the minimum and the limit, and it comes before the
    // entry with the value.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 6 0 0", "value abcdef"}));
    field->SetText("abcdef");
    field->SetTextWithoutNotify("abcdeg");
    // Nothing is logged for two different reasons: the first call repeats the current text, and
    // the second changes it silently.
    EXPECT_TRUE(log.Take().empty());

    // The text is now "abcdeg", six units long, so 6 is its very end.
    field->SetSelectionAnchorPosition(6);
    field->SetSelectionFocusPosition(2);
    field->SetText("abc");  // an end past the new text comes to its end
    EXPECT_EQ(field->selectionAnchorPosition(), 3);
    EXPECT_EQ(field->selectionFocusPosition(), 2);
    // The same with the roles swapped: here the focus lies past the new end and the anchor stays.
    // Each end is corrected by itself.
    field->SetSelectionAnchorPosition(1);
    field->SetSelectionFocusPosition(3);
    field->SetText("ab");
    EXPECT_EQ(field->selectionAnchorPosition(), 1);
    EXPECT_EQ(field->selectionFocusPosition(), 2);
    // A caret end left inside a new pair goes to its start.
    field->SetSelectionAnchorPosition(2);
    // The new text has three units, with the pair at 1 and 2. Position 2 is within its length, so
    // a check of the length alone would leave the caret between the halves.
    field->SetSelectionFocusPosition(2);
    field->SetText("a\xF0\x9F\x98\x80");
    EXPECT_EQ(field->selectionFocusPosition(), 1);
    // The filter path leaves both at the end.
    field->SetCharacterValidation(Validation::Integer);
    // Moved to the front first, so that finding it at 3 afterwards proves it was moved. The letter
    // in "12a3" is refused, and the end of "123" is 3.
    field->SetSelectionAnchorPosition(0);
    field->SetText("12a3");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(field->selectionAnchorPosition(), 3);
    EXPECT_EQ(field->selectionFocusPosition(), 3);
}

// The mask has one asterisk per UTF-16 unit, not per visible character: 's', 'e', the two halves
// of the emoji and 't' make five. The field is wide enough to show them all.
TEST_F(NativeInputFieldTest, TheLabelShowsAsterisksForAPassword) {
    TestField* field = MakeField(LineType::SingleLine, {400, 20});
    field->SetContentType(ContentType::Password);
    field->SetText("se\xF0\x9F\x98\x80t");
    EXPECT_EQ(label->text(), "*****");
    // The label has to follow this setting at once, with no new text being set.
    field->SetAsteriskChar(u'\u25CF');
    EXPECT_EQ(label->text(), "\u25CF\u25CF\u25CF\u25CF\u25CF");
}

// --- Settings -----------------------------------------------------------------------------------

TEST_F(NativeInputFieldTest, ContentTypesApplyTheirPresets) {
    struct Case {
        ContentType type;
        LineType lineType;
        InputType inputType;
        KeyboardType keyboard;
        Validation validation;
    };
    // From a custom multi-line field with auto-correction, a URL keyboard and alphanumeric validation.
    const Case cases[] = {
        {ContentType::Standard, LineType::MultiLineNewline, InputType::Standard, KeyboardType::Default,
         Validation::None},
        {ContentType::Autocorrected, LineType::MultiLineNewline, InputType::AutoCorrect, KeyboardType::Default,
         Validation::None},
        {ContentType::IntegerNumber, LineType::SingleLine, InputType::Standard, KeyboardType::NumberPad,
         Validation::Integer},
        {ContentType::DecimalNumber, LineType::SingleLine, InputType::Standard, KeyboardType::NumbersAndPunctuation,
         Validation::Decimal},
        {ContentType::Alphanumeric, LineType::SingleLine, InputType::Standard, KeyboardType::ASCIICapable,
         Validation::Alphanumeric},
        {ContentType::Name, LineType::SingleLine, InputType::Standard, KeyboardType::NamePhonePad, Validation::Name},
        {ContentType::EmailAddress, LineType::SingleLine, InputType::Standard, KeyboardType::EmailAddress,
         Validation::EmailAddress},
        {ContentType::Password, LineType::SingleLine, InputType::Password, KeyboardType::Default, Validation::None},
        {ContentType::Pin, LineType::SingleLine, InputType::Password, KeyboardType::NumberPad, Validation::Integer},
        {ContentType::Custom, LineType::MultiLineNewline, InputType::AutoCorrect, KeyboardType::URL,
         Validation::Alphanumeric},
    };
    for (const Case& c : cases) {
        TestField* field = MakeField();
        // The starting values are chosen to differ from what the presets write, so a preset that
        // skips one of its settings is noticed. A starting value that survives, like the line type
        // under Standard, marks a setting the preset leaves alone.
        field->SetLineType(LineType::MultiLineNewline);
        field->SetInputType(InputType::AutoCorrect);
        field->SetKeyboardType(KeyboardType::URL);
        field->SetCharacterValidation(Validation::Alphanumeric);
        // Setting the parts one by one must have made the field Custom. The test stops here
        // otherwise, since the expected values hold only from this state.
        ASSERT_EQ(field->contentType(), ContentType::Custom);
        field->SetContentType(c.type);
        const std::string name = Engine::Enums::ToString(c.type);
        EXPECT_EQ(field->contentType(), c.type) << name;
        EXPECT_EQ(field->lineType(), c.lineType) << name;
        EXPECT_EQ(field->inputType(), c.inputType) << name;
        EXPECT_EQ(field->keyboardType(), c.keyboard) << name;
        EXPECT_EQ(field->characterValidation(), c.validation) << name;
        // The label wraps exactly when the field has several lines.
        EXPECT_EQ(label->horizontalOverflow(), c.lineType == LineType::SingleLine ? Engine::HorizontalWrapMode::Overflow
                                                                                  : Engine::HorizontalWrapMode::Wrap)
            << name;
    }
}

// A preset's name is kept only as long as the settings match it; the setters compare the values
// before they give it up.
TEST_F(NativeInputFieldTest, ChangingWhatAPresetSetsMakesTheFieldCustom) {
    TestField* field = MakeField();
    field->SetContentType(ContentType::Name);
    field->SetInputType(InputType::Standard);  // the same value changes nothing
    field->SetCharacterValidation(Validation::Name);
    EXPECT_EQ(field->contentType(), ContentType::Name);
    // The Name preset includes a single line, so a multi-line type no longer fits it.
    field->SetLineType(LineType::MultiLineSubmit);
    EXPECT_EQ(field->contentType(), ContentType::Custom);

    field->SetContentType(ContentType::Autocorrected);
    field->SetLineType(LineType::MultiLineNewline);  // a line type of its own is part of these two
    EXPECT_EQ(field->contentType(), ContentType::Autocorrected);
    field->SetKeyboardType(KeyboardType::Social);
    EXPECT_EQ(field->contentType(), ContentType::Custom);
}

// Values out of range are moved to the nearest allowed one instead of being ignored: negative
// limits become 0, a blink rate of 9 becomes 4, and a caret width of 0 becomes 1.
TEST_F(NativeInputFieldTest, NumericSettingsKeepTheirRanges) {
    TestField* field = MakeField();
    field->SetCharacterLimit(-4);
    field->SetCharacterLimitBuffer(-1);
    field->SetLineLimit(-2);
    EXPECT_EQ(field->characterLimit(), 0);
    EXPECT_EQ(field->characterLimitBuffer(), 0);
    EXPECT_EQ(field->lineLimit(), 0);
    // A field without a limit keeps its minimum; one with a limit caps it there.
    field->SetCharacterMin(5);
    EXPECT_EQ(field->characterMin(), 5);
    field->SetCharacterLimit(3);
    field->SetCharacterMin(6);
    EXPECT_EQ(field->characterMin(), 3);
    field->SetCaretBlinkRate(9);
    field->SetCaretWidth(0);
    EXPECT_FLOAT_EQ(field->caretBlinkRate(), 4);
    EXPECT_EQ(field->caretWidth(), 1);
}

TEST_F(NativeInputFieldTest, TheValueChangeReportsTheMinimumAndTheLimit) {
    TestField* field = MakeField();
    field->SetCharacterLimit(10);
    field->SetCharacterLimitBuffer(2);
    field->SetCharacterMin(4);
    field->SetText("abcdefghijklmno");
    // Fifteen letters are cut to 10 + 2 = 12, but the limit is reported as 10 without its buffer.
    // A listener can therefore tell that the text is two units over.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 12 4 10", "value abcdefghijkl"}));
}

TEST_F(NativeInputFieldTest, TheCharacterLimitIsValidWithoutALimit) {
    TestField* field = MakeField();
    field->SetText("abc");
    EXPECT_TRUE(field->IsValidCharacterLimit());
    field->SetCharacterLimit(3);
    EXPECT_TRUE(field->IsValidCharacterLimit());
    // The buffer lets a fourth unit in without making it valid: validity is measured against the
    // limit of 3 alone, and a text of exactly 3 passes.
    field->SetCharacterLimitBuffer(1);
    field->SetText("abcd");
    EXPECT_FALSE(field->IsValidCharacterLimit());
}

TEST_F(NativeInputFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    TestField* field = MakeField();
    auto* placeholder = Engine::GameObject::CreateUI("Placeholder", field->transform())->AddComponent<Engine::Image>();
    field->SetPlaceholder(placeholder);
    // Going to "a" and back to "" makes both steps real changes, so the placeholder is seen
    // switching off and on.
    field->SetText("a");
    EXPECT_FALSE(placeholder->enabled());
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(NativeInputFieldTest, TheLabelTurnsRealTimeAndFollowsItsOwnChanges) {
    TestField* field = MakeField(LineType::SingleLine, {50, 20});
    EXPECT_TRUE(label->IsRealTime());
    EXPECT_FALSE(label->notAdjust);
    field->SetText("abcdefghij");
    EXPECT_EQ(label->text(), "abcde");  // five 10-wide characters fit
    // A wider label shows more at once, without the field being asked.
    label->rectTransform()->SetSizeDelta({30, 0});
    // The extra 30 bring the label from 50 to 80 wide, room for eight characters.
    EXPECT_EQ(label->text(), "abcdefgh");
    // Another label: the old one is no longer followed.
    auto* other = Engine::GameObject::CreateUI("Other", field->transform())->AddComponent<Brivel::UI::NativeText>();
    other->SetFontSize(FontSize);
    field->SetTextComponent(other);
    // At 110 wide all ten characters would fit. The label keeping its eight shows that its changes
    // no longer reach the field.
    label->rectTransform()->SetSizeDelta({60, 0});
    EXPECT_EQ(label->text(), "abcdefgh");
    EXPECT_EQ(other->horizontalOverflow(), Engine::HorizontalWrapMode::Overflow);
}

}  // namespace
