/*
 * Builds a CommonHeader with its buttons, labels, search field and background on a test canvas,
 * then checks what each setup call does to those parts. The parts are children of the header's
 * object and are handed over through its public fields, so a test can change a field, call a setup
 * method and read the result straight from the part. Typed text and clicks come back through the
 * header's streams. The fixture is built anew for each test, but the active colour palette is
 * global, so the colour test has to put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/Image.h"
#include "framework/input/NativeEditText.h"
#include "engine/ui/Text.h"

namespace CommonHeaderTest {
namespace {

using Tamsine::UI::CommonHeader;
using Option = CommonHeader::OptionType;

class HeaderTest : public UiKitTest::UiKitFixture {
protected:
    // The root is inactive while parts are created and assigned, and is activated last, so the
    // header becomes active with its fields already filled. A new part has to be assigned before
    // that last statement.
    HeaderTest() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("Header", canvasRoot->transform());
        root->SetActive(false);
        header = root->AddComponent<CommonHeader>();
        back = Part("back")->AddComponent<Tamsine::UI::ExButton>();
        sort = Part("sort")->AddComponent<Tamsine::UI::ExButton>();
        title = Part("title")->AddComponent<Engine::Text>();
        // The advance is half the font size and does not depend on the letter, so widths can be
        // counted by hand and no real font affects the shortened titles.
        title->SetMeasurer(std::make_shared<Engine::FixedAdvanceTextMeasurer>(0.5f, 1.0f));
        title->SetFontSize(20);  // 10 units a character
        subtitle = Part("subtitle")->AddComponent<Tamsine::UI::ExTmpText>();
        inputRoot = Part("inputRoot");
        // The field sits below inputRoot, so switching the root off hides the field too. That is
        // why Shown() reads the root and not the field.
        field = Engine::GameObject::CreateUI("input", inputRoot->transform())->AddComponent<Brivel::Input::NativeEditText>();
        header->backButton = back;
        header->sortButton = sort;
        header->mainText = title;
        header->subText = subtitle;
        header->input = field;
        header->inputRoot = inputRoot;
        bg = root->AddComponent<Engine::Image>();
        header->bgImage = bg;
        root->SetActive(true);
    }

    // Needs header to be set already, because the new object is parented to it.
    Engine::GameObject* Part(const char* name) {
        return Engine::GameObject::CreateUI(name, header->transform());
    }

    // The shown parts, in the order input, title, subtitle, back, sort.
    std::vector<bool> Shown() const {
        // activeSelf is each object's own flag, so the result does not change with the state of
        // the header or the canvas above it.
        return {inputRoot->activeSelf(), title->gameObject()->activeSelf(), subtitle->gameObject()->activeSelf(),
                back->gameObject()->activeSelf(), sort->gameObject()->activeSelf()};
    }

    CommonHeader* header = nullptr;
    Tamsine::UI::ExButton* back = nullptr;
    Tamsine::UI::ExButton* sort = nullptr;
    Engine::Text* title = nullptr;
    Tamsine::UI::ExTmpText* subtitle = nullptr;
    Engine::GameObject* inputRoot = nullptr;
    Brivel::Input::NativeEditText* field = nullptr;
    Engine::Image* bg = nullptr;
};

TEST_F(HeaderTest, EachOptionCombinationShowsItsPartsOnly) {
    struct Case {
        const char* name;
        Option option;
        std::vector<bool> shown;
    };
    // The flags follow the order of Shown(). Search gives {true, false, false, true, false}: the
    // input takes the place of the title and the back button stays.
    const Case cases[] = {
        {"Minimum", Option::Minimum, {false, true, false, true, false}},
        {"WithSort", Option::WithSort, {false, true, false, true, true}},
        {"Search", Option::Search, {true, false, false, true, false}},
        {"None", Option::None, {false, false, false, false, false}},
        {"Everything", Option::Input | Option::MainText | Option::SubText | Option::Back | Option::Sort,
         {true, true, true, true, true}},
    };
    // One header goes through the cases in a row, so each call must also undo the one before: None
    // has to hide the input and back button that Search showed, and Everything has to bring five
    // hidden parts back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        header->SetupOption(c.option);
        EXPECT_EQ(Shown(), c.shown);
    }
    // Pins the named options as plain unions of part flags, so giving one of them a bit of its own
    // fails here.
    EXPECT_EQ(static_cast<int>(Option::MainText | Option::Back), static_cast<int>(Option::Minimum));
    EXPECT_EQ(static_cast<int>(Option::Input | Option::Back), static_cast<int>(Option::Search));
}

TEST_F(HeaderTest, WithoutASearchRootTheOptionsChangeNothing) {
    // A null inputRoot makes SetupOption leave the other parts alone as well: None would hide all
    // five, yet they stay active. Shown() uses the fixture's own pointer, which is still set.
    header->inputRoot = nullptr;
    header->SetupOption(Option::None);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(HeaderTest, TheTitleIsShortenedAndAnEmptySubtitleHidden) {
    // 100 units hold ten characters of 10 units. The three dots take 30 and leave 70, which is
    // seven letters: "abcdefg...".
    header->mainTextMaxWidth = 100;
    header->SetText("abcdefghijklmnop", "");
    EXPECT_EQ(title->text(), "abcdefg...");
    EXPECT_FALSE(subtitle->gameObject()->activeSelf());
    // Five characters need 50 units, so nothing is cut. The subtitle was hidden by the call before
    // and must be switched on again, not just given its text.
    header->SetText("short", "12 items");
    EXPECT_EQ(title->text(), "short");
    EXPECT_EQ(subtitle->text(), "12 items");
    EXPECT_TRUE(subtitle->gameObject()->activeSelf());
    // A maximum of 0 means no limit: the 16 characters, 160 units wide, stay whole.
    header->mainTextMaxWidth = 0;
    header->SetText("abcdefghijklmnop", "x");
    EXPECT_EQ(title->text(), "abcdefghijklmnop");
}

TEST_F(HeaderTest, TheSearchValueIsTheFieldsTextTrimmed) {
    std::vector<std::string> values;
    clock.Advance();  // the header starts
    auto subscription = header->InputValue().Subscribe([&](const std::string& v) { values.push_back(v); });
    // Subscribing delivers the current value at once, so the list starts with the empty text
    // before anything is typed.
    EXPECT_EQ(values, (std::vector<std::string>{""}));
    // U+3000 is the ideographic space, so trimming has to cover it besides the ASCII blanks.
    field->onTextChanged().Invoke("  cats\u3000");
    field->onTextChanged().Invoke("cats ");  // the same value once trimmed: no change
    field->onTextChanged().Invoke(" \t");
    // Three inputs give two new values: "cats" once, then the empty text, because a space and a
    // tab trim to nothing and that differs from "cats".
    EXPECT_EQ(values, (std::vector<std::string>{"", "cats", ""}));
    EXPECT_EQ(header->InputValue().Value(), "");
    subscription.Dispose();
}

TEST_F(HeaderTest, ButtonsStreamTheirClicksAndThePlaceholderReachesTheField) {
    int backs = 0, sorts = 0;
    auto a = header->BackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; });
    auto b = header->SortObservable().Subscribe([&](Engine::Rx::Unit) { ++sorts; });
    UiKitTest::Click(back);
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(sort);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(sorts, 1);
    header->SetPlaceHolder("Search items");
    EXPECT_EQ(field->PlaceHolder(), "Search items");
    a.Dispose();
    b.Dispose();
}

TEST_F(HeaderTest, ColoursFollowTheLightOrDarkPaletteEntries) {
    // The active palette belongs to the store and outlives the test. It is kept here and set again
    // at the end, otherwise later tests would look up their colours in this one.
    auto previous = Engine::ColorPaletteStore::ActivePalette();
    auto palette = std::make_shared<Engine::ColorPalette>("HeaderTest");
    const Engine::Color light{1, 1, 0.9f, 1}, dark{0.1f, 0.1f, 0.1f, 1}, ink{0.2f, 0.2f, 0.2f, 1}, paper{1, 1, 1, 1};
    palette->SetColor("Bg/Light", light);
    palette->SetColor("Bg/Dark", dark);
    palette->SetColor("Text/Dark", ink);
    palette->SetColor("Text/Light", paper);
    Engine::ColorPaletteStore::SetActivePalette(palette);
    auto* icon = Part("icon")->AddComponent<Engine::Image>();
    header->iconImages = {icon};
    // The header holds palette ids, not colours, and SetupColor looks them up. Text and icons use
    // the opposite entry to the background: the light header takes "Text/Dark" and the dark one
    // "Text/Light".
    header->bgLightColor.id = "Bg/Light";
    header->bgDarkColor.id = "Bg/Dark";
    header->iconLightColor.id = "Text/Dark";
    header->iconDarkColor.id = "Text/Light";
    header->mainTextLightColor.id = "Text/Dark";
    header->mainTextDarkColor.id = "Text/Light";
    header->subTextLightColor.id = "Missing";
    header->subTextDarkColor.id = "Text/Light";

    header->SetupColor(true);
    EXPECT_EQ(bg->color(), light);
    EXPECT_EQ(icon->color(), ink);
    EXPECT_EQ(title->color(), ink);
    EXPECT_EQ(subtitle->color(), Engine::Color::white());  // no such palette entry
    header->SetupColor(false);
    EXPECT_EQ(bg->color(), dark);
    EXPECT_EQ(icon->color(), paper);
    EXPECT_EQ(title->color(), paper);
    Engine::ColorPaletteStore::SetActivePalette(previous);
}

}  // namespace
}  // namespace CommonHeaderTest
