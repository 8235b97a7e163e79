/*
 * Checks balloons that cut their text to a box, text stamps that colour their text and plate, and
 * the GIF list screen that reports the picked address. No text is really drawn: a responder
 * answers each size request with fixed widths and line heights, so the places where a text is cut
 * can be counted by hand. Balloons and stamps are built in code on the canvas. The GIF list is
 * opened through the layer facade from a tree that its fixture registers for the Setting sub
 * layer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/GifLayer.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Utf16.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"

namespace DecorationsTesting {

using Brivel::UI::NativeText;
using Engine::Color;
using Engine::TextAnchor;
using Engine::Vector2;
using Tamsine::Balloon;
using Tamsine::TextStamp;
using Tamsine::TextStampType;
using Tamsine::Coord::TextSize;
using HAlign = Balloon::HAlign;

// Repeats whole units, so a letter and its combining accent stay together. A count of 0 or less
// gives an empty text.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// Decorations on the layer facade's canvas; native texts measured at 20 units a character,
// wrapped at the width they are given, 30 units a line.
class DecorationScene : public UiKitTest::UiKitFixture {
protected:
    DecorationScene() {
        // The request arrives as a JSON record, of which only the text is read. A record without
        // that key counts as empty text and gets a height of 0.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float maxWidth, float) -> std::optional<std::string> {
            const std::string text = nlohmann::json::parse(record).value("text", std::string());
            const double width = 20.0 * Engine::TextElementCount(text);
            // 25 characters are 500 units wide. In a width of 200 that is ceil(2.5) = 3 lines, so
            // 90 units high. Without a positive maximum width the text counts as one line.
            const double lines = maxWidth > 0 && width > maxWidth ? std::ceil(width / maxWidth) : 1;
            return nlohmann::json{{"x", std::min<double>(width, maxWidth)}, {"y", text.empty() ? 0 : 30.0 * lines}}.dump();
        });
        clock.AdvanceFrames(10);
    }

    // With withField false the balloon's textField stays null, as for a balloon that is shown but
    // not edited.
    Balloon* MakeBalloon(bool withField = true) {
        Engine::Template<Balloon> source([withField](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::CreateUI("Balloon", parent);
            root->AddComponent<Engine::Image>();
            auto* flip = root->AddComponent<Tamsine::UI::UIFlip>();
            Engine::GameObject* area = Engine::GameObject::CreateUI("TextRect", root->transform());
            auto* rect = static_cast<Engine::RectTransform*>(area->transform());
            rect->SetSizeDelta({100, 40});
            // This first place is the base for the offsets given to Setup: (5, 10) with an offset
            // of (30, -20) puts the area at (35, -10).
            rect->SetAnchoredPosition({5, 10});
            auto* label = area->AddComponent<NativeText>();
            // Texts are drawn as images by default. The test of the capped measure switches one of
            // its balloons to RealTime.
            label->SetRenderType(NativeText::RenderType::Png);
            label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
            // A balloon without a custom colour must keep this grey, and the colour test compares
            // with these numbers.
            label->SetColor({0.2f, 0.2f, 0.2f, 1});
            auto* balloon = root->AddComponent<Balloon>();
            balloon->text = label;
            balloon->textRect = rect;
            balloon->uiFlip = flip;
            if (withField) {
                Engine::GameObject* field = Engine::GameObject::CreateUI("TextField", root->transform());
                balloon->textField = static_cast<Engine::RectTransform*>(field->transform());
            }
            return balloon;
        });
        return source.Instantiate(canvasRoot->transform());
    }
};

TEST_F(DecorationScene, ABalloonSizesItsTextAreaAndFieldFromItsFirstPlace) {
    Balloon* balloon = MakeBalloon();
    EXPECT_FALSE(balloon->textField->gameObject()->activeSelf()) << "the edit field waits for the dragger";
    // A width of 200 holds ten characters, so 25 of them need three lines or 90 units, which is
    // more than the height of 80. Two lines take 60 and fit, so 20 characters remain.
    const std::string tall(25, 'x');
    balloon->Setup(tall, {200, 80}, {30, -20}, Color(0, 0, 0, 0), TextSize::M, HAlign::Left, false);
    EXPECT_EQ(balloon->textRect->rect().width(), 200);
    EXPECT_EQ(balloon->textHeight(), 80);
    // The edit field is 12 units wider than the text area, 200 + 12, and shares its height and
    // place.
    EXPECT_EQ(balloon->textField->rect().size(), Vector2(212, 80));
    EXPECT_EQ(balloon->textRect->localPosition(), Engine::Vector3(35, -10, 0));
    EXPECT_EQ(balloon->textField->localPosition(), Engine::Vector3(35, -10, 0));
    // Ten characters a line, two lines within 80: cut without a suffix.
    EXPECT_EQ(balloon->text->text(), std::string(20, 'x'));

    // Set up again: the offset starts from the first place; a size without area keeps the old one.
    balloon->Setup("short", {0, 50}, {-5, 0}, Color(0, 0, 0, 0), TextSize::M, HAlign::Left, false);
    // Counted from the first place: 5 - 5 = 0 and 10 + 0 = 10. Counted from the last place, (35,
    // -10), the result would be (30, -10), and repeated setups would make the balloon drift.
    EXPECT_EQ(balloon->textRect->localPosition(), Engine::Vector3(0, 10, 0));
    // The new size has no width, so it is dropped as a whole: its height of 50 is not taken over
    // either.
    EXPECT_EQ(balloon->textHeight(), 80);
    EXPECT_EQ(balloon->textField->rect().size(), Vector2(212, 80));
    EXPECT_EQ(balloon->text->text(), "short");
}

// The plug-in measures within the bounds it is given, as the drawing one does: a box that
// truncates caps the height it reports, so the balloon must ask without that cap to see what a
// text needs. Real-time texts are never measured by their own sizing at all.
TEST_F(DecorationScene, ABalloonCutsATextTallerThanItsBoxThoughTheBoxCapsItsMeasure) {
    // Replaces the responder set by the fixture. It measures in the same way but also caps the
    // height at the maximum it is given.
    nativeText->SetDisplaySizeResponder([](const std::string& record, float maxWidth,
                                           float maxHeight) -> std::optional<std::string> {
        const std::string text = nlohmann::json::parse(record).value("text", std::string());
        const double width = 20.0 * Engine::TextElementCount(text);
        const double lines = maxWidth > 0 && width > maxWidth ? std::ceil(width / maxWidth) : 1;
        // 400 characters are 8000 units, or 40 lines in a width of 200, so 1200 units high. Asked
        // with the box's height of 80, the answer would be 80 and the text would seem to fit.
        const double height = std::min<double>(text.empty() ? 0 : 30.0 * lines, maxHeight);
        return nlohmann::json{{"x", std::min<double>(width, maxWidth)}, {"y", height}}.dump();
    });
    // Ten elements fit on a line and two lines of 30 fit within 80, so at most 20 elements remain.
    // The cut counts elements, so 20 accented letters stay with their accents, and a text of
    // exactly 20 is left as it is.
    struct Case {
        const char* name;
        NativeText::RenderType type;
        std::string text;
        std::string shown;
    } cases[] = {
        {"image, 400 wide characters", NativeText::RenderType::Png, Repeat("あ", 400), Repeat("あ", 20)},
        {"real time, 400 wide characters", NativeText::RenderType::RealTime, Repeat("あ", 400),
         Repeat("あ", 20)},
        {"image, accented letters kept whole", NativeText::RenderType::Png, Repeat("e\u0301", 30),
         Repeat("e\u0301", 20)},
        {"image, a text that fits", NativeText::RenderType::Png, std::string(20, 'x'), std::string(20, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new balloon, because a balloon keeps its place and size from an earlier
        // Setup.
        Balloon* balloon = MakeBalloon();
        // The render type has to be set before Setup, since Setup is what fits the text.
        balloon->text->SetRenderType(c.type);
        balloon->Setup(c.text, {200, 80}, {0, 0}, Color(0, 0, 0, 0), TextSize::M, HAlign::Center, false);
        EXPECT_EQ(balloon->text->text(), c.shown);
    }

    // A balloon not yet sized has no limit: its text stays whole.
    Balloon* unsized = MakeBalloon();
    // In the template's width of 100 this text would need 800 / 100 = 8 lines, or 240 units, far
    // more than the area's height of 40. That height does not count as a limit, because only Setup
    // gives the balloon one.
    unsized->UpdateText(std::string(40, 'x'), Color(0, 0, 0, 0), TextSize::M, HAlign::Center, false);
    EXPECT_EQ(unsized->text->text(), std::string(40, 'x'));
}

TEST_F(DecorationScene, ABalloonTakesItsFontSizeAlignmentColourAndMirror) {
    // The last two cases use values outside the enums to pin the fallbacks: an unknown alignment
    // is centred, and an unknown size gets 24, the same as S.
    struct Case {
        const char* name;
        TextSize size;
        HAlign align;
        int fontSize;
        TextAnchor anchor;
    } cases[] = {
        {"S left", TextSize::S, HAlign::Left, 24, TextAnchor::MiddleLeft},
        {"M centre", TextSize::M, HAlign::Center, 36, TextAnchor::MiddleCenter},
        {"L right", TextSize::L, HAlign::Right, 48, TextAnchor::MiddleRight},
        {"LL other alignment", TextSize::LL, static_cast<HAlign>(7), 60, TextAnchor::MiddleCenter},
        {"size missing from the table", static_cast<TextSize>(9), HAlign::Right, 24, TextAnchor::MiddleRight},
    };
    // One balloon without an edit field serves for the whole table. Setup is not called, so font
    // size, anchor and mirror must come from UpdateText alone.
    Balloon* balloon = MakeBalloon(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        balloon->UpdateText("hi", Color(0, 0, 0, 0), c.size, c.align, true);
        EXPECT_EQ(balloon->text->fontSize(), c.fontSize);
        EXPECT_EQ(balloon->text->alignment(), c.anchor);
        EXPECT_EQ(balloon->text->color(), Color(0.2f, 0.2f, 0.2f, 1)) << "no custom colour keeps the template's";
        EXPECT_TRUE(balloon->uiFlip->Horizontal());
    }
    // The loop left the balloon mirrored, so passing false has to turn the flip off again and not
    // merely leave it alone.
    balloon->UpdateText("hi", Color(1, 0, 0, 1), TextSize::S, HAlign::Left, false);
    EXPECT_EQ(balloon->text->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(balloon->uiFlip->Horizontal());
    // Without an edit field this does nothing.
    balloon->ShowTextField(true);
}

TEST_F(DecorationScene, TextStampsColourTextAndPlateByStyleOrCustomColours) {
    // The custom text colour is the switch. While it is all zero, the style sets both colours and
    // a custom plate is ignored, as the white case shows with its blue plate. Once it is set, both
    // custom colours are taken as given, so an all-zero plate removes the plate even from
    // WhiteWithBg.
    struct Case {
        const char* name;
        TextStampType type;
        Color customText;
        Color customPlate;
        Color text;
        Color plate;
    } cases[] = {
        {"white", TextStampType::White, {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"black", TextStampType::Black, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {"black on white", TextStampType::BlackWithBg, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}},
        {"white on black", TextStampType::WhiteWithBg, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}},
        {"custom red, no plate", TextStampType::WhiteWithBg, {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}},
        {"custom on custom plate", TextStampType::White, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}},
        {"unknown style keeps both", static_cast<TextStampType>(9), {0, 0, 0, 0}, {0, 0, 0, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.7f, 0.7f, 0.7f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stamp for each case, otherwise the unknown style would keep the colours of the
        // case before it and not the starting ones.
        Engine::GameObject* root = Engine::GameObject::CreateUI("Stamp", canvasRoot->transform());
        auto* stamp = root->AddComponent<TextStamp>();
        stamp->background = root->AddComponent<Tamsine::UI::ExImage>();
        stamp->text = Engine::GameObject::CreateUI("Text", root->transform())->AddComponent<NativeText>();
        // These starting greys match no style in the table, so the last case can tell colours that
        // were left alone from colours that were set.
        stamp->text->SetColor({0.3f, 0.3f, 0.3f, 1});
        stamp->background->SetColor({0.7f, 0.7f, 0.7f, 1});
        stamp->Setup(c.type, "#stamp", c.customText, c.customPlate);
        EXPECT_EQ(stamp->text->text(), "#stamp");
        EXPECT_EQ(stamp->text->color(), c.text);
        EXPECT_EQ(stamp->background->color(), c.plate);
    }
}

// ---- the GIF list, opened directly: no screen of the app opens it

Engine::GameObject* BuildGifLayerOfTest(Engine::Transform* parent) {
    // Builds the fixed parts of the screen and returns the root, as the template registry expects.
    // The cell template is not set here: Open() adds it, because the tests differ in what a cell
    // contains.
    Engine::GameObject* root = Engine::GameObject::CreateUI("GifLayer", parent);
    auto* layer = root->AddComponent<Tamsine::UI::GifLayer>();
    layer->contentRoot = Engine::GameObject::CreateUI("Content", root->transform())->transform();
    layer->inputField = Engine::GameObject::CreateUI("Search", root->transform())->AddComponent<Engine::InputField>();
    layer->closeBtn = Engine::GameObject::CreateUI("Close", root->transform())->AddComponent<Tamsine::UI::ExButton>();
    return root;
}

class GifLayerScene : public DecorationScene {
protected:
    // Registering and unregistering follow the life of the fixture, so the path does not keep
    // pointing to this test tree once a test has ended.
    GifLayerScene() { Engine::Templates::Register(Path(), &BuildGifLayerOfTest); }
    ~GifLayerScene() override { Engine::Templates::Unregister(Path()); }
    // Uses the same sub layer type that Open() asks for. If the two differed, the facade would
    // look for the screen under another path.
    static const std::string& Path() {
        return Tamsine::SubLayerTypeExtension::ToResourcePath(Tamsine::SubLayerType::Setting);
    }
    Tamsine::UI::GifLayer* Open(bool withImage) {
        Engine::Task<Tamsine::UI::GifLayer*> opening = layers->AddOverlappingAsync<Tamsine::UI::GifLayer>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::Setting);
        // The opening moves on with the frames, and three are enough to complete it. Result() is
        // read after that check.
        clock.AdvanceFrames(3);
        EXPECT_TRUE(opening.IsCompleted());
        Tamsine::UI::GifLayer* layer = Keep(opening.Result());
        // Has to be set before Setup, which makes the cells from it. The flag is captured by value
        // because the template is still used after Open() has returned.
        layer->cellTemplate = Engine::Template<Engine::GameObject>([withImage](Engine::Transform* parent) {
            Engine::GameObject* cell = Engine::GameObject::CreateUI("Cell", parent);
            cell->AddComponent<Engine::Image>();
            cell->AddComponent<Tamsine::UI::ExButton>();
            if (withImage) {
                Engine::GameObject* picture = Engine::GameObject::CreateUI("Picture", cell->transform());
                picture->AddComponent<Engine::RawImage>();
                picture->AddComponent<Tamsine::AnimatedImage>();
            }
            return cell;
        });
        return layer;
    }
    static std::vector<Engine::GameObject*> Cells(Tamsine::UI::GifLayer* layer) {
        std::vector<Engine::GameObject*> cells;
        for (std::size_t i = 0; i < layer->contentRoot->childCount(); ++i) {
            Engine::GameObject* cell = layer->contentRoot->GetChild(i)->gameObject();
            // A destroyed cell may still be listed as a child, and a cell can be made but left
            // inactive. Both are skipped, so the result holds just the cells that show.
            if (cell->IsAlive() && cell->activeSelf()) cells.push_back(cell);
        }
        return cells;
    }
};

TEST_F(GifLayerScene, CellsFollowTheListAndReportTheirAddress) {
    Tamsine::UI::GifLayer* layer = Open(true);
    std::vector<std::string> picked;
    auto picks = layer->selectGifObservable().Subscribe([&](const std::string& url) { picked.push_back(url); });
    layer->Setup({"https://gif.example/a.gif", "https://gif.example/b.gif"});
    std::vector<Engine::GameObject*> cells = Cells(layer);
    ASSERT_EQ(cells.size(), 2u);
    // Compares a part of the address, so the test does not depend on the exact form in which the
    // image keeps it.
    EXPECT_THAT(cells[0]->GetComponentInChildren<Tamsine::AnimatedImage>()->url(), testing::HasSubstr("gif.example/a"));
    UiKitTest::Click(cells[1]->GetComponent<Tamsine::UI::ExButton>());
    EXPECT_EQ(picked, std::vector<std::string>{"https://gif.example/b.gif"});

    // A second Setup replaces the list and does not add to it. One clock step passes before the
    // count, so that cells removed at the end of a frame are gone.
    layer->Setup({});
    clock.Advance();
    EXPECT_TRUE(Cells(layer).empty()) << "an empty list leaves no cells";
    picks.Dispose();
}

TEST_F(GifLayerScene, OnlyWebAddressesLoadButEveryCellWithAnImageShows) {
    Tamsine::UI::GifLayer* layer = Open(true);
    // Neither address has a web scheme, so the images keep an empty url. The cells are made and
    // shown all the same, which keeps one cell for each entry of the list.
    layer->Setup({"file:///etc/passwd", "javascript:alert(1)"});
    std::vector<Engine::GameObject*> cells = Cells(layer);
    ASSERT_EQ(cells.size(), 2u);
    for (Engine::GameObject* cell : cells) EXPECT_EQ(cell->GetComponentInChildren<Tamsine::AnimatedImage>()->url(), "");
}

TEST_F(GifLayerScene, CellsWithoutAnAnimatedImageStayHidden) {
    Tamsine::UI::GifLayer* layer = Open(false);
    layer->Setup({"https://gif.example/a.gif"});
    // The cell exists as a child but is inactive, so childCount gives 1 while Cells() gives none.
    EXPECT_EQ(layer->contentRoot->childCount(), 1u);
    EXPECT_TRUE(Cells(layer).empty());
}

TEST_F(GifLayerScene, TheSearchTextAndTheCloseButtonReachTheCaller) {
    Tamsine::UI::GifLayer* layer = Open(true);
    // Tells whether the screen still exists after it has closed. The raw layer pointer must not be
    // used from then on.
    Engine::ObjectRef<Tamsine::UI::GifLayer> alive = layer;
    std::vector<std::string> searched;
    auto searches = layer->SearchObservable().Subscribe([&](const std::string& text) { searched.push_back(text); });
    // Invokes the event that the input field raises when editing ends, so the text must reach the
    // stream without a separate search button.
    layer->inputField->onEndEdit().Invoke("cats");
    EXPECT_EQ(searched, std::vector<std::string>{"cats"});
    UiKitTest::Click(layer->closeBtn.Get());
    // The screen does not have to vanish within the click: 30 frames give the close time to finish
    // before the reference is checked.
    clock.AdvanceFrames(30);
    EXPECT_FALSE(alive) << "the close button closes the screen";
    searches.Dispose();
}

}  // namespace DecorationsTesting
