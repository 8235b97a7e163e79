// The theme list on the node tree under the test clock: its rows per theme, the tiles of a row,
// jumps, the shown-range and viewed-item reports, and a rebuild at the same place.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordListPartsTemplates.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/coord/ThemeListItems.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "tests/app/ui/SwiperTestScene.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace ThemeListTest {
namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Tamsine::ItemShow;
using Tamsine::Coord::ThemeInfo;
using Tamsine::UI::CoordListItemData;
using Tamsine::UI::ThemeItemGroup;
using Tamsine::UI::ThemeItemOwnerLabelItem;
using Tamsine::UI::ThemeList;
using Tamsine::UI::ThemeNameItem;
using Lines = std::vector<std::string>;

// The defaults describe one owned dress, so an id and perhaps a category are enough for most
// items. Tests fill the fields by position, so a field inserted in the middle would shift the
// values after it.
struct ItemFields {
    std::string id;
    pb::ItemCategory category = pb::DRESS;
    bool rental = false;
    bool rented = false;
    ItemShow flags = ItemShow::Bg;
    int count = 1;
};

std::shared_ptr<CoordListItemData> MakeItem(const ItemFields& fields) {
    return std::make_shared<CoordListItemData>(
        fields.id, std::vector<pb::ItemMaster::ThemeInfo>{}, fields.category, pb::ItemRarity::NONE,
        Engine::Rx::ReactiveProperty<int>(fields.count), 0, 0, 0, Engine::Rx::ReactiveProperty<bool>(false), fields.flags,
        fields.rental, fields.rented);
}

// An empty item list is allowed and leads to a theme with a name row and no tiles.
ThemeInfo Theme(std::string name, const std::vector<ItemFields>& items) {
    ThemeInfo theme;
    theme.ThemeName = std::move(name);
    for (const ItemFields& fields : items) theme.ItemList.push_back(MakeItem(fields));
    return theme;
}

// `count` owned dresses named PREFIX1, PREFIX2, ...
std::vector<ItemFields> Owned(const std::string& prefix, int count, pb::ItemCategory category = pb::DRESS) {
    std::vector<ItemFields> items;
    for (int i = 1; i <= count; ++i) items.push_back({prefix + std::to_string(i), category});
    return items;
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
std::vector<ItemFields> Join(std::vector<ItemFields> a, const std::vector<ItemFields>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The row of a record as "name NAME", "label rental|own" or "tiles ID,ID".
std::string Describe(const Brivel::AsyncScrollListView::AsyncListItemData* record) {
    if (const auto* name = dynamic_cast<const ThemeNameItem::Data*>(record)) return "name " + name->label;
    if (const auto* label = dynamic_cast<const ThemeItemOwnerLabelItem::Data*>(record))
        return std::string("label ") + (label->isRental ? "rental" : "own");
    if (const auto* group = dynamic_cast<const ThemeItemGroup::Data*>(record)) {
        std::string ids;
        for (const auto& item : group->ItemList) ids += (ids.empty() ? "" : ",") + item->ItemId();
        return "tiles " + ids;
    }
    // A cast gives null for a record of another kind and for a null record alike, so either ends
    // up here and shows as a mismatch in the compared rows.
    return "?";
}

// Places one list in an area 750 wide and 600 high and records its selections, first-row indexes
// and viewed items. The subscriptions exist before a test calls Open, so the reports of the first
// binding are caught too.
struct ThemeScene : SwiperTest::SwiperStage {
    ThemeScene() {
        // The parts have to be registered before Load asks for the list's template by its path.
        Tamsine::UI::CoordListPartsTemplates::Register();
        Engine::RectTransform* area = MakeRect("themeLayout", canvas, 0, 300, 750, 600);
        list = Engine::Template<ThemeList>::Load(ThemeList::TemplatePath).Instantiate(area);
        list->SelectObs().Subscribe([this](const std::pair<std::string, bool>& s) { selected.push_back(s); });
        list->IndexObs().Subscribe([this](const std::int32_t& i) { indexes.push_back(i); });
        list->OnViewItemObs().Subscribe([this](const std::vector<std::string>& ids) {
            std::string line;
            // One report becomes one line of ids joined by commas, so a test can compare a whole
            // tile row as text.
            for (const auto& id : ids) line += (line.empty() ? "" : ",") + id;
            viewed.push_back(line);
        });
        clock.Advance();
    }

    Lines Rows() const {
        Lines lines;
        // There is no display data before the first Open, and the result is then an empty list.
        if (!list->DisplayData()) return lines;
        for (const auto& record : list->DisplayData()->Items()) lines.push_back(Describe(record.get()));
        return lines;
    }
    // The rows the list shows now, top first.
    std::vector<int> Shown() const {
        std::vector<int> rows;
        for (AsyncListCellView* cell : list->scrollListView->ActiveCells()) rows.push_back(cell->currentIndex);
        return rows;
    }
    // Only cells now in use are searched, so null can also mean that the row exists but is
    // scrolled away. Current() is checked first because a cell may hold no record.
    ThemeItemGroup* TileRowShowing(const std::string& firstId) const {
        for (AsyncListCellView* cell : list->scrollListView->ActiveCells())
            if (auto* group = dynamic_cast<ThemeItemGroup*>(cell))
                if (group->Current() && group->Current()->ItemList.front()->ItemId() == firstId) return group;
        return nullptr;
    }
    float Offset() const { return list->scrollListView->Scroller()->ScrollOffset(); }
    float ViewTop() const { return list->scrollListView->Scroller()->View()->GetWorldCorners()[1].y; }
    // The row whose cell holds the view's top edge, and how far its top is above that edge.
    std::pair<int, float> TopRow() const {
        const float top = ViewTop();
        for (AsyncListCellView* cell : list->scrollListView->ActiveCells()) {
            const auto corners = cell->RectTransform()->GetWorldCorners();
            // Corner 1 gives the cell's top and corner 0 its bottom, with half a unit of slack for
            // rounding. For a view edge at 600, a cell from 600 down to 540 matches, while the one
            // above it, from 750 down to 600, does not, because 600 is not below 599.5.
            if (corners[1].y >= top - 0.5f && corners[0].y < top - 0.5f) return {cell->currentIndex, corners[1].y - top};
        }
        // No cell covers the edge, for example before anything is bound. The -1 matches no row.
        return {-1, 0};
    }

    ThemeList* list = nullptr;
    std::vector<std::pair<std::string, bool>> selected;
    std::vector<std::int32_t> indexes;
    Lines viewed;
};

struct RowsCase {
    const char* name;
    std::vector<ThemeInfo> themes;
    Lines rows;
};

// Each theme gives a name row and then tile rows of at most five, so seven dresses and two places
// make rows of 5, 2 and 2. Owner labels appear once a theme has a rental item, with the rental
// items first. Items of the two kinds never share a row: s1 and s3 stand together, and s2, which
// lies between them in the input, comes after.
std::vector<RowsCase> RowsCases() {
    return {
        {"SevenFashionAndTwoRoomOwned",
         {Theme("Spring", Join(Owned("d", 7), Owned("r", 2, pb::PLACE)))},
         {"name Spring", "tiles d1,d2,d3,d4,d5", "tiles d6,d7", "tiles r1,r2"}},
        {"RentalAndOwned",
         {Theme("Shop", {{"o1", pb::HAIR}, {"s1", pb::DRESS, true}, {"o2", pb::SPACE}, {"s2", pb::TOP, true},
                         {"s3", pb::EYE, true}})},
         {"name Shop", "label rental", "tiles s1,s3", "tiles s2", "label own", "tiles o1", "tiles o2"}},
        {"OnlyRental", {Theme("Rent", {{"s1", pb::HAIR_ACC, true}})}, {"name Rent", "label rental", "tiles s1"}},
        {"EmptyThemeAndOrder",
         {Theme("Empty", {}), Theme("Next", Owned("n", 1))},
         {"name Empty", "name Next", "tiles n1"}},
        // Categories of neither kind have no row.
        {"NoRowForOtherKinds", {Theme("Odd", {{"g1", pb::GIPHY}, {"f1", pb::FACELINE}})}, {"name Odd", "tiles f1"}},
    };
}

class ThemeRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ThemeRowsTest, RowsFollowTheThemes) {
    ThemeScene scene;
    // The rows are read straight after Open without moving the clock, so Open has to build them
    // before it returns.
    scene.list->Open(GetParam().themes);
    EXPECT_EQ(scene.Rows(), GetParam().rows);
    // Row ids count from 1 in row order.
    const auto records = scene.list->DisplayData()->Items();
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]->id, i + 1);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeRowsTest, ::testing::ValuesIn(RowsCases()),
                         [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST(ThemeListTest, TilesShowTheirRecordsAndARentedRentalItemIsAlwaysMarked) {
    ThemeScene scene;
    scene.list->Open({Theme("Shop", {{"s1", pb::DRESS, true, true, ItemShow::Bg},
                                     {"s2", pb::DRESS, true, false, ItemShow::Bg | ItemShow::Disable},
                                     {"s3", pb::DRESS, true, false, ItemShow::Bg | ItemShow::Count, 0}}),
                      Theme("Mine", {{"o1", pb::DRESS, false, false, ItemShow::Bg | ItemShow::Count, 3}})});
    scene.clock.AdvanceFrames(2);
    ThemeItemGroup* rental = scene.TileRowShowing("s1");
    ASSERT_NE(rental, nullptr);
    Tamsine::Item* rented = rental->themeItems[0].Get();
    // The record of s1 carries only Bg, so both marks come from its rental and rented fields.
    EXPECT_TRUE(rented->HasOption(ItemShow::Disable | ItemShow::Rented));
    // Only a rented rental item keeps the marks.
    EXPECT_FALSE(rental->themeItems[1]->HasOption(ItemShow::Disable));
    // The item asks for a count but has 0, so its tile stays and the text is empty, while o1 with
    // 3 shows x3.
    EXPECT_TRUE(rental->themeItems[2]->gameObject()->activeSelf());
    EXPECT_EQ(rental->themeItems[2]->count->text(), "");
    // A tile row has five tiles and this one holds three items, so the last two are switched off.
    EXPECT_FALSE(rental->themeItems[3]->gameObject()->activeSelf());
    EXPECT_FALSE(rental->themeItems[4]->gameObject()->activeSelf());

    ThemeItemGroup* own = scene.TileRowShowing("o1");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->themeItems[0]->count->text(), "x3");
    EXPECT_EQ(own->themeItems[0]->ItemId(), "o1");

    // A tap reports the item and whether it comes from the rental shop.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(rental->themeItems[1]->btnMain.Get());
    // This test uses the kit's Click directly, so it has to clear the lock of the first tap by
    // itself.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(own->themeItems[0]->btnMain.Get());
    // The item s2 is reported although its record carries Disable, because the tile dropped that
    // mark.
    EXPECT_EQ(scene.selected, (std::vector<std::pair<std::string, bool>>{{"s2", true}, {"o1", false}}));
}

// Twenty themes of a name row and one row of five: 40 rows, (60 + 150) x 20 high.
std::vector<ThemeInfo> TwentyThemes(const std::string& prefix = "t") {
    // Theme N takes row 2N for its name and row 2N + 1 for its tiles, so row 10 is the name of t5
    // and row 20 that of t10.
    std::vector<ThemeInfo> themes;
    for (int i = 0; i < 20; ++i) themes.push_back(Theme(prefix + std::to_string(i), Owned(prefix + std::to_string(i) + "-", 5)));
    return themes;
}

TEST(ThemeListTest, ToIndexPutsTheRowAtTheTopOrStopsAtEitherEnd) {
    ThemeScene scene;
    scene.list->Open(TwentyThemes());
    scene.clock.AdvanceFrames(2);
    scene.list->ToIndex(10);
    scene.clock.AdvanceFrames(2);
    EXPECT_EQ(scene.TopRow().first, 10);
    EXPECT_NEAR(scene.TopRow().second, 0, 0.5f);
    ASSERT_FALSE(scene.indexes.empty());
    // Compared with the first active cell and not with 10, since a cell just above the view's edge
    // may still be active.
    EXPECT_EQ(scene.indexes.back(), scene.Shown().front());

    scene.list->ToIndex(0);
    scene.clock.AdvanceFrames(2);
    EXPECT_EQ(scene.TopRow().first, 0);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);

    // Row 39 is the last and only 150 high, so it cannot reach the top of a view of 600. It and
    // all indexes beyond it stop at the end. The last value is the largest 32-bit int, where
    // adding to the index would overflow.
    for (int past : {39, 40, 1000, 2147483647}) {
        scene.list->ToIndex(past);
        scene.clock.AdvanceFrames(2);
        EXPECT_EQ(scene.Shown().back(), 39) << past;
    }
    // The smallest int is written as a subtraction because 2147483648 does not fit into an int.
    // Negative indexes stop at the first row.
    scene.list->ToIndex(-2147483647 - 1);
    scene.clock.AdvanceFrames(2);
    EXPECT_EQ(scene.Shown().front(), 0);
}

TEST(ThemeListTest, EachBindingOfATileRowReportsItsItemsOnce) {
    ThemeScene scene;
    scene.list->Open(TwentyThemes());
    // Three themes are 3 x 210 = 630 high, just more than the view, so its lower edge cuts through
    // the tiles of t2.
    scene.clock.AdvanceFrames(3);
    // 600 high: rows 0..5 (t0 to t2 with their tiles) are bound.
    const Lines first = scene.viewed;
    // A set as large as the list means that no line was reported twice.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    EXPECT_EQ(first.front(), "t0-1,t0-2,t0-3,t0-4,t0-5");
    EXPECT_EQ(scene.indexes.back(), 0);

    scene.viewed.clear();
    scene.clock.AdvanceFrames(10);
    EXPECT_TRUE(scene.viewed.empty()) << "nothing new came into view";

    scene.list->ToIndex(20);
    scene.clock.AdvanceFrames(3);
    ASSERT_FALSE(scene.viewed.empty());
    // Row 20 is a name row and reports no items, so the first report comes from the tiles in row
    // 21.
    EXPECT_EQ(scene.viewed.front(), "t10-1,t10-2,t10-3,t10-4,t10-5");
    EXPECT_EQ(std::set<std::string>(scene.viewed.begin(), scene.viewed.end()).size(), scene.viewed.size());
}

TEST(ThemeListTest, AReloadOfTheSameStructureKeepsThePlaceAndRebindsWhatIsShown) {
    ThemeScene scene;
    scene.list->Reload(TwentyThemes());
    EXPECT_FALSE(scene.list->DisplayData().has_value()) << "a reload before the first open does nothing";

    scene.list->Open(TwentyThemes());
    scene.clock.AdvanceFrames(2);
    scene.list->ToIndex(12);
    scene.clock.AdvanceFrames(2);
    const auto top = scene.TopRow();
    ASSERT_EQ(top.first, 12);
    scene.viewed.clear();

    // The new themes give the same number and kinds of rows with other names and ids, so only the
    // contents tell whether the shown cells were bound again.
    scene.list->Reload(TwentyThemes("u"));
    scene.clock.AdvanceFrames(2);
    EXPECT_EQ(scene.TopRow().first, top.first);
    EXPECT_NEAR(scene.TopRow().second, top.second, 0.5f);
    // Row 12 is the name row of theme 6, since each theme takes two rows.
    EXPECT_EQ(scene.Rows()[12], "name u6");
    ASSERT_NE(scene.TileRowShowing("u6-1"), nullptr) << "the shown cells show the new rows";
    EXPECT_EQ(scene.TileRowShowing("t6-1"), nullptr);
    EXPECT_FALSE(scene.viewed.empty());

    // Fewer rows: the place is clamped to what is left and no report names a row that is gone.
    scene.indexes.clear();
    // Forty rows shrink to two while the list stands at row 12, which no longer exists.
    scene.list->Reload({Theme("only", Owned("o", 2))});
    // Thirty frames leave time for a late report that might still carry an old index.
    scene.clock.AdvanceFrames(30);
    EXPECT_EQ(scene.Rows(), (Lines{"name only", "tiles o1,o2"}));
    for (int row : scene.Shown()) EXPECT_LT(row, 2);
    for (std::int32_t index : scene.indexes) EXPECT_LT(index, 2);
}

TEST(ThemeListTest, NamesArePlainTextAndTheRowsStopAtTheirLimit) {
    ThemeScene scene;
    std::vector<ThemeInfo> themes;
    themes.push_back(Theme("<color=red>赤</color>", {}));
    // One name row and 3000 themes of two rows each make 6001 rows, so the check below holds only
    // while MaxRows is not above that number.
    for (int i = 0; i < 3000; ++i) themes.push_back(Theme("x", Owned("i", 1)));
    scene.list->Open(themes);
    EXPECT_EQ(scene.list->DisplayData()->Count(), static_cast<int>(ThemeList::MaxRows));
    scene.clock.AdvanceFrames(2);
    auto* cell = dynamic_cast<ThemeNameItem*>(scene.list->scrollListView->ActiveCells().front());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelText->text(), "<color=red>赤</color>");
    // With rich text off the tags stay visible as typed, so a theme's name cannot change how its
    // label looks.
    EXPECT_FALSE(cell->labelText->supportRichText());
}

TEST(ThemeListTest, TheListWithItsOwnerLabelsDrawsItsTexts) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    ThemeScene scene;
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    // One theme mixes rental and owned items, so both owner labels appear in a single picture.
    scene.list->Open({Theme("はるのテーマ", {{"s1", pb::DRESS, true, true}, {"s2", pb::DRESS, true}, {"o1", pb::HAIR},
                                            {"o2", pb::PLACE}})});
    scene.clock.AdvanceFrames(10);
    // A frame is rendered explicitly after the ten clock frames, so the screenshot shows the list
    // as it was last laid out.
    Engine::CameraRenderer::RenderFrame();
    const auto file = ScreenText::PictureFolder() / "coord_theme_list.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"はるのテーマ", "レンタル", "所持アイテム"}));
    // Ends the installation made for this picture, so tests that run later do not inherit it.
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace ThemeListTest
