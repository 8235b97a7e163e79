/*
 * Exercises the text field used when no native side is registered, in two layers. The marker tests
 * pass strings straight to DefaultEditText::MarkerText, which wraps text in a mark tag whose band
 * serves as the field's background. The fixture tests go through NativeEditText instead: settings
 * and text are held on the field, the first clock step creates the instance and hands them over,
 * and reports come back through listeners that append to a shared list. A test that reads the
 * instance therefore needs a clock step or a Create call first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"

namespace Brivel::Input::TestDefaultEditText {
namespace {

TEST(DefaultEditTextMarkerTest, MarkerTable) {
    // Half alpha is 127.5 of 255 and comes out as 80 hex. The mark tag puts alpha last, so this
    // red is FF000080, whereas ColorUtil's codes put it first.
    const Engine::Color red{1, 0, 0, 0.5f};
    struct Case {
        const char* name;
        std::string text;
        std::string placeHolder;
        Engine::Color background;
        std::string marker;
    };
    // A line without characters would give the band nothing to cover, so a space stands in for it.
    // Two breaks in a row become break, space, break, space: the empty line gains a space and so
    // does the start of the line after it, while a single break before text gains none.
    const Case cases[] = {
        {"transparent black shows none", "abc", "Aa", {0, 0, 0, 0}, ""},
        {"a plain line", "abc", "Aa", red, "<mark=#FF000080>abc</mark>"},
        {"an empty line between two", "a\n\nb", "Aa", red, "<mark=#FF000080>a\n \n b</mark>"},
        {"a trailing line break", "a\n", "Aa", red, "<mark=#FF000080>a\n </mark>"},
        {"a break before text stays", "a\nb", "Aa", red, "<mark=#FF000080>a\nb</mark>"},
        {"the placeholder while empty", "", "Aa", red, "<mark=#FF000080>Aa</mark>"},
        {"nearly transparent black counts as none", "abc", "", {0, 0, 0, 1e-6f}, ""},
        {"transparent white shows", "x", "", {1, 1, 1, 0}, "<mark=#FFFFFF00>x</mark>"},
    };
    // Having no band depends on all four channels being near zero: black with an alpha of 1e-6
    // gets no tag, but white with zero alpha does.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultEditText::MarkerText(c.text, c.placeHolder, c.background), c.marker) << c.name;
}

// Typed tags are text: the band covers exactly what was typed, in one colour, and never changes
// its size or style.
TEST(DefaultEditTextMarkerTest, TypedTagsStayPlainTextUnderTheBand) {
    const Engine::Color red{1, 0, 0, 0.5f};
    // Left as live tags, these would end the band early (a closing mark), recolour it (a nested
    // mark), restyle it (b, size) or swallow text after a lone bracket.
    const std::string typed[] = {
        "<b>bold</b>",  "a</mark>b",        "<size=200>big</size>", "<mark=#00FF00FF>g</mark>",
        "<<b>>x</b>",   "<color=red>r</color><i>", "<",               "x<",
        "1 < 2 > 0",    "</mark></mark><mark=#000000FF>",
    };
    const Engine::RichTextStyle base;
    const auto parse = [&](const std::string& marker) { return Engine::RichText::Parse(Engine::ToUtf16(marker), base); };
    // The style of one marked letter is the yardstick, since it holds whatever the mark tag itself
    // adds to the base style.
    const Engine::RichTextStyle plain = parse(DefaultEditText::MarkerText("x", "", red)).spans().front().style;
    // If the tag were not recognised, the comparisons below could match two unmarked styles and
    // prove nothing.
    ASSERT_TRUE(plain.marked);
    for (const std::string& text : typed) {
        const std::string marker = DefaultEditText::MarkerText(text, "", red);
        const auto rich = parse(marker);
        // Reading the visible text back must give the input exactly: no typed tag may vanish and
        // no escape character may show.
        EXPECT_EQ(Engine::ToUtf8(rich.visibleText()), text) << marker;
        // A second span would mean that the style changes partway through. This check has to stop
        // the test, because front() below needs a span.
        ASSERT_EQ(rich.spans().size(), 1u) << marker;
        EXPECT_TRUE(rich.spans().front().style == plain) << marker;
    }
}

// Puts one field on a canvas and records its reports in order of arrival, each as a name and its
// argument. The listeners are added before the first clock step, so the creation report is
// recorded too.
class DefaultEditTextTest : public ::testing::Test {
protected:
    DefaultEditTextTest() {
        Engine::Screen::SetResolution(750, 1334);
        auto* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        auto* go = Engine::GameObject::CreateUI("Field", canvasObject->transform());
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({400, 80});
        field = go->AddComponent<NativeEditText>();
        field->onCreated().AddListener([this] { events.push_back("created"); });
        field->onTextChanged().AddListener([this](const std::string& t) { events.push_back("changed " + t); });
        field->onKeyboardOpen().AddListener([this](const std::string& t) { events.push_back("open " + t); });
        field->onKeyboardClosed().AddListener([this](const std::string& t) { events.push_back("closed " + t); });
        field->onKeyboardHeightChanged().AddListener([this](int h) { events.push_back("height " + std::to_string(h)); });
    }
    // The cast is to a reference, so a field that holds another implementation throws
    // std::bad_cast instead of giving null.
    DefaultEditText& fallback() { return dynamic_cast<DefaultEditText&>(field->Implementation()); }
    // Component() is null after Dispose, so call this only while an instance exists. The input is
    // looked up anew on each call, which makes it follow a recreated instance.
    Engine::InputField* input() { return fallback().Component()->input; }

    Engine::TestClock clock;
    NativeEditText* field = nullptr;
    std::vector<std::string> events;
};

TEST_F(DefaultEditTextTest, WithoutTheNativeClassTheFallbackIsCreatedWithTheSettings) {
    field->settings().placeHolder = "名前";
    field->settings().fontSize = 30;
    field->settings().characterLimit = 8;
    field->settings().editMode = NativeEditText::Mode::SingleLine;
    field->SetText("held");
    // Creation happens in this step, so the settings and the text have to be in place before it.
    clock.Advance();
    ASSERT_NE(fallback().Component(), nullptr);
    EXPECT_TRUE(field->IsNativeUiCreated());
    // The text sent again on creation passes through the input, which reports it as an edit.
    EXPECT_EQ(events, (std::vector<std::string>{"changed held", "created"}));
    EXPECT_EQ(input()->text(), "held");  // the text sent again on "created"
    EXPECT_EQ(fallback().Component()->placeHolder->text(), "名前");
    EXPECT_EQ(input()->textComponent()->fontSize(), 30);
    EXPECT_EQ(input()->characterLimit(), 8);
    EXPECT_FALSE(input()->multiLine());
    EXPECT_FALSE(field->Create());  // already created

    // The two directions are set separately but land in one anchor, so the second call must keep
    // what the first one set.
    field->SetHorizontalAlign(NativeEditText::HAlign::Right);
    field->SetVerticalAlign(NativeEditText::VAlign::Bottom);
    EXPECT_EQ(input()->textComponent()->alignment(), Engine::TextAnchor::LowerRight);
    // Changing the colour rebuilds the marker at once from the current text, with no clock step in
    // between.
    field->SetBackGroundColor({0, 0, 1, 1});
    EXPECT_EQ(fallback().Component()->marker->text(), "<mark=#0000FFFF>held</mark>");
    // A platform field shows what is typed, tags too.
    EXPECT_FALSE(input()->textComponent()->supportRichText());
    EXPECT_FALSE(fallback().Component()->placeHolder->supportRichText());
}

TEST_F(DefaultEditTextTest, TypingRaisesTextChangedAndTheKeyboardReportsButNoHeight) {
    clock.Advance();
    // Drops the creation report, so that front() below is the first report of the typing.
    events.clear();
    input()->ActivateInputField();
    clock.Advance();
    Engine::TouchScreenKeyboard::Type("hi");
    clock.AdvanceSeconds(0.2);
    Engine::TouchScreenKeyboard::Done();
    clock.Advance();
    ASSERT_GE(events.size(), 3u);
    // The change is reported ahead of the opening, which is why the open report already carries
    // the typed text.
    EXPECT_EQ(events.front(), "changed hi");
    EXPECT_EQ(events.back(), "closed hi");
    EXPECT_EQ(events[1], "open hi");
    // rfind with position 0 matches only at the start, so npos means that the entry does not begin
    // with "height".
    for (const auto& e : events) EXPECT_EQ(e.rfind("height", 0), std::string::npos) << e;
    EXPECT_EQ(field->Text(), "hi");
}

TEST_F(DefaultEditTextTest, HideShowAndDisposeWorkOnTheInstance) {
    clock.Advance();
    Engine::GameObject* inputObject = input()->gameObject();
    field->Hide();
    EXPECT_FALSE(inputObject->activeSelf());
    field->Show();
    EXPECT_TRUE(inputObject->activeSelf());
    field->Dispose();
    EXPECT_EQ(fallback().Component(), nullptr);
    EXPECT_FALSE(field->IsNativeUiCreated());
    field->SetText("nothing to show it");  // no instance: nothing happens
    clock.Advance();
    // The field kept the text while it had no instance, and Create hands it over before returning:
    // no clock step comes before the next check.
    EXPECT_TRUE(field->Create());
    EXPECT_EQ(input()->text(), "nothing to show it");
}

TEST_F(DefaultEditTextTest, TheMarkerDrawsTheBackgroundColourBehindTheTextAndItsEmptyLines) {
    field->SetBackGroundColor({0, 0, 1, 1});
    clock.Advance();
    field->SetText("a\n\nb");
    Engine::Text* marker = fallback().Component()->marker;
    EXPECT_EQ(marker->text(), "<mark=#0000FFFF>a\n \n b</mark>");
    // The texture is read without a clock step after SetText, so the drawing has to be forced
    // here.
    Engine::Canvas::ForceUpdateCanvases();
    auto* texture = dynamic_cast<Engine::Texture2D*>(marker->mainTexture());
    ASSERT_NE(texture, nullptr);
    // Only the band shows (the glyphs are the input's): rows of blue on each of the three lines.
    const auto pixels = texture->GetPixels32();
    int blueRows = 0;
    for (int y = 0; y < texture->height(); ++y) {
        bool blue = false;
        for (int x = 0; x < texture->width(); ++x) {
            // Pixels are stored row by row: with a width of 100, the pixel (3, 2) is element 203.
            const Engine::Color32 p = pixels[static_cast<std::size_t>(y * texture->width() + x)];
            if (p.a == 0) continue;
            // The match is exact, so a drawn glyph or a blended edge would fail here.
            ASSERT_EQ(p, Engine::Color32(0, 0, 255, 255)) << x << "," << y;
            blue = true;
        }
        blueRows += blue ? 1 : 0;
    }
    // A row counts once however many blue pixels it has. More than 60 are needed, an average of
    // over 20 for each line.
    EXPECT_GT(blueRows, 3 * 20) << "three lines of the 30-pixel font";

    field->SetBackGroundColor({0, 0, 0, 0});
    EXPECT_EQ(marker->text(), "");
}

}  // namespace
}  // namespace Brivel::Input::TestDefaultEditText
