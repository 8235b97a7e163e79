/*
 * Checks the simulated on-screen keyboard: opening, typing, deleting, selecting, ending the input
 * and reporting the height. The tests play both sides: game code works on the shared_ptr from
 * Open, while the user's actions are static calls that reach whichever keyboard is current. At
 * most one keyboard is on the screen, and one that was replaced keeps its text and can be shown
 * again. Limits and selections count 16-bit units, but text is cut and deleted by whole text
 * elements. Platform flags and the height ratio are static and return to their defaults with a new
 * TestClock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/rx/Disposable.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using Status = TouchScreenKeyboard::Status;

namespace {

const std::string emoji = "\xF0\x9F\x98\x80";      // U+1F600, two 16-bit units
const std::string eAcute = "e\xCC\x81";            // e and a combining acute accent, one text element
const std::string grinningAtEnd = "ab" + emoji;    // 4 units

// Opens an ordinary keyboard: autocorrection on, neither secure nor an alert, no placeholder. A
// limit of 0 means no limit.
std::shared_ptr<TouchScreenKeyboard> OpenWithLimit(const std::string& text, int limit, bool multiline = false) {
    return TouchScreenKeyboard::Open(text, TouchScreenKeyboardType::Default, true, multiline, false, false, "", limit);
}

// Records every height the keyboard reports.
class HeightRecorder {
public:
    // The callback holds this object's address, so a recorder must not be copied. Subscribing
    // delivers no height; the list starts with the first change.
    HeightRecorder() {
        TouchScreenKeyboard::heightObservable().Subscribe([this](int h) { heights.push_back(h); }).AddTo(subscriptions_);
    }
    std::vector<int> heights;

private:
    // Declared after heights and so destroyed before it, while the callback's target still exists.
    CompositeDisposable subscriptions_;
};

}  // namespace

TEST(TouchScreenKeyboardTest, OpenCutsTheTextToTheLimitOnTextElements) {
    struct Case {
        std::string text;
        // In 16-bit units. The result may be shorter than the limit: "ab" and the emoji are 4
        // units, and a limit of 3 leaves 2, because the pair is dropped whole.
        int limit;
        std::string expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {grinningAtEnd, 3, "ab"},  // the surrogate pair is not split
        {grinningAtEnd, 4, grinningAtEnd},
        {"ab" + eAcute, 3, "ab"},  // nor the letter from its accent
        {"ab" + eAcute, 4, "ab" + eAcute},
        {"abcdef", 0, "abcdef"},
        {"a\xFF" "b", 0, "a\xEF\xBF\xBD" "b"},  // ill-formed UTF-8 reads as U+FFFD
    };
    for (const auto& c : cases) {
        TestClock clock;
        const auto keyboard = OpenWithLimit(c.text, c.limit);
        EXPECT_EQ(keyboard->text(), c.expected) << c.text << " / " << c.limit;
        // The caret is an empty selection at the end of the text, also in 16-bit units: (4, 0) for
        // "ab" and the emoji.
        EXPECT_EQ(keyboard->selection(), RangeInt(Length16(c.expected), 0)) << c.text;
        EXPECT_EQ(keyboard->status(), Status::Visible);
        EXPECT_TRUE(keyboard->active());
        EXPECT_EQ(keyboard->characterLimit(), c.limit);
        EXPECT_TRUE(TouchScreenKeyboard::visible());
        EXPECT_EQ(TouchScreenKeyboard::current(), keyboard);
    }
}

TEST(TouchScreenKeyboardTest, OpenKeepsItsOptions) {
    TestClock clock;
    // The flags after the type are autocorrection, multiline, secure and alert, in that order.
    const auto keyboard = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::EmailAddress, false, true, true, true,
                                                    "Aa", 10);
    EXPECT_EQ(keyboard->type(), TouchScreenKeyboardType::EmailAddress);
    EXPECT_FALSE(keyboard->autocorrection());
    EXPECT_TRUE(keyboard->multiline());
    EXPECT_TRUE(keyboard->secure());
    EXPECT_TRUE(keyboard->alert());
    EXPECT_EQ(keyboard->textPlaceholder(), "Aa");
    // Only a negative limit is refused, since 0 stands for no limit.
    EXPECT_THROW(OpenWithLimit("", -1), ArgumentOutOfRangeException);
}

TEST(TouchScreenKeyboardTest, TypingStopsAtTheLimitWithoutSplittingElements) {
    TestClock clock;
    const auto keyboard = OpenWithLimit("", 5);
    TouchScreenKeyboard::Type("abc");
    TouchScreenKeyboard::Type("d" + emoji);  // room for one unit only
    EXPECT_EQ(keyboard->text(), "abcd");
    // The emoji that did not fit has not closed the field: one unit is still free, which "e"
    // takes, and "f" then finds none.
    TouchScreenKeyboard::Type("e");
    TouchScreenKeyboard::Type("f");
    EXPECT_EQ(keyboard->text(), "abcde");
    EXPECT_EQ(keyboard->selection(), RangeInt(5, 0));

    // Opening a second keyboard makes it current, so the Type calls below go to this one.
    const auto accented = OpenWithLimit("ab", 3);
    // The letter and its accent need two units and one is free. The whole element is dropped, not
    // just the accent.
    TouchScreenKeyboard::Type(eAcute);
    EXPECT_EQ(accented->text(), "ab");
    TouchScreenKeyboard::Type("e");
    EXPECT_EQ(accented->text(), "abe");
}

TEST(TouchScreenKeyboardTest, TypingReplacesTheSelection) {
    TestClock clock;
    const auto keyboard = OpenWithLimit("hello world", 0);
    // Start 6 and length 5 select "world".
    keyboard->SetSelection({6, 5});
    TouchScreenKeyboard::Type("there");
    EXPECT_EQ(keyboard->text(), "hello there");
    // The caret lands behind the inserted text: 6 + 5 = 11.
    EXPECT_EQ(keyboard->selection(), RangeInt(11, 0));
    keyboard->SetSelection({0, 0});
    TouchScreenKeyboard::Type(emoji);
    EXPECT_EQ(keyboard->text(), emoji + "hello there");
    // The emoji went in at the start, and its two units put the caret at 2.
    EXPECT_EQ(keyboard->selection(), RangeInt(2, 0));

    // The text is 2 + 11 = 13 units long. A start beyond it is pulled back to 13, and below a
    // length of 50 from 10 shrinks to 3. Negative values throw instead.
    keyboard->SetSelection({100, 3});
    EXPECT_EQ(keyboard->selection(), RangeInt(13, 0));
    keyboard->SetSelection({10, 50});
    EXPECT_EQ(keyboard->selection(), RangeInt(10, 3));
    EXPECT_THROW(keyboard->SetSelection({-1, 0}), ArgumentOutOfRangeException);
    EXPECT_THROW(keyboard->SetSelection({0, -1}), ArgumentOutOfRangeException);

    // With a limit the selected text makes room.
    const auto limited = OpenWithLimit("abcde", 5);
    // Selects "bc". Without it 3 units remain, so the limit of 5 lets in "XY" and drops "Z".
    limited->SetSelection({1, 2});
    TouchScreenKeyboard::Type("XYZ");
    EXPECT_EQ(limited->text(), "aXYde");
}

TEST(TouchScreenKeyboardTest, BackspaceDeletesTheSelectionOrOneTextElement) {
    TestClock clock;
    const auto keyboard = OpenWithLimit("a" + emoji + eAcute, 0);
    // One press removes the letter together with its accent, and the next one both units of the
    // emoji.
    TouchScreenKeyboard::Backspace();
    EXPECT_EQ(keyboard->text(), "a" + emoji);
    TouchScreenKeyboard::Backspace();
    EXPECT_EQ(keyboard->text(), "a");
    TouchScreenKeyboard::Backspace();
    // Backspace on empty text does nothing and does not throw.
    TouchScreenKeyboard::Backspace();
    EXPECT_EQ(keyboard->text(), "");
    EXPECT_EQ(keyboard->selection(), RangeInt(0, 0));

    keyboard->SetText("abcdef");
    keyboard->SetSelection({1, 3});
    TouchScreenKeyboard::Backspace();
    EXPECT_EQ(keyboard->text(), "aef");
    EXPECT_EQ(keyboard->selection(), RangeInt(1, 0));
    // The first Backspace removed "bcd" and left the caret at 1, so this one deletes the "a"
    // before it, not the end of the text.
    TouchScreenKeyboard::Backspace();
    EXPECT_EQ(keyboard->text(), "ef");
    EXPECT_EQ(keyboard->selection(), RangeInt(0, 0));
}

TEST(TouchScreenKeyboardTest, TheUserEndsTheInputWithAStatus) {
    struct Case {
        // The actions are static functions, so a plain pointer is enough to choose one for each
        // case.
        void (*end)();
        Status expected;
    } cases[] = {
        {TouchScreenKeyboard::Done, Status::Done},
        {TouchScreenKeyboard::Cancel, Status::Canceled},
        {TouchScreenKeyboard::LoseFocus, Status::LostFocus},
    };
    for (const auto& c : cases) {
        TestClock clock;
        const auto keyboard = OpenWithLimit("draft", 0);
        TouchScreenKeyboard::Type("!");
        c.end();
        EXPECT_EQ(keyboard->status(), c.expected);
        EXPECT_FALSE(keyboard->active());
        EXPECT_FALSE(TouchScreenKeyboard::visible());
        EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
        // What was typed stays whichever way the input ended; Cancel does not bring back "draft".
        EXPECT_EQ(keyboard->text(), "draft!");
        // With no current keyboard the user actions have no target and throw. The object itself
        // can still be read through the test's own pointer.
        EXPECT_THROW(TouchScreenKeyboard::Type("x"), InvalidOperationException);
        EXPECT_THROW(TouchScreenKeyboard::Backspace(), InvalidOperationException);
        EXPECT_THROW(TouchScreenKeyboard::Done(), InvalidOperationException);
        keyboard->SetActive(false);  // already hidden: the status stays
        EXPECT_EQ(keyboard->status(), c.expected);
    }
}

TEST(TouchScreenKeyboardTest, ALineBreakOnASingleLineKeyboardPressesDone) {
    TestClock clock;
    const auto single = OpenWithLimit("", 0);
    // The line break ends the input at once, and "there" behind it is dropped.
    TouchScreenKeyboard::Type("hi\nthere");
    EXPECT_EQ(single->text(), "hi");
    EXPECT_EQ(single->status(), Status::Done);

    const auto multi = OpenWithLimit("", 0, true);
    TouchScreenKeyboard::Type("hi\nthere");
    EXPECT_EQ(multi->text(), "hi\nthere");
    EXPECT_EQ(multi->status(), Status::Visible);
}

TEST(TouchScreenKeyboardTest, ActiveShowsAndHidesAndOneKeyboardIsOnScreen) {
    TestClock clock;
    HeightRecorder recorder;
    const auto first = OpenWithLimit("one", 0);
    const auto second = OpenWithLimit("two", 0);
    EXPECT_EQ(first->status(), Status::LostFocus);
    EXPECT_EQ(TouchScreenKeyboard::current(), second);
    EXPECT_EQ(recorder.heights, (std::vector<int>{534}));  // no drop between the two

    // Showing a keyboard again takes the place of the one on the screen, just as Open does.
    first->SetActive(true);
    EXPECT_EQ(first->status(), Status::Visible);
    EXPECT_EQ(second->status(), Status::LostFocus);
    TouchScreenKeyboard::Type("!");
    EXPECT_EQ(first->text(), "one!");
    EXPECT_EQ(second->text(), "two");

    first->SetActive(false);
    EXPECT_EQ(first->status(), Status::LostFocus);
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    // The swap through SetActive reported nothing either, as the height stayed 534; only hiding
    // the last one gives 0.
    EXPECT_EQ(recorder.heights, (std::vector<int>{534, 0}));
}

TEST(TouchScreenKeyboardTest, ReportsItsHeightWhileVisible) {
    TestClock clock;
    HeightRecorder recorder;
    EXPECT_EQ(TouchScreenKeyboard::height(), 0);
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect());
    EXPECT_FLOAT_EQ(TouchScreenKeyboard::heightRatio(), 0.4f);

    // The returned pointer is dropped, yet the keyboard stays on the screen: its life does not
    // depend on the caller holding it.
    OpenWithLimit("", 0);
    EXPECT_EQ(TouchScreenKeyboard::height(), 534);  // 0.4 of 1334, rounded
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect(0, 0, 750, 534));
    Screen::SetResolution(1125, 2436);
    // The height follows the new size while the keyboard is visible: 0.4 of 2436 is 974.4, rounded
    // to 974.
    EXPECT_EQ(TouchScreenKeyboard::area(), Rect(0, 0, 1125, 974));
    TouchScreenKeyboard::SetHeightRatio(0.5f);
    EXPECT_EQ(TouchScreenKeyboard::height(), 1218);
    // The same ratio gives the same height, so nothing is reported, and 1218 appears once below.
    TouchScreenKeyboard::SetHeightRatio(0.5f);
    TouchScreenKeyboard::Done();
    EXPECT_EQ(TouchScreenKeyboard::height(), 0);
    Screen::SetResolution(750, 1334);  // hidden: nothing to report
    EXPECT_EQ(recorder.heights, (std::vector<int>{534, 974, 1218, 0}));

    EXPECT_THROW(TouchScreenKeyboard::SetHeightRatio(1.5f), ArgumentOutOfRangeException);
    // NaN is neither below 0 nor above 1, so it needs a check of its own or one that demands a
    // value inside the range.
    EXPECT_THROW(TouchScreenKeyboard::SetHeightRatio(std::nanf("")), ArgumentOutOfRangeException);
}

TEST(TouchScreenKeyboardTest, HeightRatioComesFromTheSetting) {
    struct Case {
        // 0.25 of 1334 is 333.5, rounded to 334, and 0 is a valid ratio without a warning. "2" is
        // out of range and "tall" is no number, so both fall back to 0.4 with a warning.
        const char* value;
        int expected;
        bool warns;
    } cases[] = {{"0.25", 334, false}, {"0", 0, false}, {"2", 534, true}, {"tall", 534, true}};
    for (const auto& c : cases) {
        ::setenv("PLUMETTA_KEYBOARDHEIGHTRATIO", c.value, 1);
        // The variable is already set here and the clock comes after it, so the session starts
        // with the setting and its warning is captured.
        Testing::LogCapture log;
        TestClock clock;
        OpenWithLimit("", 0);
        EXPECT_EQ(TouchScreenKeyboard::height(), c.expected) << c.value;
        EXPECT_EQ(log.Contains(LogType::Warning, "KeyboardHeightRatio"), c.warns) << c.value;
        ::unsetenv("PLUMETTA_KEYBOARDHEIGHTRATIO");
    }
}

TEST(TouchScreenKeyboardTest, SetTextAndSetCharacterLimitKeepTheLimit) {
    TestClock clock;
    const auto keyboard = OpenWithLimit("", 3);
    // 4 units against a limit of 3: SetText cuts by the same rule as Open and puts the caret at
    // the end.
    keyboard->SetText(grinningAtEnd);
    EXPECT_EQ(keyboard->text(), "ab");
    EXPECT_EQ(keyboard->selection(), RangeInt(2, 0));

    keyboard->SetCharacterLimit(0);
    keyboard->SetText("ab" + emoji + "c");
    // Selects everything after the "a": one unit of "b", two of the emoji and one of "c".
    keyboard->SetSelection({1, 4});
    // Lowering the limit cuts the text at once. "c" goes, and the selection loses the unit that
    // lay beyond the new end.
    keyboard->SetCharacterLimit(4);
    EXPECT_EQ(keyboard->text(), grinningAtEnd);
    EXPECT_EQ(keyboard->selection(), RangeInt(1, 3));
    // A cut at 3 would split the emoji, so 2 units remain and the selection keeps only "b".
    keyboard->SetCharacterLimit(3);
    EXPECT_EQ(keyboard->text(), "ab");
    EXPECT_EQ(keyboard->selection(), RangeInt(1, 1));
    EXPECT_THROW(keyboard->SetCharacterLimit(-1), ArgumentOutOfRangeException);
}

TEST(TouchScreenKeyboardTest, PlatformFlags) {
    {
        TestClock clock;
        EXPECT_TRUE(TouchScreenKeyboard::isSupported());
        EXPECT_FALSE(TouchScreenKeyboard::isInPlaceEditingAllowed());
        EXPECT_FALSE(TouchScreenKeyboard::hideInput());
        TouchScreenKeyboard::SetHideInput(true);
        TouchScreenKeyboard::SetInPlaceEditingAllowed(true);
        TouchScreenKeyboard::SetSupported(false);
        EXPECT_TRUE(TouchScreenKeyboard::hideInput());
        EXPECT_TRUE(TouchScreenKeyboard::isInPlaceEditingAllowed());
        // Open throws on an unsupported platform and leaves no keyboard on the screen.
        EXPECT_THROW(OpenWithLimit("", 0), NotSupportedException);
        EXPECT_FALSE(TouchScreenKeyboard::visible());
    }
    TestClock clock;
    EXPECT_TRUE(TouchScreenKeyboard::isSupported());
    EXPECT_FALSE(TouchScreenKeyboard::isInPlaceEditingAllowed());
    EXPECT_FALSE(TouchScreenKeyboard::hideInput());
}

TEST(TouchScreenKeyboardTest, ShutdownTakesTheKeyboardOffTheScreenQuietly) {
    // Made before the first clock and kept past the second, so it would see any height published
    // during shutdown.
    HeightRecorder recorder;
    std::shared_ptr<TouchScreenKeyboard> keyboard;
    {
        TestClock clock;
        keyboard = OpenWithLimit("kept", 0);
        TouchScreenKeyboard::SetHeightRatio(0.3f);
    }
    TestClock clock;
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    // The pointer held by the test outlives the session: the object keeps its text and reports
    // that it lost focus.
    EXPECT_EQ(keyboard->status(), Status::LostFocus);
    EXPECT_EQ(keyboard->text(), "kept");
    EXPECT_FLOAT_EQ(TouchScreenKeyboard::heightRatio(), 0.4f);
    EXPECT_EQ(recorder.heights, (std::vector<int>{534, 400}));  // 0.3 of 1334; nothing at shutdown
    OpenWithLimit("", 0);
    // The recorder still receives heights in the new session, and the height is 534 again because
    // the ratio is back at 0.4.
    EXPECT_EQ(recorder.heights, (std::vector<int>{534, 400, 534}));
}

TEST(TouchScreenKeyboardTest, SelectionSupportIsThePlatformsAndOpensOverWithShutdown) {
    {
        TestClock clock;
        const auto keyboard = OpenWithLimit("abc", 0);
        // The first argument allows reading the selection, the second setting it.
        TouchScreenKeyboard::SetSelectionSupport(false, true);
        EXPECT_FALSE(keyboard->canGetSelection());
        EXPECT_TRUE(keyboard->canSetSelection());
        EXPECT_THROW(keyboard->selection(), InvalidOperationException);
        // Accepted although it cannot be read back yet; the check follows once reading is allowed
        // again.
        keyboard->SetSelection({1, 1});
        TouchScreenKeyboard::SetSelectionSupport(true, false);
        EXPECT_EQ(keyboard->selection(), RangeInt(1, 1));
        EXPECT_THROW(keyboard->SetSelection({0, 0}), InvalidOperationException);
        // Typing still works on a keyboard that hides its selection.
        TouchScreenKeyboard::Type("x");
        // The "b" selected earlier is replaced, so the refused SetSelection left the selection at
        // (1, 1).
        EXPECT_EQ(keyboard->text(), "axc");
    }
    // The flags belong to the session and not to a keyboard, so a new clock allows both again.
    TestClock clock;
    const auto keyboard = OpenWithLimit("abc", 0);
    EXPECT_TRUE(keyboard->canGetSelection());
    EXPECT_TRUE(keyboard->canSetSelection());
}
