/*
 * Drives CoordMenu through the fixture's layers and hand-moved clock, checking its entries, the
 * codes they raise, the decorations it rebuilds and the picture it draws. A test opens a menu with
 * Open, feeds it through Setup, then reads buttons, labels or the children of decoParent. The
 * Modes table drives both the entry test and the drawing test, and its first row also supplies the
 * codes for the click test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordMenuTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordMenu;

// One row of Modes: the two flags handed to Setup and the entries then expected. The list must
// keep the scan order of Shown, since the vectors are compared element by element.
struct Mode {
    const char* name;
    bool rental;
    bool multi;
    std::vector<UiEvent> shown;
};

class CoordMenuTest : public UiKitTest::UiKitFixture {
protected:
    CoordMenuTest() { Tamsine::UI::CoordScreenTemplates::Register(); }

    // AddFirstAsync yields null while such a menu is already on the layer, so a loop has to close
    // the old one and move the clock on before calling this again. The 0.3 seconds let the opening
    // run on before a test touches the menu.
    CoordMenu* Open() {
        CoordMenu* menu = Keep(Await(layers->AddFirstAsync<CoordMenu>(LayerType::Front, SubLayerType::CoordMenu)));
        clock.AdvanceSeconds(0.3);
        return menu;
    }
    // Collects the codes whose button exists and is active together with its parents, so an entry
    // hidden through its container counts as hidden too. The result follows the order of the list
    // in the loop, not the layout.
    static std::vector<UiEvent> Shown(CoordMenu* menu) {
        std::vector<UiEvent> shown;
        for (UiEvent code : {UiEvent::MenuCustomAvatar, UiEvent::MenuCustomRoom, UiEvent::MenuCustomTheme, UiEvent::MenuAI,
                             UiEvent::MenuLog, UiEvent::DraftList})
            if (auto* button = menu->FindEventButton(code); button && button->gameObject()->activeInHierarchy())
                shown.push_back(code);
        return shown;
    }
    static DecoItem Deco(DecoType type, std::string value, Engine::Vector3 position = {}, float scale = 1, float rotate = 0) {
        DecoItem item;
        item.DecoType = type;
        item.Value = std::move(value);
        item.Position = position;
        item.Scale = scale;
        item.Rotate = rotate;
        return item;
    }
    // Returns the children in sibling order, so an index counts the records that were drawn, not
    // those passed in. The pointers hold only until the next Setup, which replaces the children.
    static std::vector<Engine::GameObject*> Decorations(CoordMenu* menu) {
        std::vector<Engine::GameObject*> made;
        Engine::RectTransform* parent = menu->decoParent.Get();
        for (std::size_t i = 0; i < parent->childCount(); ++i) made.push_back(parent->GetChild(i)->gameObject());
        return made;
    }
};

// Rental loses MenuAI and MenuLog, multi loses DraftList, and solo keeps all six. No row sets both
// flags. The drawing test pairs its titles with these rows by position.
const Mode Modes[] = {
    {"solo", false, false,
     {UiEvent::MenuCustomAvatar, UiEvent::MenuCustomRoom, UiEvent::MenuCustomTheme, UiEvent::MenuAI, UiEvent::MenuLog,
      UiEvent::DraftList}},
    {"rental", true, false, {UiEvent::MenuCustomAvatar, UiEvent::MenuCustomRoom, UiEvent::MenuCustomTheme, UiEvent::DraftList}},
    {"multi", false, true,
     {UiEvent::MenuCustomAvatar, UiEvent::MenuCustomRoom, UiEvent::MenuCustomTheme, UiEvent::MenuAI, UiEvent::MenuLog}},
};

TEST_F(CoordMenuTest, TheEntriesFollowTheModeAndTheDraftsLabelCarriesTheCount) {
    for (const Mode& mode : Modes) {
        CoordMenu* menu = Open();
        // Both counts go to the same menu, so the second Setup has to rewrite the label from
        // 下書き(0) to 下書き(12). In multi mode the label is still filled in although its button is
        // hidden.
        for (const std::int32_t count : {0, 12}) {
            menu->Setup(false, mode.rental, mode.multi, "新しいmixコーデ", nullptr, {}, count);
            EXPECT_EQ(Shown(menu), mode.shown) << mode.name;
            EXPECT_EQ(menu->titleText->text(), "新しいmixコーデ");
            EXPECT_EQ(menu->draftBtnText->text(), "下書き(" + std::to_string(count) + ")") << mode.name;
            EXPECT_EQ(menu->thumb->transform()->localScale(), CoordMenu::PreviewSize);
        }
        menu->Close(true);
        clock.AdvanceSeconds(0.3);
    }
}

TEST_F(CoordMenuTest, EntriesRaiseTheirCodesTheBackButtonClosesSilentlyAndOnlyOneMenuOpens) {
    CoordMenu* menu = Open();
    EXPECT_EQ(Await(layers->AddFirstAsync<CoordMenu>(LayerType::Front, SubLayerType::CoordMenu)), nullptr);
    menu->Setup(false, false, false, "新しいコーデ", nullptr, {}, 0);
    std::vector<UiEvent> codes;
    Engine::Disposable heard = menu->UiEventObservable().Subscribe([&](const UiEvent& code) { codes.push_back(code); });
    for (UiEvent code : Modes[0].shown) {
        // The flag is static and so shared by the buttons; clearing it before each click keeps one
        // press from affecting the next.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(menu->FindEventButton(code)->Button());
    }
    EXPECT_EQ(codes, Modes[0].shown);

    menu->SetCloseBackButton(true);
    EXPECT_TRUE(menu->closeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(menu->backBtn->gameObject()->activeSelf());
    menu->SetCloseBackButton(false);
    EXPECT_FALSE(menu->closeBtn->gameObject()->activeSelf());
    // Drops the entries' codes, so the vector stays empty only if the back button raises nothing.
    codes.clear();
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(menu->backBtn.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CoordMenu));
    heard.Dispose();
}

TEST_F(CoordMenuTest, DecorationsAreRedrawnAsPlacedAndABalloonWithoutItsKeyDrawsNoGraphic) {
    CoordMenu* menu = Open();
    auto holder = std::make_shared<Tamsine::BalloonSpriteHolder>();
    Tamsine::BalloonData round;
    round.Key = "round";
    // The sprite is 40 x 30 and the text box 300 x 120, so the size check below can pass only if
    // the box comes from TextRectSize and not from the graphic.
    round.Sprite = Engine::Sprite::Create(Engine::Texture2D::Create(40, 30), Engine::Rect(0, 0, 40, 30), {0.5f, 0.5f}, 100);
    round.TextRectSize = {300, 120};
    round.TextPosition = {0, 10};
    holder->balloonList.push_back(round);
    // Has to be in place before Setup, which looks up the balloon keys while it builds the copies.
    menu->balloonSpriteHolder = holder;

    DecoItem known = Deco(DecoType::Balloon, "やあ", {-100, 50, 0}, 1.5f, 30);
    known.BalloonKey = "round";
    DecoItem missing = Deco(DecoType::Balloon, "どこ", {100, -50, 0});
    missing.BalloonKey = "gone";
    // Six records give five objects: None is dropped, so the Giphy record at index 5 becomes child
    // 4, while the four before it keep their indexes. Its value is a local file address, which
    // must leave the animated image without frames.
    const std::vector<DecoItem> items{Deco(DecoType::Text, "テキスト", {10, 20, 0}, 2, 90), Deco(DecoType::HashTag, "#タグ"),
                                      known, missing, Deco(DecoType::None, "skipped"),
                                      Deco(DecoType::Giphy, "file:///etc/passwd")};
    menu->Setup(false, false, false, "新しいコーデ", nullptr, items, 0);
    std::vector<Engine::GameObject*> made = Decorations(menu);
    ASSERT_EQ(made.size(), 5u) << "the record of no type is skipped";
    EXPECT_NE(made[0]->GetComponent<Tamsine::TextStamp>(), nullptr);
    EXPECT_NE(made[1]->GetComponent<Tamsine::TextStamp>(), nullptr);
    EXPECT_EQ(made[0]->transform()->localPosition(), Engine::Vector3(10, 20, 0));
    EXPECT_EQ(made[0]->transform()->localScale(), Engine::Vector3(2, 2, 1));
    EXPECT_NEAR(made[0]->transform()->localEulerAngles().z, 90, 1e-3);

    auto* drawn = made[2]->GetComponent<Tamsine::Balloon>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->textRect->sizeDelta(), Engine::Vector2(300, 120));
    auto* drawnImage = made[2]->GetComponent<Engine::Image>();
    EXPECT_TRUE(drawnImage->enabled());
    EXPECT_EQ(drawnImage->sprite(), round.Sprite);
    auto* keyless = made[3]->GetComponent<Tamsine::Balloon>();
    ASSERT_NE(keyless, nullptr);
    EXPECT_EQ(keyless->textRect->sizeDelta(), Engine::Vector2(0, 0));
    EXPECT_EQ(keyless->textRect->anchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_FALSE(made[3]->GetComponent<Engine::Image>()->enabled()) << "no box in place of the graphic";

    auto* gif = made[4]->GetComponent<Tamsine::AnimatedImage>();
    ASSERT_NE(gif, nullptr);
    EXPECT_TRUE(gif->fromOtherUsers);
    EXPECT_TRUE(gif->frames().empty());

    // A new set-up replaces the copies.
    menu->Setup(false, false, false, "新しいコーデ", nullptr, {items[0]}, 0);
    // Counted without moving the clock, so the five earlier copies must leave the parent within
    // Setup itself.
    EXPECT_EQ(Decorations(menu).size(), 1u);
}

TEST_F(CoordMenuTest, NumbersFromAnotherUsersPostNeverReachTheLayoutAsTheyAre) {
    CoordMenu* menu = Open();
    // Ordered comparisons with NaN are false, so a plain range check does not catch it. A NaN
    // coordinate is expected to become 0, while the huge ones are cut to within 100000 either way
    // and the scale to at most 100.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    menu->Setup(false, false, false, "新しいコーデ", nullptr, {Deco(DecoType::Text, "x", {nan, huge, -huge}, huge, nan)}, 0);
    Engine::Transform* placed = Decorations(menu).at(0)->transform();
    EXPECT_EQ(placed->localPosition().x, 0);
    EXPECT_LE(placed->localPosition().y, 1e5f);
    EXPECT_GE(placed->localPosition().z, -1e5f);
    EXPECT_LE(placed->localScale().x, 100);
    clock.Advance();
}

TEST_F(CoordMenuTest, TheMenuDrawsItsTitleAndEntriesInEveryMode) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    // The stamp's words are a native text: drawn, as on a phone, in place of the recording stand-in.
    auto drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // The running service is disposed first, so that Init starts it afresh with the drawing plugin
    // already registered.
    Brivel::UI::NativeTextService::Dispose();
    Engine::Platform::AndroidClassRegistration drawingRegistration = drawing->Register();
    Brivel::UI::NativeTextService::Init({750, 1334});
    const char* titles[] = {"新しいコーデ", "新しいmixコーデ", "新しいswitchコーデ"};
    int index = 0;
    for (const Mode& mode : Modes) {
        CoordMenu* menu = Open();
        auto picture = Engine::Texture2D::Create(750, 1084);
        picture->SetPixels(std::vector<Engine::Color>(750 * 1084, Engine::Color(0.75f, 0.85f, 0.95f, 1)));
        picture->Apply();
        DecoItem stamp = Deco(DecoType::Text, "かわいい", {0, 200, 0}, 2, 0);
        stamp.TextColor = {0.1f, 0.1f, 0.1f, 1};
        stamp.TextBgColor = {1, 1, 1, 1};
        menu->Setup(false, mode.rental, mode.multi, titles[index], picture, {stamp}, 0);
        clock.AdvanceSeconds(0.5);
        const auto file = ScreenText::PictureFolder() / ("coord_menu_" + std::string(mode.name) + ".png");
        ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
        std::vector<std::string> words{titles[index], "かわいい", "アバター", "ルーム", "テーマ", "戻る"};
        if (!mode.multi) words.push_back("下書き(0)");
        if (!mode.rental) words.insert(words.end(), {"おまかせ", "過去のコーデ"});
        EXPECT_TRUE(ScreenText::Shows(file, words)) << mode.name;
        // Shows proves only that words are present, so the hidden entries are checked the other
        // way: Missing has to return both words in rental mode and the drafts label in multi mode.
        const std::string read = ScreenText::Read(file);
        if (mode.rental) {
            EXPECT_EQ(ScreenText::Missing(read, {"おまかせ", "過去のコーデ"}).size(), 2u) << read;
        }
        if (mode.multi) {
            EXPECT_EQ(ScreenText::Missing(read, {"下書き"}).size(), 1u) << read;
        }
        menu->Close(true);
        clock.AdvanceSeconds(0.3);
        ++index;
    }
    // Ends the service while the plugin and its registration are still alive, then switches the
    // camera renderer off again for later tests.
    Brivel::UI::NativeTextService::Dispose();
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordMenuTesting
