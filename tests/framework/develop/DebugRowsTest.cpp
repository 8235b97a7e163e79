/*
 * Goes through the row types of the debug menu one by one: what a new row shows, which value the
 * menu returns for its key, and when its callback runs. Rows are added through the menu, then
 * driven through their own widgets, and the result is read back with GetValue. A common rule is
 * that a starting value is set quietly and later changes by the user are reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DebugMenuTestScene.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "tests/support/LogCapture.h"

using namespace DebugMenuTest;

TEST(DebugRowsTest, TextsSeparatorsAndButtons) {
    MenuScene scene;
    // A separator has no separate key: its text serves as the key and as the value.
    scene.menu->AddSeparate("== Network ==");
    scene.menu->AddText("status");
    scene.menu->SetText("status", "connected");
    // SetText on a key that has no row creates one, so callers need not add it first.
    scene.menu->SetText("fresh", "made by SetText");
    EXPECT_EQ(scene.menu->GetValue<std::string>("== Network =="), "== Network ==");
    EXPECT_EQ(scene.menu->GetValue<std::string>("status"), "connected");
    EXPECT_EQ(scene.menu->GetValue<std::string>("fresh"), "made by SetText");

    std::vector<std::string> clicks;
    DebugButtonDouble* pair = scene.menu->AddButtonDouble("pair", "Left", "Right", [&] { clicks.push_back("left"); },
                                                          [&] { clicks.push_back("right"); });
    EXPECT_EQ(pair->leftText->text(), "Left");
    EXPECT_EQ(pair->rightText->text(), "Right");
    // The right button is clicked first, so swapped callbacks would show up in the recorded order.
    pair->rightButton->onClick().Invoke();
    pair->leftButton->onClick().Invoke();
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
    pair->leftButton->SetInteractable(false);
    // The value of a double button is whether its left and right halves are interactable, here
    // false and true after the left one is switched off.
    EXPECT_EQ((scene.menu->GetValue<std::pair<bool, bool>>("pair")), std::make_pair(false, true));
}

TEST(DebugRowsTest, ToggleAndDropdownTakeTheirValuesQuietlyAndReportChanges) {
    MenuScene scene;
    std::vector<bool> toggled;
    DebugToggle* toggle = scene.menu->AddToggle("sound", "Sound", true, [&](bool on) { toggled.push_back(on); });
    // The title is not a member of the row; it sits in the toggle's child named "Label".
    EXPECT_EQ(toggle->toggle->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(), "Sound");
    EXPECT_TRUE(scene.menu->GetValue<bool>("sound"));
    EXPECT_TRUE(toggled.empty());
    toggle->toggle->SetIsOn(false);
    EXPECT_EQ(toggled, std::vector<bool>{false});

    std::vector<std::pair<int, std::string>> chosen;
    // The starting choice is given by its text and turned into an index, "develop" being entry 1.
    // The callback later receives both the index and the text.
    DebugDropdown* dropdown = scene.menu->AddDropdown("server", {"local", "develop", "production"}, "develop",
                                                      [&](int i, const std::string& s) { chosen.emplace_back(i, s); });
    EXPECT_EQ((scene.menu->GetValue<std::pair<int, std::string>>("server")), std::make_pair(1, std::string("develop")));
    EXPECT_TRUE(chosen.empty());
    dropdown->dropdown->SetValue(2);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{2, "production"}}));
    EXPECT_EQ(dropdown->dropdown->captionText()->text(), "production");
}

TEST(DebugRowsTest, TheSliderFieldShowsOneDecimalAndClampsWhatIsTyped) {
    MenuScene scene;
    std::vector<float> changes;
    DebugSlider* row = scene.menu->AddSlider("volume", 0.5f, 0, 10, [&](float v) { changes.push_back(v); });
    EXPECT_EQ(row->inputField->text(), "0.5");
    EXPECT_EQ(row->slider->minValue(), 0);
    EXPECT_EQ(row->slider->maxValue(), 10);
    EXPECT_TRUE(changes.empty());

    // Moving the slider rewrites the field with one decimal, so 2 appears as "2.0".
    row->slider->SetValue(2);
    EXPECT_EQ(row->inputField->text(), "2.0");
    struct Case {
        const char* typed;
        float value;
        const char* shown;
    };
    // Typed text is parsed first and then clamped to 0 to 10. "1,234.5" is read as 1234.5 and ends
    // at 10, "-3" ends at 0, and "4e-1" is 0.4. Spaces around 7.25 are ignored; the value stays
    // 7.25 although the field rounds it to "7.3". "abc" holds no number and gives 0.
    const Case cases[] = {{"25", 10, "10.0"}, {" 7.25 ", 7.25f, "7.3"}, {"-3", 0, "0.0"}, {"1,234.5", 10, "10.0"},
                          {"4e-1", 0.4f, "0.4"}, {"abc", 0, "0.0"}, {"", 0, "0.0"}};
    for (const Case& c : cases) {
        // Starts every case from 5, a result none of them expects, so a value left unchanged would
        // be noticed. Setting it without notice keeps this reset out of changes.
        row->slider->SetValueWithoutNotify(5);
        row->inputField->onEndEdit().Invoke(c.typed);
        EXPECT_FLOAT_EQ(scene.menu->GetValue<float>("volume"), c.value) << c.typed;
        EXPECT_EQ(row->inputField->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(changes.front(), 2.0f);
}

TEST(DebugRowsTest, InputFieldsShowTheirKeyAndUseTheirKeyboard) {
    MenuScene scene;
    std::vector<std::string> edits;
    DebugInputField* name = scene.menu->AddInputField("user name", "guest", [&](const std::string& t) { edits.push_back(t); });
    DebugInputField* count = scene.menu->AddNumberInputField("count");
    EXPECT_EQ(scene.menu->GetValue<std::string>("user name"), "guest");
    // The key doubles as the placeholder, which is how the row tells the user what to enter.
    EXPECT_EQ(dynamic_cast<Text*>(name->inputField->placeholder())->text(), "user name");
    EXPECT_EQ(name->inputField->keyboardType(), TouchScreenKeyboardType::Default);
    EXPECT_EQ(count->inputField->keyboardType(), TouchScreenKeyboardType::NumberPad);
    EXPECT_EQ(scene.menu->GetValue<std::string>("count"), "");

    // Takes the real typing path: open the keyboard, set its text, finish, then let one frame pass
    // so the field picks the result up.
    name->inputField->ActivateInputField();
    TouchScreenKeyboard::current()->SetText("admin");
    TouchScreenKeyboard::Done();
    scene.clock.Advance();
    // Finishing the keyboard gives one report, and the starting text "guest" is not among them.
    EXPECT_EQ(edits, std::vector<std::string>{"admin"});
}

TEST(DebugRowsTest, KeypadsBuildTheirInputAndRunIt) {
    MenuScene scene;
    std::vector<double> doubles;
    std::vector<std::int64_t> integers;
    DebugFloatKeypad* decimal = scene.menu->AddFloatKeypad("ratio", [&](double v) { doubles.push_back(v); });
    DebugIntegerKeypad* whole = scene.menu->AddIntegerKeypad("coins", [&](std::int64_t v) { integers.push_back(v); });
    EXPECT_EQ(decimal->inputText->text(), "0");
    // Both keypads have the point key, but the integer one disables it instead of leaving it out.
    EXPECT_TRUE(MenuScene::Key(decimal, "Button.")->interactable());
    EXPECT_FALSE(MenuScene::Key(whole, "Button.")->interactable());

    // The keys build "12.75", and "<" takes off the last character, leaving "12.7".
    for (const char* key : {"Button1", "Button2", "Button.", "Button7", "Button5", "Button<"})
        MenuScene::Key(decimal, key)->onClick().Invoke();
    EXPECT_EQ(decimal->inputText->text(), "12.7");
    EXPECT_DOUBLE_EQ(scene.menu->GetValue<double>("ratio"), 12.7);
    decimal->runButton->onClick().Invoke();
    EXPECT_EQ(doubles, std::vector<double>{12.7});
    // After a successful run the input is empty while the display shows "0", so the text on screen
    // is not the stored input.
    EXPECT_EQ(decimal->inputText->text(), "0");
    EXPECT_EQ(decimal->Input(), "");

    // Digits are appended in order, so 9, 0, 0 becomes 900.
    for (const char* key : {"Button9", "Button0", "Button0"}) MenuScene::Key(whole, key)->onClick().Invoke();
    whole->runButton->onClick().Invoke();
    EXPECT_EQ(integers, std::vector<std::int64_t>{900});
}

TEST(DebugRowsTest, AKeypadInputThatDoesNotParseIsLoggedAndKept) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        const char* kept;
    };
    // One scene serves all the cases, so each case empties its input with "<" before the next
    // begins.
    MenuScene scene;
    int selected = 0;
    DebugFloatKeypad* decimal = scene.menu->AddFloatKeypad("ratio", [&](double) { ++selected; });
    DebugIntegerKeypad* whole = scene.menu->AddIntegerKeypad("coins", [&](std::int64_t) { ++selected; });
    // Twenty nines exceed the largest 64-bit integer, 9223372036854775807, which has 19 digits.
    // Every character is a digit, so the range alone makes the parse fail.
    const std::string tooLong(20, '9');
    const Case cases[] = {
        {"empty", {}, ""},
        {"two points", {"Button1", "Button.", "Button.", "Button2"}, "1..2"},
        {"a lone point", {"Button."}, "."},
    };
    for (const Case& c : cases) {
        // A new capture for each case lets the exception count start at zero.
        Testing::LogCapture log;
        for (const char* key : c.keys) MenuScene::Key(decimal, key)->onClick().Invoke();
        decimal->runButton->onClick().Invoke();
        EXPECT_EQ(log.Count(LogType::Exception), 1u) << c.name;
        // A failed run keeps the input so the user can correct it, unlike a successful run, which
        // clears it.
        EXPECT_EQ(decimal->Input(), c.kept) << c.name;
        // The same bad input acts differently here: the run button logs the exception, while
        // GetValue throws it to its caller.
        EXPECT_THROW(scene.menu->GetValue<double>("ratio"), FormatException) << c.name;
        while (!decimal->Input().empty()) MenuScene::Key(decimal, "Button<")->onClick().Invoke();
    }
    Testing::LogCapture log;
    for (char digit : tooLong) MenuScene::Key(whole, std::string("Button") + digit)->onClick().Invoke();
    whole->runButton->onClick().Invoke();
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_EQ(whole->Input(), tooLong);
    // Neither callback may have run, since no input in this test parsed.
    EXPECT_EQ(selected, 0);
}
