// The balloon picker on the layer facade under the test clock: its rows per kind, the tabs, the
// choice and the back key, the built-in balloon table, and what the picker draws.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordBalloonItems.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordBalloonTesting {
namespace {

using Tamsine::BalloonData;
using Tamsine::BalloonSpriteHolder;
using Tamsine::BalloonType;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CoordBalloon;
using Tamsine::UI::CoordBalloonItemGroup;

const std::string& PickerPath() { return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordBalloon); }

// A tap, after the app-wide lock of an earlier tap has passed.
void Tap(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

// `count` balloons of the type, keyed PREFIX1, PREFIX2, ... with sprites of the same names.
void AddBalloons(BalloonSpriteHolder& table, BalloonType type, const std::string& prefix, int count) {
    for (int i = 1; i <= count; ++i) {
        BalloonData row;
        row.Key = prefix + std::to_string(i);
        row.Type = type;
        auto texture = Engine::Texture2D::Create(36, 24);
        texture->SetName(row.Key);
        row.Sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 36, 24), {0.5f, 0.5f});
        table.balloonList.push_back(row);
    }
}

// Nine simple balloons, no manga balloon, twenty accessories (five rows, more than the list shows).
std::shared_ptr<const BalloonSpriteHolder> FixtureTable() {
    auto table = std::make_shared<BalloonSpriteHolder>();
    AddBalloons(*table, BalloonType::Simple, "s", 9);
    AddBalloons(*table, BalloonType::Accessory, "a", 20);
    return table;
}

class CoordBalloonTest : public UiKitTest::UiKitFixture {
protected:
    CoordBalloonTest() {
        CoordBalloon::RegisterTemplate();
        builtIn = Engine::Templates::Find(PickerPath());
    }
    ~CoordBalloonTest() override {
        subscriptions.Dispose();
        if (builtIn) Engine::Templates::Register(PickerPath(), builtIn->builder);
    }

    // Opens the picker; with a table, the picker's template is given that table instead of the
    // built-in one.
    CoordBalloon* Open(std::shared_ptr<const BalloonSpriteHolder> table = nullptr) {
        if (table)
            Engine::Templates::Register(PickerPath(), [source = builtIn, table](Engine::Transform* parent) {
                Engine::GameObject* root = source->builder(parent);
                root->GetComponent<CoordBalloon>()->spriteHolder = table;
                return root;
            });
        CoordBalloon* picker = Keep(Await(layers->AddAsync<CoordBalloon>(LayerType::Middle, SubLayerType::CoordBalloon)));
        clock.AdvanceSeconds(0.3);
        if (picker)
            subscriptions.Add(picker->SelectedObs().Subscribe([this](const std::string& key) { chosen.push_back(key); }));
        return picker;
    }
    void TapTab(CoordBalloon* picker, BalloonType type) {
        ASSERT_NE(picker->Tab(type), nullptr);
        Tap(picker->Tab(type)->Button());
        clock.Advance();
    }
    bool PickerShown() { return layers->Exists(LayerType::Middle, SubLayerType::CoordBalloon); }

    // Row sizes and ids of the loaded rows.
    static std::vector<std::size_t> RowSizes(const CoordBalloon* picker) {
        std::vector<std::size_t> sizes;
        for (const auto& record : picker->CurrentData())
            sizes.push_back(dynamic_cast<const CoordBalloonItemGroup::Data&>(*record).BalloonDataList.size());
        return sizes;
    }
    static std::vector<std::uint64_t> RowIds(const CoordBalloon* picker) {
        std::vector<std::uint64_t> ids;
        for (const auto& record : picker->CurrentData()) ids.push_back(record->id);
        return ids;
    }
    // Per shown row, top first, the sprite names of its shown cells.
    static std::vector<std::vector<std::string>> ShownCells(const CoordBalloon* picker) {
        std::vector<std::vector<std::string>> rows;
        for (CoordBalloonItemGroup* group : picker->balloonList->ShownRows()) {
            std::vector<std::string> cells;
            for (const auto& item : group->balloonItems)
                if (item->gameObject()->activeSelf()) cells.push_back(item->Shown() ? item->Shown()->name() : "?");
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<bool> TabsOn(const CoordBalloon* picker) {
        return {picker->Tab(BalloonType::Simple)->IsOn(), picker->Tab(BalloonType::Manga)->IsOn(),
                picker->Tab(BalloonType::Accessory)->IsOn()};
    }
    static float Offset(const CoordBalloon* picker) {
        return picker->balloonList->scrollListView->Scroller()->ScrollOffset();
    }

    std::shared_ptr<const Engine::Detail::TemplateSource> builtIn;
    std::vector<std::string> chosen;
    Engine::CompositeDisposable subscriptions;
};

struct RowsCase {
    const char* name;
    BalloonType type;
    std::vector<std::size_t> sizes;
    std::vector<std::vector<std::string>> shown;
    std::vector<bool> tabsOn;
};

class BalloonRowsTest : public CoordBalloonTest, public ::testing::WithParamInterface<RowsCase> {};

// Rows of four in table order; the last row's spare cells are hidden, a kind without balloons
// shows an empty list.
TEST_P(BalloonRowsTest, AKindIsCutIntoRowsOfFourInTableOrder) {
    const RowsCase& c = GetParam();
    CoordBalloon* picker = Open(FixtureTable());
    ASSERT_NE(picker, nullptr);
    if (c.type != BalloonType::Simple) TapTab(picker, c.type);
    EXPECT_EQ(picker->CurrentTabType(), c.type);
    EXPECT_EQ(TabsOn(picker), c.tabsOn);
    EXPECT_EQ(RowSizes(picker), c.sizes);
    std::vector<std::uint64_t> ids;
    for (std::size_t i = 1; i <= c.sizes.size(); ++i) ids.push_back(i);
    EXPECT_EQ(RowIds(picker), ids);
    EXPECT_EQ(ShownCells(picker), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BalloonRowsTest,
    ::testing::Values(RowsCase{"NineSimple", BalloonType::Simple, {4, 4, 1},
                               {{"s1", "s2", "s3", "s4"}, {"s5", "s6", "s7", "s8"}, {"s9"}}, {true, false, false}},
                      RowsCase{"NoManga", BalloonType::Manga, {}, {}, {false, true, false}},
                      RowsCase{"TwentyAccessories", BalloonType::Accessory, {4, 4, 4, 4, 4},
                               {{"a1", "a2", "a3", "a4"}, {"a5", "a6", "a7", "a8"}, {"a9", "a10", "a11", "a12"},
                                {"a13", "a14", "a15", "a16"}},
                               {false, false, true}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CoordBalloonTest, SwitchingTabsReloadsFromTheTopWithRowIdsFromOne) {
    CoordBalloon* picker = Open(FixtureTable());
    ASSERT_NE(picker, nullptr);
    TapTab(picker, BalloonType::Accessory);
    picker->balloonList->scrollListView->ToIndex(4);
    clock.Advance();
    ASSERT_GT(Offset(picker), 0.0f);
    ASSERT_EQ(ShownCells(picker).back(), (std::vector<std::string>{"a17", "a18", "a19", "a20"}));

    TapTab(picker, BalloonType::Simple);
    EXPECT_EQ(Offset(picker), 0.0f);
    EXPECT_EQ(RowIds(picker), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(ShownCells(picker).front(), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));

    // Back to the long list: from its top again, not where it was left.
    TapTab(picker, BalloonType::Accessory);
    EXPECT_EQ(Offset(picker), 0.0f);
    EXPECT_EQ(RowIds(picker), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ShownCells(picker).front(), (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
    // Cells recycled from the other kind show this kind's balloons only.
    for (const auto& row : ShownCells(picker))
        for (const std::string& name : row) EXPECT_EQ(name[0], 'a') << name;
    EXPECT_TRUE(chosen.empty());
}

struct ChoiceCase {
    const char* name;
    // The listener closes the picker itself, inside its callback.
    bool listenerDisposes;
};

class BalloonChoiceTest : public CoordBalloonTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BalloonChoiceTest, TheFirstTapReportsTheKeyAndClosesThePicker) {
    CoordBalloon* picker = Open(FixtureTable());
    ASSERT_NE(picker, nullptr);
    if (GetParam().listenerDisposes)
        subscriptions.Add(picker->SelectedObs().Subscribe([picker](const std::string&) { picker->Dispose(); }));
    TapTab(picker, BalloonType::Accessory);
    CoordBalloonItemGroup* second = picker->balloonList->ShownRows().at(1);
    Tap(second->balloonItems[2]->button.Get());
    // A second tap before the picker has gone chooses nothing more.
    Tap(second->balloonItems[3]->button.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(chosen, std::vector<std::string>{"a7"});
    EXPECT_TRUE(picker->Closed());
    EXPECT_FALSE(PickerShown());
}

INSTANTIATE_TEST_SUITE_P(Listeners, BalloonChoiceTest,
                         ::testing::Values(ChoiceCase{"PickerClosesItself", false},
                                           ChoiceCase{"ListenerClosesIt", true}),
                         [](const auto& info) { return info.param.name; });

// A row whose picture could not be loaded keeps its place but cannot be placed: a tap on it
// chooses nothing and the picker stays.
TEST_F(CoordBalloonTest, ABalloonWithoutAPictureChoosesNothing) {
    auto table = std::make_shared<BalloonSpriteHolder>();
    AddBalloons(*table, BalloonType::Simple, "s", 2);
    table->balloonList[0].Sprite = nullptr;
    CoordBalloon* picker = Open(table);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(ShownCells(picker), (std::vector<std::vector<std::string>>{{"?", "s2"}}));
    Tap(picker->balloonList->ShownRows().at(0)->balloonItems[0]->button.Get());
    EXPECT_FALSE(picker->TapBalloon("s1"));
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(PickerShown());
    Tap(picker->balloonList->ShownRows().at(0)->balloonItems[1]->button.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(chosen, std::vector<std::string>{"s2"});
}

TEST_F(CoordBalloonTest, TheBackKeyClosesWithoutAChoiceAndTheNextOpeningStartsOnSimple) {
    CoordBalloon* picker = Open(FixtureTable());
    ASSERT_NE(picker, nullptr);
    TapTab(picker, BalloonType::Accessory);
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(picker->Closed());
    EXPECT_FALSE(PickerShown());
    EXPECT_TRUE(chosen.empty());

    CoordBalloon* again = Open(FixtureTable());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurrentTabType(), BalloonType::Simple);
    EXPECT_EQ(TabsOn(again), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(RowSizes(again), (std::vector<std::size_t>{4, 4, 1}));
}

// The probe's way in: a key of any kind is found on its tab, scrolled to and tapped; a key the
// table lacks taps nothing.
TEST_F(CoordBalloonTest, TappingABalloonByKeyOpensItsTabAndChoosesIt) {
    CoordBalloon* picker = Open(FixtureTable());
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->TapBalloon("no_such_balloon"));
    EXPECT_FALSE(picker->TapBalloon(""));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(picker->TapBalloon("a19"));
    EXPECT_EQ(picker->CurrentTabType(), BalloonType::Accessory);
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(chosen, std::vector<std::string>{"a19"});
    EXPECT_FALSE(PickerShown());
}

// Drafts and posts store the first three keys; the picker reports a sprite's name and the finish
// screen looks the balloon up by key, so the two must be equal for every row.
TEST_F(CoordBalloonTest, TheBuiltInTableKeysEveryBalloonByItsSpriteName) {
    const BalloonSpriteHolder table = BalloonSpriteHolder::Load();
    std::set<std::string> keys;
    for (const BalloonData& row : table.balloonList) {
        ASSERT_NE(row.Sprite, nullptr) << row.Key;
        EXPECT_EQ(row.Sprite->name(), row.Key);
        EXPECT_TRUE(keys.insert(row.Key).second) << "twice: " << row.Key;
        // The text area lies inside the picture.
        const Engine::Vector2 size{row.Sprite->rect().width(), row.Sprite->rect().height()};
        EXPECT_GT(row.TextRectSize.x, 0) << row.Key;
        EXPECT_GT(row.TextRectSize.y, 0) << row.Key;
        EXPECT_LE(std::abs(row.TextPosition.x) * 2 + row.TextRectSize.x, size.x) << row.Key;
        EXPECT_LE(std::abs(row.TextPosition.y) * 2 + row.TextRectSize.y, size.y) << row.Key;
    }
    for (const char* stored : {"simple_01", "manga_01", "accessory_01"}) ASSERT_NE(table.Get(stored), nullptr) << stored;
    EXPECT_EQ(table.Get("simple_01")->Type, BalloonType::Simple);
    EXPECT_EQ(table.Get("manga_01")->Type, BalloonType::Manga);
    EXPECT_EQ(table.Get("accessory_01")->Type, BalloonType::Accessory);
    for (BalloonType type : {BalloonType::Simple, BalloonType::Manga, BalloonType::Accessory})
        EXPECT_GE(table.GetList(type).size(), 4u) << static_cast<int>(type);

    // What the built-in picker reports for a tap is such a key.
    CoordBalloon* picker = Open();
    ASSERT_NE(picker, nullptr);
    Tap(picker->balloonList->ShownRows().at(0)->balloonItems[0]->button.Get());
    clock.AdvanceSeconds(0.5);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], table.GetList(BalloonType::Simple).front().Key);
}

TEST_F(CoordBalloonTest, EachTabOfThePickerDrawsTheTabLabels) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    CoordBalloon* picker = Open();
    ASSERT_NE(picker, nullptr);
    for (const auto& [type, file] : {std::pair{BalloonType::Simple, "coord_balloon_simple.png"},
                                     std::pair{BalloonType::Manga, "coord_balloon_manga.png"},
                                     std::pair{BalloonType::Accessory, "coord_balloon_accessory.png"}}) {
        TapTab(picker, type);
        clock.AdvanceSeconds(0.2);
        const auto path = ScreenText::PictureFolder() / file;
        ASSERT_TRUE(Engine::Screenshot::WritePng(path.string()));
        EXPECT_TRUE(ScreenText::Shows(path, {"シンプル", "マンガ", "アクセサリー"})) << file;
    }
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordBalloonTesting
