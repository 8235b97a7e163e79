// Where the list puts its rows: positions and content height, the start positions of a binding,
// the jumps, what counts as in view, and the scroll offset the rows follow.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/framework/ui/AsyncScrollListView/AsyncListTestScene.h"
#include "tests/support/CaseName.h"

namespace AsyncListTest::Layout {
namespace {

// Scrolls the list down in steps of `step` until it is at its end, so that every row is measured.
void ScrollThrough(ListScene& scene, float step) {
    for (int i = 0; i < 1000 && scene.scroller->NormalizedPosition() < 1; ++i) scene.scroller->MoveContentPosY(step);
}

struct PositionCase {
    const char* name;
    float viewHeight;
    float cellSpace;
    std::optional<std::pair<float, float>> padding;
    std::vector<float> expectedY;
    float expectedContent;
};

class RowPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(RowPositions, RowsSitBelowThePaddingAndTheRowsAboveThem) {
    const PositionCase& c = GetParam();
    ListScene scene({.viewHeight = c.viewHeight, .cellSpace = c.cellSpace, .padding = c.padding});
    scene.Bind(ListScene::RowsA({100, 50, 80}));
    EXPECT_EQ(scene.Positions(), c.expectedY);
    EXPECT_FLOAT_EQ(scene.ContentHeight(), c.expectedContent);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AsyncScrollList, RowPositions,
    testing::Values(
        // 10 + 10 + (110 + 60 + 90 - 10): the last gap is not counted.
        PositionCase{"space_10_as_padding", 200, 10, std::nullopt, {-10, -120, -180}, 270},
        PositionCase{"content_at_least_the_view", 400, 10, std::nullopt, {-10, -120, -180}, 400},
        PositionCase{"own_paddings", 200, 10, std::make_pair(5.0f, 7.0f), {-5, -115, -175}, 262},
        PositionCase{"no_space", 200, 0, std::nullopt, {0, -100, -150}, 230}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(AsyncScrollList, AnEmptyBindingShowsNothingAndTheFirstAddLaysOutFromRowZero) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA({}));
    EXPECT_TRUE(scene.Active().empty());
    EXPECT_EQ(scene.list->CurrentDisplayIndexRp().Value(), (std::pair{-1, -1}));

    scene.rows.Add(std::make_shared<RowA>(7, 120));
    EXPECT_EQ(scene.Active(), (std::vector<std::pair<int, std::uint64_t>>{{0, 7}}));
    EXPECT_EQ(scene.Positions(), std::vector<float>{-10});
    EXPECT_FLOAT_EQ(scene.ContentHeight(), 200);
    EXPECT_EQ(scene.list->CurrentDisplayIndexRp().Value(), (std::pair{0, 0}));
}

TEST(AsyncScrollList, NoneAndTopLayOutFromTheTopAlike) {
    std::vector<std::vector<std::pair<int, std::uint64_t>>> shown;
    for (ScrollPos position : {ScrollPos::None, ScrollPos::Top}) {
        ListScene scene({.cellSpace = 10});
        scene.Bind(ListScene::RowsA(Heights(10, 60)), position);
        EXPECT_FLOAT_EQ(scene.Offset(), 0);
        EXPECT_FLOAT_EQ(scene.Positions().front(), -10);
        shown.push_back(scene.Active());
    }
    EXPECT_EQ(shown[0], shown[1]);
    // Rows until they are taller than the view: 70 x 3 = 210 > 200.
    EXPECT_EQ(shown[0].size(), 3u);
}

TEST(AsyncScrollList, BottomEndsOneBottomPaddingAboveTheViewsBottomEdge) {
    ListScene scene({.cellSpace = 10, .padding = std::make_pair(4.0f, 6.0f)});
    scene.Bind(ListScene::RowsA(Heights(10, 60)), ScrollPos::Bottom);
    EXPECT_FLOAT_EQ(scene.scroller->NormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scene.Offset(), scene.ContentHeight() - 200);
    AsyncListCellView* last = scene.CellShowing(10);
    ASSERT_NE(last, nullptr);
    const float lastBottom = last->RectTransform()->anchoredPosition().y - 60;
    EXPECT_FLOAT_EQ(lastBottom, -(scene.ContentHeight() - 6));
    EXPECT_EQ(scene.ActiveRows().back(), 9);
}

TEST(AsyncScrollList, BottomWithRowsShorterThanTheViewStartsAtTheTop) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA({40, 40}), ScrollPos::Bottom);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -60}));
    EXPECT_FLOAT_EQ(scene.ContentHeight(), 200);
}

TEST(AsyncScrollList, JumpsToTheFirstAndTheLastRowEqualToTopAndToBottom) {
    const auto state = [](int jump) {
        ListScene scene({.cellSpace = 10});
        scene.Bind(ListScene::RowsA(Heights(20, 60)));
        scene.list->ToIndex(8);
        if (jump == 0) scene.list->ToTop();
        if (jump == 1) scene.list->ToIndex(0);
        if (jump == 2) scene.list->ToBottom();
        if (jump == 3) scene.list->ToIndex(19);
        if (jump == 4) scene.list->ToIndex(500);
        return std::make_pair(scene.Active(), scene.Offset());
    };
    EXPECT_EQ(state(0), state(1));
    EXPECT_EQ(state(2), state(3));
    EXPECT_EQ(state(2), state(4));
    EXPECT_EQ(state(2).first.back().first, 19);
}

TEST(AsyncScrollList, ToIndexOfARowWhoseFollowersDoNotFillTheViewEndsAtTheBottom) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(20, 60)));
    // Rows 18 and 19 are 140 high together.
    scene.list->ToIndex(18);
    EXPECT_FLOAT_EQ(scene.scroller->NormalizedPosition(), 1);
    EXPECT_EQ(scene.ActiveRows().back(), 19);
}

TEST(AsyncScrollList, AfterToIndexTheRowsAboveGrowTheContentAndTheOffsetFollowsThem) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 60)));
    scene.list->ToIndex(12);
    // Row 12 is the first measured row; the check bound rows above it while they touched the view,
    // scrolling by their heights.
    EXPECT_FALSE(scene.list->CellHeightCache().contains(9));
    ASSERT_TRUE(scene.ScreenTop(13).has_value());
    const float rowTop = *scene.ScreenTop(13);
    const float contentBefore = scene.ContentHeight();
    for (int step = 0; step < 5; ++step) {
        scene.scroller->MoveContentPosY(-20);
        ASSERT_TRUE(scene.ScreenTop(13).has_value());
    }
    EXPECT_GT(scene.ContentHeight(), contentBefore);
    EXPECT_FLOAT_EQ(*scene.ScreenTop(13), rowTop - 100);
    EXPECT_TRUE(scene.list->CellHeightCache().contains(9));
}

TEST(AsyncScrollList, ToIndexWithNoRowsDoesNothing) {
    ListScene scene;
    scene.Bind(ListScene::RowsA({}));
    scene.list->ToIndex(3);
    scene.list->ToBottom();
    EXPECT_TRUE(scene.Active().empty());
}

// A cell flatter than one unit counts as one unit tall about its centre line.
TEST(AsyncScrollList, AFlatCellCountsAsVisibleWhenItsCentreLineIsNearTheView) {
    for (float height : {0.0f, 1.0f}) {
        ListScene scene;
        // The second row's top edge lies 0.4 below the view's bottom edge.
        scene.Bind(ListScene::RowsA({200.4f, height, 50}));
        scene.list->CheckOutBoundsCell();
        scene.list->CheckOutBoundsCell();
        // Row 1 is kept either way (in view, or the row beyond the edge); only a row in view
        // brings the next one in as the row beyond.
        const std::vector<int> rows = scene.ActiveRows();
        ASSERT_NE(std::find(rows.begin(), rows.end(), 1), rows.end()) << "height " << height;
        const bool shown = std::find(rows.begin(), rows.end(), 2) != rows.end();
        EXPECT_EQ(shown, height == 0) << "height " << height;
    }
}

TEST(AsyncScrollList, ScrollingKeepsCellsForTheRowsInViewPlusOneAtAnEdge) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(50, 60)));
    for (int step = 0; step < 100; ++step) {
        scene.scroller->MoveContentPosY(37);
        const std::vector<int> rows = scene.ActiveRows();
        ASSERT_FALSE(rows.empty());
        // Consecutive rows that cover the view: at most 200 / 70 + 2 in view, plus one beyond.
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1);
        EXPECT_LE(rows.size(), 6u);
        const float top = scene.Offset();
        const auto& cache = scene.list->CellHeightCache();
        float y = 10;
        for (int row = 0; row < rows.front(); ++row) y += cache.at(row);
        // Only the gap below the row above may show at the view's top.
        EXPECT_LE(y, top + 10 + 0.01f) << "the first active row starts below the view's top";
    }
    EXPECT_EQ(scene.list->CurrentDisplayIndexRp().Value().second, 49);
    EXPECT_LE(scene.journal.created, 6);
}

TEST(AsyncScrollList, AStepThatCarriesEveryRowOutOfViewLaysOutTheRowUnderTheOffset) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(40, 60)));
    ScrollThrough(scene, 50);
    scene.list->ToTop();
    ASSERT_EQ(scene.ActiveRows().front(), 0);

    // Row 21 spans 10 + 21 x 70 = 1480 .. 1550.
    scene.scroller->MoveContentPosY(1500);
    EXPECT_FLOAT_EQ(scene.Offset(), 1500);
    const std::vector<int> rows = scene.ActiveRows();
    ASSERT_FALSE(rows.empty());
    // Row 20 is the one found out of view above it.
    EXPECT_EQ(rows.front(), 20);
    EXPECT_NE(std::find(rows.begin(), rows.end(), 21), rows.end());
    EXPECT_GE(rows.back(), 23);
    // Row 22 (id 23) lies 1550 - 1500 below the view's top edge, the screen's top.
    EXPECT_FLOAT_EQ(*scene.ScreenTop(23), 1334 - (10 + 22 * 70 - 1500));
}

TEST(AsyncScrollList, TheNormalizedPositionIsZeroWhenTheContentIsAsTallAsTheView) {
    ListScene scene;
    scene.Bind(ListScene::RowsA({100, 100}));
    ASSERT_FLOAT_EQ(scene.ContentHeight(), 200);
    scene.scroller->MoveContentPosY(30);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
    EXPECT_EQ(scene.scroller->NormalizedPosition(), 0);
    EXPECT_FALSE(std::isnan(scene.scroller->NormalizedPosition()));
}

TEST(AsyncScrollList, ThePoolHangsUnderTheListSizedLikeTheView) {
    ListScene scene;
    Engine::Transform* pool = scene.list->PoolRoot();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "Pool");
    EXPECT_EQ(pool->parent(), scene.list->transform());
    EXPECT_EQ(static_cast<Engine::RectTransform*>(pool)->rect().size(), (Vector2{750, 200}));
}

}  // namespace
}  // namespace AsyncListTest::Layout
