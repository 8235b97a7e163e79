/*
 * Checks the date row, which holds one time and shows it twice, as text in an input field and as a
 * set of dropdowns. Changes are made from each side, by a dropdown, by typed text and by a direct
 * call, and the tests compare the stored time, both displays and the callbacks received. DateScene
 * supplies the row and records the reported times in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugMenuTestScene.h"
#include "engine/input/TouchScreenKeyboard.h"

using namespace DebugMenuTest;

namespace {

// Keeps the order of the options, so front() and back() of the result are the ends of the offered
// range.
std::vector<std::string> Texts(const Dropdown* dropdown) {
    std::vector<std::string> texts;
    for (const auto& option : dropdown->options()) texts.push_back(option.text);
    return texts;
}

// Indexes with the current value unchecked, so the dropdown must have options and a valid
// selection.
std::string Chosen(const Dropdown* dropdown) { return dropdown->options()[dropdown->value()].text; }

// The callback captures this, so a DateScene must stay where it was built. The base class is
// constructed first, which is why menu can be used in the constructor body.
struct DateScene : MenuScene {
    explicit DateScene(DateTime start) {
        picker = menu->AddInputDate("now", start, [this](DateTime t) { changes.push_back(t); });
    }
    DebugInputDate* picker = nullptr;
    std::vector<DateTime> changes;
};

}  // namespace

TEST(DebugInputDateTest, SetUpShowsTheTimeAndChoosesItsFields) {
    DateScene scene(DateTime(2023, 1, 31, 9, 5, 7));
    DebugInputDate& p = *scene.picker;
    // The text writes the hour without a leading zero, while the hour dropdown below shows the
    // same hour as "09".
    EXPECT_EQ(p.inputField->text(), "2023/01/31 9:05:07");
    EXPECT_EQ(Texts(p.yearDropdown.Get()).front(), "2018");
    EXPECT_EQ(Texts(p.yearDropdown.Get()).back(), "2027");
    EXPECT_EQ(p.monthDropdown->options().size(), 12u);
    EXPECT_EQ(p.dayDropdown->options().size(), 31u);
    EXPECT_EQ(p.hourDropdown->options().size(), 24u);
    EXPECT_EQ(Texts(p.secondsDropdown.Get()).back(), "59");
    EXPECT_EQ(Chosen(p.yearDropdown.Get()), "2023");
    EXPECT_EQ(Chosen(p.monthDropdown.Get()), "01");
    EXPECT_EQ(Chosen(p.hourDropdown.Get()), "09");
    EXPECT_EQ((std::vector<int>{p.Year(), p.Month(), p.Day(), p.Hour(), p.Minute(), p.Seconds()}),
              (std::vector<int>{2023, 1, 31, 9, 5, 7}));
    // Filling in the starting time is quiet; the callback is kept for later changes.
    EXPECT_TRUE(scene.changes.empty());
    EXPECT_EQ(scene.menu->GetValue<DateTime>("now"), DateTime(2023, 1, 31, 9, 5, 7));
}

TEST(DebugInputDateTest, January31ToFebruaryTakesTheMonthsLastDay) {
    struct Case {
        int year;
        const char* lastDay;
    };
    for (const Case c : {Case{2023, "28"}, Case{2024, "29"}}) {
        DateScene scene(DateTime(c.year, 1, 31, 12, 0, 0));
        // Dropdown values count from 0, so 1 is February. The day 31 no longer exists and falls
        // back to 28 in 2023 and to 29 in the leap year 2024.
        scene.picker->monthDropdown->SetValue(1);
        EXPECT_EQ(Chosen(scene.picker->dayDropdown.Get()), c.lastDay);
        EXPECT_EQ(Texts(scene.picker->dayDropdown.Get()).back(), c.lastDay);
        const DateTime expected(c.year, 2, std::stoi(c.lastDay), 12, 0, 0);
        // Changing the month also moves the day, yet one change is reported, already holding the
        // corrected date. No in-between time such as February 31 may reach the callback.
        ASSERT_EQ(scene.changes.size(), 1u);
        EXPECT_EQ(scene.changes.back(), expected);
        EXPECT_EQ(scene.picker->CurrentTime(), expected);
        EXPECT_EQ(scene.picker->inputField->text(), DebugInputDate::TextOf(expected));
    }
}

TEST(DebugInputDateTest, TheYearsWidenToTheYearShown) {
    struct Case {
        int year;
        const char* first;
        const char* last;
    };
    // The usual list runs from 2018 to 2027. The year 2031 stretches its end and 2015 its start,
    // while the opposite end stays put.
    for (const Case c : {Case{2031, "2018", "2031"}, Case{2015, "2015", "2027"}}) {
        DateScene scene(DateTime(c.year, 6, 1));
        EXPECT_EQ(Chosen(scene.picker->yearDropdown.Get()), std::to_string(c.year));
        EXPECT_EQ(Texts(scene.picker->yearDropdown.Get()).front(), c.first);
        EXPECT_EQ(Texts(scene.picker->yearDropdown.Get()).back(), c.last);
        EXPECT_EQ(scene.picker->Year(), c.year);
    }
}

TEST(DebugInputDateTest, ATypedTimeMovesTheDropdownsAndBadTextIsReplaced) {
    DateScene scene(DateTime(2023, 1, 31, 12, 0, 0));
    DebugInputDate& p = *scene.picker;
    p.inputField->ActivateInputField();
    // This date tests two lists at once: 2040 lies past the usual last year, and day 29 exists in
    // February because 2040 is a leap year.
    TouchScreenKeyboard::current()->SetText("2040/02/29 23:59:58");
    TouchScreenKeyboard::Done();
    scene.clock.Advance();
    const DateTime typed(2040, 2, 29, 23, 59, 58);
    EXPECT_EQ(p.CurrentTime(), typed);
    EXPECT_EQ(scene.changes.back(), typed);
    EXPECT_EQ((std::vector<int>{p.Year(), p.Month(), p.Day(), p.Hour(), p.Minute(), p.Seconds()}),
              (std::vector<int>{2040, 2, 29, 23, 59, 58}));
    EXPECT_EQ(p.inputField->text(), "2040/02/29 23:59:58");

    const std::size_t before = scene.changes.size();
    // Text that is no date puts the last good time back into the field and reports nothing, hence
    // the count taken beforehand.
    p.inputField->onEndEdit().Invoke("yesterday");
    EXPECT_EQ(p.inputField->text(), "2040/02/29 23:59:58");
    EXPECT_EQ(scene.changes.size(), before);
}

TEST(DebugInputDateTest, SettingTheTimeDirectlyLeavesTheDropdownsAndTheText) {
    DateScene scene(DateTime(2023, 1, 31, 12, 0, 0));
    // A direct set stores the time and runs the callback but leaves the widgets alone. Year()
    // therefore still gives 2023, read from the dropdown, while GetValue gives the new 2025.
    scene.picker->SetCurrentTime(DateTime(2025, 5, 5));
    EXPECT_EQ(scene.changes, std::vector<DateTime>{DateTime(2025, 5, 5)});
    EXPECT_EQ(scene.picker->Year(), 2023);
    EXPECT_EQ(scene.picker->inputField->text(), "2023/01/31 12:00:00");
    EXPECT_EQ(scene.menu->GetValue<DateTime>("now"), DateTime(2025, 5, 5));
}
