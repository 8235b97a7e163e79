// Where lists and grids put their elements and how long they make the content: hand-computed
// rectangles for each axis and order, the pushed-up short reverse list, the loop spans and the grid
// margins.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "LayoutGroupTestScene.h"

namespace LayoutGroupTest {
namespace {

// The table below fills this with designated initialisers, which must follow the order of
// declaration: moving a member here breaks the rows that name it. Members a row leaves out keep
// the defaults given here.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique, not empty, and made of letters,
    // digits or underscores.
    const char* name = "";
    Vector2 viewport{};
    bool horizontal = false;
    bool grid = false;
    bool reverse = false;
    bool loop = false;
    // Read for lists only; a grid row that set it would change nothing.
    bool topAnchor = false;
    Engine::RectOffset padding{};
    float spacing = 0;
    // The gap between rows of a vertical grid or columns of a horizontal one. Lists ignore it.
    float spacing2 = 0;
    int count = 3;
    Vector2 cellSize{100, 100};
    // GetLocalPosition of these indexes.
    std::vector<std::pair<int, Rect>> positions{};
    // The content's size along the scrolling axis: its width when horizontal, otherwise its
    // height.
    float contentLength = 0;
    // True only when the content is strictly longer than the viewport: 300 in a viewport of 300 is
    // false.
    bool effective = false;
    // The content's preset.
    Vector2 contentAnchorMin{};
    Vector2 contentAnchorMax{};
    Vector2 contentPivot{};
    // Grids: the columns (rows when horizontal) and the padding Initialize leaves.
    int columns = 0;
    // Centring replaces the padding across the scrolling axis and leaves the other two sides: {20,
    // 20, 5, 7} becomes {40, 40, 5, 7}. Not compared for lists.
    Engine::RectOffset paddingAfter{};
};

// Padding reads left, right, top, bottom, and y falls downwards. In the first row element 1 starts
// at 20 + 100 + 10 = 130 down, and the content is 20 + 3 * 100 + 2 * 10 + 10 = 350 long. In the
// loop rows one sequence spans 5 * (100 + 10) = 550, the gap after the last element included but
// no padding. Vertically, element 4 is at -460, so index -1 is at -460 + 550 = 90 and index -6 at
// 640. Three columns take 3 * 300 + 2 * 10 = 920, which leaves 80 of 1000 for two margins of 40.
const LayoutCase LayoutCases[] = {
    {.name = "VerticalPaddedAndSpaced",
     .viewport = {300, 300},
     .padding = {0, 0, 20, 10},
     .spacing = 10,
     .positions = {{0, {0, -20, 100, 100}}, {1, {0, -130, 100, 100}}, {2, {0, -240, 100, 100}}},
     .contentLength = 350,
     .effective = true,
     .contentAnchorMin = {0, 1},
     .contentAnchorMax = {1, 1},
     .contentPivot = {0, 1}},
    {.name = "VerticalReverse",
     .viewport = {300, 300},
     .reverse = true,
     .padding = {5, 0, 20, 10},
     .spacing = 10,
     .positions = {{0, {5, 10, 100, 100}}, {1, {5, 120, 100, 100}}, {2, {5, 230, 100, 100}}},
     .contentLength = 350,
     .effective = true,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {1, 0},
     .contentPivot = {0, 0}},
    {.name = "VerticalReverseTopAnchorShortListIsPushedUp",
     .viewport = {300, 500},
     .reverse = true,
     .topAnchor = true,
     .padding = {0, 0, 10, 20},
     .count = 2,
     .positions = {{0, {0, 290, 100, 100}}, {1, {0, 390, 100, 100}}},
     .contentLength = 500,
     .effective = false,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {1, 0},
     .contentPivot = {0, 0}},
    {.name = "VerticalReverseTopAnchorLongListStays",
     .viewport = {300, 200},
     .reverse = true,
     .topAnchor = true,
     .padding = {0, 0, 10, 20},
     .positions = {{0, {0, 20, 100, 100}}, {2, {0, 220, 100, 100}}},
     .contentLength = 330,
     .effective = true,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {1, 0},
     .contentPivot = {0, 0}},
    {.name = "Horizontal",
     .viewport = {300, 300},
     .horizontal = true,
     .padding = {15, 5, 7, 0},
     .spacing = 10,
     .positions = {{0, {15, -7, 100, 100}}, {1, {125, -7, 100, 100}}, {2, {235, -7, 100, 100}}},
     .contentLength = 340,
     .effective = true,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {0, 1},
     .contentPivot = {0, 0.5f}},
    {.name = "HorizontalReverse",
     .viewport = {300, 300},
     .horizontal = true,
     .reverse = true,
     .padding = {5, 15, 7, 0},
     .spacing = 10,
     .positions = {{0, {-15, -7, 100, 100}}, {1, {-125, -7, 100, 100}}, {2, {-235, -7, 100, 100}}},
     .contentLength = 340,
     .effective = true,
     .contentAnchorMin = {1, 0},
     .contentAnchorMax = {1, 1},
     .contentPivot = {1, 0.5f}},
    // The offset enters the start as well: the short list is pushed to the left end.
    {.name = "HorizontalReverseTopAnchorShortListIsPushedLeft",
     .viewport = {500, 300},
     .horizontal = true,
     .reverse = true,
     .topAnchor = true,
     .padding = {10, 20, 0, 0},
     .count = 2,
     .positions = {{0, {-290, 0, 100, 100}}, {1, {-390, 0, 100, 100}}},
     .contentLength = 500,
     .effective = false,
     .contentAnchorMin = {1, 0},
     .contentAnchorMax = {1, 1},
     .contentPivot = {1, 0.5f}},
    // Without elements the last rectangle is the zero one: the bottom padding alone.
    {.name = "EmptyListIsItsPadding",
     .viewport = {300, 300},
     .padding = {0, 0, 20, 10},
     .count = 0,
     .positions = {{0, {0, 0, 0, 0}}, {-1, {0, 0, 0, 0}}},
     .contentLength = 10,
     .effective = false,
     .contentAnchorMin = {0, 1},
     .contentAnchorMax = {1, 1},
     .contentPivot = {0, 1}},
    // Loop spans: element count + k lies one whole sequence beyond element k.
    {.name = "VerticalLoopSpans",
     .viewport = {300, 300},
     .loop = true,
     .padding = {0, 0, 20, 0},
     .spacing = 10,
     .count = 5,
     .positions = {{-1, {0, 90, 100, 100}},
                   {5, {0, -570, 100, 100}},
                   {7, {0, -790, 100, 100}},
                   {-6, {0, 640, 100, 100}}},
     .contentLength = 560,
     .effective = true,
     .contentAnchorMin = {0, 1},
     .contentAnchorMax = {1, 1},
     .contentPivot = {0, 1}},
    {.name = "VerticalReverseLoopSpans",
     .viewport = {300, 300},
     .reverse = true,
     .loop = true,
     .padding = {0, 0, 0, 10},
     .spacing = 10,
     .count = 5,
     .positions = {{-1, {0, -100, 100, 100}}, {5, {0, 560, 100, 100}}, {-6, {0, -650, 100, 100}}},
     .contentLength = 550,
     .effective = true,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {1, 0},
     .contentPivot = {0, 0}},
    {.name = "HorizontalLoopSpans",
     .viewport = {300, 300},
     .horizontal = true,
     .loop = true,
     .padding = {15, 0, 0, 0},
     .spacing = 10,
     .count = 5,
     .positions = {{-1, {-95, 0, 100, 100}}, {5, {565, 0, 100, 100}}, {-6, {-645, 0, 100, 100}}},
     .contentLength = 555,
     .effective = true,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {0, 1},
     .contentPivot = {0, 0.5f}},
    {.name = "HorizontalReverseLoopSpans",
     .viewport = {300, 300},
     .horizontal = true,
     .reverse = true,
     .loop = true,
     .padding = {0, 15, 0, 0},
     .spacing = 10,
     .count = 5,
     .positions = {{-1, {95, 0, 100, 100}}, {5, {-565, 0, 100, 100}}, {-6, {645, 0, 100, 100}}},
     .contentLength = 555,
     .effective = true,
     .contentAnchorMin = {1, 0},
     .contentAnchorMax = {1, 1},
     .contentPivot = {1, 0.5f}},
    // Three 300-wide columns fit 1000 with 20 at the sides; they are centred with 40 each side.
    {.name = "GridColumnsAreCentred",
     .viewport = {1000, 600},
     .grid = true,
     .padding = {20, 20, 5, 7},
     .spacing = 10,
     .spacing2 = 6,
     .count = 7,
     .cellSize = {300, 100},
     .positions = {{0, {40, -5, 300, 100}},
                   {1, {350, -5, 300, 100}},
                   {2, {660, -5, 300, 100}},
                   {3, {40, -111, 300, 100}},
                   {6, {40, -217, 300, 100}}},
     .contentLength = 324,
     .effective = false,
     .contentAnchorMin = {0, 1},
     .contentAnchorMax = {1, 1},
     .contentPivot = {0, 1},
     .columns = 3,
     .paddingAfter = {40, 40, 5, 7}},
    // An element wider than the viewport: one column, a negative margin.
    {.name = "GridOfOneColumn",
     .viewport = {200, 300},
     .grid = true,
     .padding = {10, 10, 0, 0},
     .cellSize = {300, 100},
     .positions = {{0, {-50, 0, 300, 100}}, {1, {-50, -100, 300, 100}}, {2, {-50, -200, 300, 100}}},
     .contentLength = 300,
     .effective = false,
     .contentAnchorMin = {0, 1},
     .contentAnchorMax = {1, 1},
     .contentPivot = {0, 1},
     .columns = 1,
     .paddingAfter = {-50, -50, 0, 0}},
    // The mirror image: two 100-high rows fit 350, centred with 70 above and below; columns fill
    // from the top and the next one starts spacing2 to the right.
    {.name = "HorizontalGridRowsAreCentred",
     .viewport = {600, 350},
     .horizontal = true,
     .grid = true,
     .padding = {10, 12, 20, 20},
     .spacing = 10,
     .spacing2 = 6,
     .count = 5,
     .positions = {{0, {10, -70, 100, 100}},
                   {1, {10, -180, 100, 100}},
                   {2, {116, -70, 100, 100}},
                   {3, {116, -180, 100, 100}},
                   {4, {222, -70, 100, 100}}},
     .contentLength = 334,
     .effective = false,
     .contentAnchorMin = {0, 0},
     .contentAnchorMax = {0, 1},
     .contentPivot = {0, 1},
     .columns = 2,
     .paddingAfter = {10, 12, 70, 70}},
};

class LayoutTableTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTableTest, ElementsContentAndCellsStandWhereComputed) {
    const LayoutCase& c = GetParam();
    SceneOptions options;
    options.viewport = c.viewport;
    options.horizontal = c.horizontal;
    options.grid = c.grid;
    options.configure = [&c](LayoutGroup& group) {
        group.padding = c.padding;
        group.spacing = c.spacing;
        group.reverse = c.reverse;
        group.loop = c.loop;
        // The anchor names the corner a reversed list starts from. Positions count from there, so
        // a horizontal one runs to negative x: with 15 of right padding, element 0 is at -15.
        if (c.reverse) group.anchor = c.horizontal ? Engine::TextAnchor::UpperRight : Engine::TextAnchor::LowerLeft;
        // Each option exists on one kind of group only, so the cast decides whether it applies.
        if (auto* list = dynamic_cast<LayoutGroupList*>(&group)) list->topAnchor = c.topAnchor;
        if (auto* grid = dynamic_cast<LayoutGroupGrid*>(&group)) grid->spacing2 = c.spacing2;
    };
    LayoutGroupScene scene(options);
    // Must precede Init, which already lays out the elements and fills the first cells.
    scene.data.cellSize = c.cellSize;
    scene.Init(c.count);
    // The group's first update comes in the fourth frame after creation. Five frames go past it,
    // so the checks also cover what that update does to the layout.
    scene.clock.AdvanceFrames(5);

    // Indexes need not name real elements: the loop rows ask beyond both ends, and the empty list
    // expects a zero rectangle for 0 and -1.
    for (const auto& [index, expected] : c.positions) {
        SCOPED_TRACE(index);
        ExpectRect(scene.group->GetLocalPosition(index), expected);
    }
    const Rect content = scene.content->rect();
    EXPECT_FLOAT_EQ(c.horizontal ? content.width() : content.height(), c.contentLength);
    EXPECT_EQ(scene.group->EffectiveScroll(), c.effective);
    EXPECT_EQ(scene.content->anchorMin(), c.contentAnchorMin);
    EXPECT_EQ(scene.content->anchorMax(), c.contentAnchorMax);
    EXPECT_EQ(scene.content->pivot(), c.contentPivot);

    // Every cell stands on its element.
    for (const auto& [index, item] : scene.group->activeItems()) {
        SCOPED_TRACE(index);
        EXPECT_EQ(item->RectTransform()->anchoredPosition(), scene.group->GetLocalPosition(index).position());
    }
    // The loop above checks nothing when there are no cells, so the empty case needs its own
    // assertion.
    if (c.count == 0) {
        EXPECT_TRUE(scene.group->activeItems().empty());
    }
    // List rows leave columns at 0 and paddingAfter empty, and must not be compared.
    if (const auto* grid = dynamic_cast<const LayoutGroupGrid*>(scene.group)) {
        EXPECT_EQ(grid->ColumnCount(), c.columns);
        EXPECT_EQ(grid->padding, c.paddingAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTableTest, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The offset is whatever the viewport has left over after padding and elements, and has to be
// worked out again at each count change.
TEST(LayoutGroupLayoutTest, ShorterReverseListsFollowTheirContentAsItChanges) {
    SceneOptions options;
    options.viewport = {300, 500};
    options.configure = [](LayoutGroup& group) {
        group.reverse = true;
        group.anchor = Engine::TextAnchor::LowerLeft;
        group.padding = {0, 0, 10, 20};
        // This cast is unchecked, so the scene has to build a list: the options must not ask for a
        // grid.
        static_cast<LayoutGroupList&>(group).topAnchor = true;
    };
    LayoutGroupScene scene(options);
    scene.Init(2);
    auto* list = static_cast<LayoutGroupList*>(scene.group);
    // Two elements need 10 + 200 + 20 = 230 of the 500, which leaves 270. The later steps build on
    // this, hence the ASSERT.
    ASSERT_FLOAT_EQ(list->bottomPaddingOffset(), 270);

    // One more element: 100 less to push; the cells move with it.
    scene.data.ids = {0, 1, 2};
    // The ids are changed first because this call matches the existing cells against the data at
    // once.
    scene.group->UpdateElementCount(3);
    EXPECT_FLOAT_EQ(list->bottomPaddingOffset(), 170);
    // The bottom padding of 20 plus the offset of 170.
    ExpectRect(scene.group->GetLocalPosition(0), {0, 190, 100, 100});
    // No frame has passed since the count changed, so the call itself must have moved the cell:
    // 190 + 100 = 290.
    EXPECT_FLOAT_EQ(scene.CellAt(1)->RectTransform()->anchoredPosition().y, 290);
    // The offset counts towards the length, 330 + 170, so a short list fills the viewport exactly.
    EXPECT_FLOAT_EQ(scene.content->rect().height(), 500);

    // Longer than the viewport: no offset left.
    scene.data.ids = {0, 1, 2, 3, 4, 5};
    scene.group->UpdateElementCount(6);
    EXPECT_FLOAT_EQ(list->bottomPaddingOffset(), 0);
    ExpectRect(scene.group->GetLocalPosition(0), {0, 20, 100, 100});
    // 10 + 600 + 20, now without any offset.
    EXPECT_FLOAT_EQ(scene.content->rect().height(), 630);
}

// With zero width and no spacing set, another column takes no room, so counting columns for as
// long as they fit would not end by itself.
TEST(LayoutGroupLayoutTest, AGridOfElementsWithoutWidthStillEndsItsColumnCount) {
    SceneOptions options;
    options.viewport = {1000, 600};
    options.grid = true;
    LayoutGroupScene scene(options);
    scene.data.cellSize = {0, 50};
    scene.Init(3);

    // The columns never advance, so the count stops at one; the margin centres that column.
    auto* grid = static_cast<LayoutGroupGrid*>(scene.group);
    EXPECT_EQ(grid->ColumnCount(), 1);
    // Half of the 1000 left over by a column of width 0.
    EXPECT_EQ(grid->padding.left, 500);
    // Although the column count is one, element 2 is expected in the first row at y 0, not two
    // rows down at -100.
    ExpectRect(scene.group->GetLocalPosition(2), {500, 0, 0, 50});
}

TEST(LayoutGroupLayoutTest, EveryContentSizingRaisesEffectiveScroll) {
    LayoutGroupScene scene;
    std::vector<bool> raised;
    // Subscribed before Init, so that the event from the first sizing is caught as well.
    scene.group->onChangeEffectiveScroll().Subscribe([&](bool effective) { raised.push_back(effective); });

    scene.Init(2);
    // The same value again, and then a longer list.
    scene.group->UpdateElementCount(2);
    scene.data.ids = {0, 1, 2, 3};
    scene.group->UpdateElementCount(4);
    scene.clock.AdvanceFrames(5);

    // Two elements are 200 long in a 300 high viewport, which gives false twice; four are 400
    // long, which gives true. The repeated false shows that the event is raised without a change
    // of value, and the five frames add no further event.
    EXPECT_EQ(raised, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(scene.group->EffectiveScroll());
}

struct LoopIndexCase {
    bool loop;
    int count;
    int index;
    // In the order dataIndex, loops, sign. When wrapping applies, index = dataIndex + sign * loops
    // * count.
    LayoutGroup::LoopPosition expected;
};

// Integer division truncates toward zero, so a negative index with a remainder needs one loop
// more. For -6 and count 5 the quotient is -1 and the remainder -1, giving data index 4 and 2
// loops, and 4 - 2 * 5 = -6. For -5 the remainder is 0, so it stays at 1 loop and data index 0.
TEST(LayoutGroupLayoutTest, LoopIndexWrapsBothWaysTruncatingTowardZero) {
    // INT_MIN has no positive counterpart in int, so an implementation that negates the index
    // first would overflow. Its remainder by 5 is -3, hence data index 2. Index 0, a count of 0
    // and a list that does not loop all give sign 0; in the last two the index comes back
    // unchanged, and a count of 0 must not reach the division.
    const LoopIndexCase cases[] = {
        {true, 5, 0, {0, 0, 0}},
        {true, 5, 3, {3, 0, 1}},
        {true, 5, 5, {0, 1, 1}},
        {true, 5, 7, {2, 1, 1}},
        {true, 5, -1, {4, 1, -1}},
        {true, 5, -5, {0, 1, -1}},
        {true, 5, -6, {4, 2, -1}},
        {true, 5, -10, {0, 2, -1}},
        {true, 5, INT_MAX, {2, 429496729, 1}},
        {true, 5, INT_MIN, {2, 429496730, -1}},
        {true, 0, 3, {3, 0, 0}},
        {true, 0, -3, {-3, 0, 0}},
        {false, 5, 7, {7, 0, 0}},
        {false, 5, -1, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        // These cases have no names, so the trace carries the inputs that identify a failing one.
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " count " << c.count << " index " << c.index);
        SceneOptions options;
        options.configure = [&c](LayoutGroup& group) { group.loop = c.loop; };
        LayoutGroupScene scene(options);
        scene.Init(c.count);
        const auto position = scene.group->LoopIndex(c.index);
        EXPECT_EQ(position.dataIndex, c.expected.dataIndex);
        EXPECT_EQ(position.loops, c.expected.loops);
        EXPECT_EQ(position.sign, c.expected.sign);
    }
}

// With no elements there is no data index to wrap to, so the update must not ask for any cell,
// even though a loop otherwise accepts indexes beyond its ends.
TEST(LayoutGroupLayoutTest, AnEmptyLoopingListShowsNothing) {
    SceneOptions options;
    options.configure = [](LayoutGroup& group) { group.loop = true; };
    LayoutGroupScene scene(options);
    scene.Init(0);
    scene.clock.AdvanceFrames(5);

    EXPECT_TRUE(scene.group->activeItems().empty());
    // Catches a cell that was filled and then put away, which the check of the active items would
    // miss.
    EXPECT_EQ(scene.data.fills, 0);
}

// Elements start every 110: 100 high plus a gap of 10. The point looked up is the scroll offset
// plus 150, half the viewport.
TEST(LayoutGroupLayoutTest, TheCentreElementIsTheOneUnderTheViewportsMiddle) {
    SceneOptions options;
    options.viewport = {300, 300};
    options.configure = [](LayoutGroup& group) { group.spacing = 10; };
    LayoutGroupScene scene(options);
    scene.Init(20);

    // The middle (150 down) lies in element 1 (110 to 210 down).
    int index = -1;
    // The index is handed back through the reference argument, next to the returned rectangle.
    ExpectRect(scene.group->GetCenterElementRect(index), {0, -110, 100, 100});
    EXPECT_EQ(index, 1);

    scene.ScrollTo({0, 500}, 5);
    // The middle is now 650 down, exactly the far edge of element 5 (550 to 650), so that edge
    // still counts as inside.
    ExpectRect(scene.group->GetCenterElementRect(index), {0, -550, 100, 100});
    EXPECT_EQ(index, 5);

    // Past the end nothing is under the middle: the last element.
    scene.scroll->SetMovementType(Engine::ScrollRect::MovementType::Unrestricted);
    scene.ScrollTo({0, 5000}, 5);
    // The middle is at 5150, while the content ends at 20 * 110 - 10 = 2190. Element 19 starts at
    // 19 * 110 = 2090.
    ExpectRect(scene.group->GetCenterElementRect(index), {0, -2090, 100, 100});
    EXPECT_EQ(index, 19);
}

}  // namespace
}  // namespace LayoutGroupTest
