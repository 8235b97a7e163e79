// How the list follows its collection: inserts above the view, removals, moves, replacements of
// the same and of another row kind, resets, batches, reloads, missing templates, and the work of
// bindings that end early.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "tests/framework/ui/AsyncScrollListView/AsyncListTestScene.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace AsyncListTest::Changes {
namespace {

std::vector<std::uint64_t> ActiveIds(const ListScene& scene) {
    std::vector<std::uint64_t> ids;
    for (const auto& [row, id] : scene.Active()) ids.push_back(id);
    return ids;
}

std::vector<std::uint64_t> IdleIds(const ListScene& scene, const RowKind& kind) {
    std::vector<std::uint64_t> ids;
    for (AsyncListCellView* cell : scene.list->IdleCells(kind)) ids.push_back(cell->dataId);
    return ids;
}

int BindsOf(const ListScene& scene, std::uint64_t id) {
    const std::string suffix = " " + std::to_string(id);
    return static_cast<int>(std::count_if(scene.journal.binds.begin(), scene.journal.binds.end(), [&](const std::string& b) {
        return b.size() > suffix.size() && b.compare(b.size() - suffix.size(), suffix.size(), suffix) == 0;
    }));
}

// The rows on screen, by id, and where their top edges are.
std::vector<std::pair<std::uint64_t, float>> OnScreen(const ListScene& scene) {
    std::vector<std::pair<std::uint64_t, float>> shown;
    for (AsyncListCellView* cell : scene.list->ActiveCells()) shown.emplace_back(cell->dataId, *scene.ScreenTop(cell->dataId));
    return shown;
}

// A cell whose binding fails before it makes its task.
class BrokenRow final : public AsyncListItemData {
public:
    using AsyncListItemData::AsyncListItemData;
};
class BrokenCell final : public AsyncListCellView {
public:
    RowKind DataType() const override { return RowKind::Of<BrokenRow>(); }
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<AsyncListItemData>) override {
        throw Engine::InvalidOperationException("the cell cannot show it");
    }
};

TEST(AsyncScrollListChanges, RemovingARowWithoutACellClearsTheIdleCellStillBoundToIt) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(20, 60)));
    // Down a few rows and a little back: the lowest row leaves the view and its cell goes idle
    // still carrying the binding.
    for (int i = 0; i < 40 && scene.ActiveRows().front() < 3; ++i) scene.scroller->MoveContentPosY(20);
    ASSERT_GE(scene.ActiveRows().front(), 3);
    for (int i = 0; i < 4; ++i) scene.scroller->MoveContentPosY(-20);
    std::vector<std::uint64_t> idle = IdleIds(scene, RowKind::Of<RowA>());
    std::erase(idle, 0u);
    ASSERT_FALSE(idle.empty());
    const std::uint64_t id = idle.front();
    const std::vector<std::uint64_t> active = ActiveIds(scene);
    ASSERT_EQ(std::find(active.begin(), active.end(), id), active.end());

    const int index = static_cast<int>(id) - 1;
    ASSERT_EQ(scene.rows[index]->id, id);
    const AsyncScrollListView::Record removed = scene.rows[index];
    scene.rows.RemoveAt(index);
    for (std::uint64_t left : IdleIds(scene, RowKind::Of<RowA>())) EXPECT_NE(left, id);

    // Shown again, the record binds afresh.
    const int bindsBefore = BindsOf(scene, id);
    scene.rows.Insert(0, removed);
    scene.list->ToTop();
    EXPECT_EQ(ActiveIds(scene).front(), id);
    EXPECT_GT(BindsOf(scene, id), bindsBefore);
}

struct InsertAboveCase {
    const char* name;
    // Reach the middle by scrolling (rows above measured) or by a jump (rows above unmeasured).
    bool scrolled;
};

class InsertAboveTheView : public testing::TestWithParam<InsertAboveCase> {};

TEST_P(InsertAboveTheView, LeavesTheRowsOnScreenWhereTheyAre) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 60)));
    if (GetParam().scrolled) {
        for (int i = 0; i < 20; ++i) scene.scroller->MoveContentPosY(40);
    } else {
        scene.list->ToIndex(12);
    }
    ASSERT_GT(scene.ActiveRows().front(), 3);
    const auto before = OnScreen(scene);
    scene.rows.Insert(1, std::make_shared<RowA>(100, 90));
    for (const auto& [id, top] : before) {
        // The row found out of view above may have gone back to its pool.
        if (top > 1334) continue;
        ASSERT_TRUE(scene.ScreenTop(id).has_value()) << "id " << id;
        EXPECT_FLOAT_EQ(*scene.ScreenTop(id), top) << "id " << id;
    }
    EXPECT_EQ(scene.journal.wrongKind, 0);

    // Scrolling back up to the new row: the rows on screen move by the scrolled distance only.
    for (int step = 0; step < 200 && !scene.CellShowing(100); ++step) {
        const std::uint64_t watched = scene.list->ActiveCells().back()->dataId;
        const float top = *scene.ScreenTop(watched);
        scene.scroller->MoveContentPosY(-15);
        if (scene.CellShowing(watched)) {
            EXPECT_FLOAT_EQ(*scene.ScreenTop(watched), top - 15) << "step " << step;
        }
    }
    ASSERT_NE(scene.CellShowing(100), nullptr);
    EXPECT_FLOAT_EQ(scene.CellShowing(100)->RectTransform()->rect().height(), 90);
}

INSTANTIATE_TEST_SUITE_P(AsyncScrollListChanges, InsertAboveTheView,
                         testing::Values(InsertAboveCase{"rows_above_measured", true},
                                         InsertAboveCase{"rows_above_unmeasured", false}),
                         [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(AsyncScrollListChanges, InsertsRemovesAndMovesKeepTheCellsInCollectionOrder) {
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.Bind(ListScene::RowsA({50, 50, 50, 50}));
    scene.rows.Insert(2, std::make_shared<RowB>(9, 30));
    EXPECT_EQ(ActiveIds(scene), (std::vector<std::uint64_t>{1, 2, 9, 3, 4}));
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -130, -170, -230}));

    scene.rows.Move(0, 3);
    EXPECT_EQ(ActiveIds(scene), (std::vector<std::uint64_t>{2, 9, 3, 1, 4}));
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -110, -170, -230}));

    scene.rows.RemoveAt(1);
    EXPECT_EQ(ActiveIds(scene), (std::vector<std::uint64_t>{2, 3, 1, 4}));
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -130, -190}));
    EXPECT_EQ(scene.list->CurrentDisplayIndexRp().Value(), (std::pair{0, 3}));
    EXPECT_EQ(IdleIds(scene, RowKind::Of<RowB>()), std::vector<std::uint64_t>{9});
    EXPECT_EQ(scene.journal.wrongKind, 0);
}

// Each active cell drew the record of the row it stands for, and says so.
void ExpectCellsShowTheirRows(const ListScene& scene) {
    for (AsyncListCellView* cell : scene.list->ActiveCells()) {
        const std::uint64_t id = scene.rows[cell->currentIndex]->id;
        EXPECT_EQ(cell->dataId, id) << "row " << cell->currentIndex;
        if (auto* a = dynamic_cast<CellA*>(cell)) {
            EXPECT_EQ(a->shownId, id) << "row " << cell->currentIndex;
        }
    }
}

struct MoveCase {
    const char* name;
    int from, to;
    // The rows after the move, by id, as the cells show them from the top.
    std::vector<std::uint64_t> shown;
};

class AMove : public testing::TestWithParam<MoveCase> {};

// A move rebinds the moved row only, wherever it lands; the other rows keep their cells.
TEST_P(AMove, RebindsOnlyTheMovedRowAndKeepsTheOthersOnTheirCells) {
    const MoveCase& c = GetParam();
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 90)));
    std::map<std::uint64_t, AsyncListCellView*> cells;
    for (AsyncListCellView* cell : scene.list->ActiveCells()) cells[cell->dataId] = cell;
    const std::size_t bindsBefore = scene.journal.binds.size();
    const std::uint64_t moved = scene.rows[c.from]->id;

    scene.rows.Move(c.from, c.to);
    if (c.to == 0) scene.list->ToTop();
    EXPECT_EQ(ActiveIds(scene), c.shown);
    ExpectCellsShowTheirRows(scene);
    // Binds only of the moved row and of rows that had no cell (brought in by the move).
    for (std::size_t i = bindsBefore; i < scene.journal.binds.size(); ++i) {
        const std::string& bind = scene.journal.binds[i];
        const std::uint64_t id = std::stoull(bind.substr(bind.rfind(' ') + 1));
        EXPECT_TRUE(id == moved || !cells.contains(id)) << bind;
    }
    for (AsyncListCellView* cell : scene.list->ActiveCells())
        if (cell->dataId != moved && cells.contains(cell->dataId)) {
            EXPECT_EQ(cell, cells[cell->dataId]);
        }
    // Rows one below the other from the top padding.
    const std::vector<float> ys = scene.Positions();
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_FLOAT_EQ(ys[i], -10 - 100.0f * static_cast<float>(i));
}

INSTANTIATE_TEST_SUITE_P(
    AsyncScrollListChanges, AMove,
    testing::Values(MoveCase{"from_below_the_view_to_the_top", 25, 0, {26, 1, 2, 3, 4, 5}},
                    MoveCase{"from_below_the_view_into_it", 25, 1, {1, 26, 2, 3, 4}},
                    MoveCase{"within_the_view", 3, 1, {1, 4, 2, 3, 5}},
                    MoveCase{"out_of_the_view", 1, 20, {1, 3, 4, 5, 6}},
                    MoveCase{"in_place", 2, 2, {1, 2, 3, 4, 5}}),
    [](const auto& info) { return Engine::Testing::CaseName(info.param.name); });

TEST(AsyncScrollListChanges, ARowMovedAboveTheViewLeavesTheRowsOnScreenWhereTheyAre) {
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 90)));
    for (int i = 0; i < 20; ++i) scene.scroller->MoveContentPosY(50);
    const std::vector<std::uint64_t> before = ActiveIds(scene);
    const std::uint64_t watched = before[before.size() / 2];
    const float top = *scene.ScreenTop(watched);

    scene.rows.Move(28, 0);
    ASSERT_TRUE(scene.ScreenTop(watched).has_value());
    EXPECT_FLOAT_EQ(*scene.ScreenTop(watched), top);
    ExpectCellsShowTheirRows(scene);
    // Scrolled back up, the moved row and the rows it passed show their own records.
    for (int i = 0; i < 40; ++i) scene.scroller->MoveContentPosY(-50);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
    EXPECT_EQ(ActiveIds(scene).front(), 29u);
    ExpectCellsShowTheirRows(scene);
}

TEST(AsyncScrollListChanges, MovesInOneScopeLayOutOnceAtTheEnd) {
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 90)));
    const std::size_t bindsBefore = scene.journal.binds.size();
    {
        auto scope = scene.list->IgnoreDisplayUpdateScope(false);
        scene.rows.Move(20, 0);
        scene.rows.Move(21, 0);
        scene.list->ToTop();
    }
    EXPECT_EQ(ActiveIds(scene), (std::vector<std::uint64_t>{22, 21, 1, 2, 3}));
    ExpectCellsShowTheirRows(scene);
    EXPECT_EQ(scene.journal.binds.size() - bindsBefore, 2u);
}

TEST(AsyncScrollListChanges, ChecksThatFindNothingMovedLeaveEveryCellWhereItIs) {
    // The row beyond an edge is kept rather than pooled and taken back on every check.
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(30, 90)));
    for (int i = 0; i < 7; ++i) scene.scroller->MoveContentPosY(35);
    const std::vector<AsyncListCellView*> active = scene.list->ActiveCells();
    const std::vector<AsyncListCellView*> idle = scene.list->IdleCells(RowKind::Of<RowA>());
    for (int i = 0; i < 3; ++i) scene.list->CheckOutBoundsCell();
    EXPECT_EQ(scene.list->ActiveCells(), active);
    EXPECT_EQ(scene.list->IdleCells(RowKind::Of<RowA>()), idle);
}

TEST(AsyncScrollListChanges, AReplacementOfTheSameKindRebindsTheRowsCell) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA({50, 50, 50}));
    AsyncListCellView* cell = scene.CellShowing(2);
    scene.rows.Set(1, std::make_shared<RowA>(2, 80));
    EXPECT_EQ(scene.CellShowing(2), cell);
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -160}));
    EXPECT_EQ(scene.journal.binds.back(), "A 1 2");
}

// A cell shows one row kind only: a replacing record of another kind takes the row as a new one.
TEST(AsyncScrollListChanges, AReplacementOfAnotherKindTakesTheRowAsARemovalAndAnInsertion) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA({50, 50, 50}));
    AsyncListCellView* oldCell = scene.CellShowing(2);
    scene.rows.Set(1, std::make_shared<RowB>(2, 80));
    AsyncListCellView* newCell = scene.CellShowing(2);
    ASSERT_NE(newCell, nullptr);
    EXPECT_NE(newCell, oldCell);
    EXPECT_EQ(newCell->DataType(), RowKind::Of<RowB>());
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -160}));
    EXPECT_EQ(scene.journal.wrongKind, 0);
    // The A cell went idle and the next A row may take it.
    EXPECT_EQ(scene.list->IdleCells(RowKind::Of<RowA>()).size(), 1u);

    // And back, the loading row too: no cell ever gets a record of another kind.
    scene.rows.Set(1, std::make_shared<RowA>(2, 40));
    scene.rows.Set(2, std::make_shared<AsyncListLoadingItem::Data>(3));
    EXPECT_EQ(scene.journal.wrongKind, 0);
    for (AsyncListCellView* cell : scene.list->ActiveCells())
        EXPECT_EQ(cell->DataType(), RowKind::OfRecord(*scene.rows[cell->currentIndex])) << "row " << cell->currentIndex;
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -120}));
}

TEST(AsyncScrollListChanges, AResetEmptiesTheDisplayAndForgetsTheHeights) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(10, 60)));
    scene.scroller->MoveContentPosY(100);
    scene.rows.Clear();
    EXPECT_TRUE(scene.Active().empty());
    EXPECT_TRUE(scene.list->CellHeightCache().empty());
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
    EXPECT_EQ(scene.list->CurrentDisplayIndexRp().Value(), (std::pair{-1, -1}));
    for (std::uint64_t id : IdleIds(scene, RowKind::Of<RowA>())) EXPECT_EQ(id, 0u);

    scene.rows.Add(std::make_shared<RowA>(50, 30));
    EXPECT_EQ(ActiveIds(scene), std::vector<std::uint64_t>{50});
}

TEST(AsyncScrollListChanges, ABatchInOneScopeLaysOutOnceAtTheEnd) {
    for (bool afterReload : {true, false}) {
        ListScene scene({.cellSpace = 10});
        scene.Bind(ListScene::RowsA(Heights(10, 60)));
        int displays = 0;
        auto counting = scene.list->OnDisplayObs().Subscribe([&](const auto&) { ++displays; });
        scene.scroller->velocityY = 5;
        {
            auto batch = scene.list->IgnoreDisplayUpdateScope(afterReload);
            for (int i = 0; i < 100; ++i) scene.rows.Insert(0, std::make_shared<RowA>(1000 + i, 60));
            EXPECT_EQ(displays, 0);
            EXPECT_EQ(ActiveIds(scene), (std::vector<std::uint64_t>{1, 2, 3})) << "the cells keep their rows meanwhile";
            EXPECT_EQ(scene.ActiveRows(), (std::vector<int>{100, 101, 102}));
        }
        EXPECT_EQ(scene.scroller->velocityY, 0);
        EXPECT_EQ(scene.journal.wrongKind, 0);
        // The rows the cells showed stay where they were on screen; the rows above them appear as
        // the offset makes room for them.
        ASSERT_TRUE(scene.ScreenTop(1).has_value());
        EXPECT_FLOAT_EQ(*scene.ScreenTop(1), 1334 - 10) << "afterReload " << afterReload;
        EXPECT_FLOAT_EQ(*scene.ScreenTop(2), 1334 - 80);
        EXPECT_GE(scene.ActiveRows().front(), 98);
        EXPECT_FLOAT_EQ(scene.Offset(), 140);
        counting.Dispose();
    }
}

TEST(AsyncScrollListChanges, ReloadSelfLaysTheRowsOutAgainOnTheNextFrame) {
    ListScene scene({.viewHeight = 300, .cellSpace = 10});
    scene.Bind(ListScene::RowsA({100, 50, 80}));
    AsyncListCellView* middle = scene.CellShowing(2);
    middle->RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 150);
    middle->ReloadSelf();
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -120, -180}));
    scene.clock.Advance();
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -120, -280}));
    EXPECT_FLOAT_EQ(scene.ContentHeight(), 10 + 10 + (110 + 160 + 90 - 10));
}

TEST(AsyncScrollListChanges, ReloadRefreshesTheRowsOnScreenAndForgetsIdleBindings) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(10, 60)));
    scene.scroller->MoveContentPosY(100);
    const std::vector<std::uint64_t> shown = ActiveIds(scene);
    scene.journal.binds.clear();
    scene.list->Reload();
    for (std::uint64_t id : shown) EXPECT_GE(BindsOf(scene, id), 1) << "id " << id;
    for (std::uint64_t id : IdleIds(scene, RowKind::Of<RowA>())) EXPECT_EQ(id, 0u);

    scene.journal.binds.clear();
    scene.list->ReloadByDataId(12345);
    EXPECT_TRUE(scene.journal.binds.empty());
    scene.list->ReloadByDataId(shown.back());
    EXPECT_EQ(scene.journal.binds.size(), 1u);
}

TEST(AsyncScrollListChanges, ARowKindWithoutATemplateEndsTheLayoutPassAtThatRow) {
    Engine::Testing::LogCapture log;
    ListScene scene({.viewHeight = 400, .registerB = false});
    auto rows = ListScene::RowsA({50, 50});
    rows.Insert(1, std::make_shared<RowB>(9, 50));
    scene.Bind(rows);
    EXPECT_EQ(scene.ActiveRows(), std::vector<int>{0});
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             RowKind::Of<RowB>().Name() + "が登録されていません。ResistPrefabで事前に登録してください"));

    // A screen may register the template when the list asks for it.
    auto late = scene.list->OnTryGetPrefabObs().Subscribe([&](const RowKind& kind) {
        if (kind == RowKind::Of<RowB>()) scene.list->RegisterPrefab(CellTemplate<CellB>(scene.journal));
    });
    scene.list->ToTop();
    EXPECT_EQ(scene.ActiveRows(), (std::vector<int>{0, 1, 2}));
    late.Dispose();
}

TEST(AsyncScrollListChanges, ATemplateWhoseCopyHasNoCellIsReportedAndDestroyed) {
    Engine::Testing::LogCapture log;
    ListScene scene({.registerA = false});
    // The copy read at registration has a cell; later copies do not.
    int built = 0;
    scene.list->RegisterPrefab(AsyncScrollListView::CellTemplate([&](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Broken", parent);
        if (built++ == 0) go->AddComponent<CellA>()->journal = &scene.journal;
        return go;
    }));
    scene.Bind(ListScene::RowsA({50}));
    EXPECT_TRUE(scene.Active().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BrokenにAsyncListCellViewを継承したコンポーネントをアタッチしてください"));
    EXPECT_EQ(scene.list->PoolRoot()->childCount(), 0u);
}

TEST(AsyncScrollListChanges, UnsuitableTemplatesAreIgnoredWithoutAMessage) {
    Engine::Testing::LogCapture log;
    ListScene scene({.registerA = false});
    scene.list->RegisterPrefab({});
    scene.list->RegisterPrefab(AsyncScrollListView::CellTemplate(
        [](Engine::Transform* parent) { return Engine::GameObject::CreateUI("Plain", parent); }));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    scene.Bind(ListScene::RowsA({50}));
    EXPECT_TRUE(scene.Active().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST(AsyncScrollListChanges, RebindingACellCancelsTheWorkOfItsEarlierRow) {
    ListScene scene({.cellSpace = 10});
    scene.journal.workSeconds = 1;
    scene.Bind(ListScene::RowsA(Heights(40, 60)));
    const std::vector<std::uint64_t> first = ActiveIds(scene);
    // Far enough that every cell shows another row.
    for (int i = 0; i < 40; ++i) scene.scroller->MoveContentPosY(50);
    for (std::uint64_t id : first) {
        EXPECT_NE(std::find(scene.journal.cancelled.begin(), scene.journal.cancelled.end(), id), scene.journal.cancelled.end())
            << "id " << id;
    }
    const std::vector<std::uint64_t> shown = ActiveIds(scene);
    scene.clock.AdvanceSeconds(1.1);
    for (std::uint64_t id : shown)
        EXPECT_NE(std::find(scene.journal.finished.begin(), scene.journal.finished.end(), id), scene.journal.finished.end())
            << "id " << id;
    for (std::uint64_t id : first)
        EXPECT_EQ(std::find(scene.journal.finished.begin(), scene.journal.finished.end(), id), scene.journal.finished.end());
}

TEST(AsyncScrollListChanges, ANewCollectionCancelsTheWorkOfTheOldRows) {
    ListScene scene({.cellSpace = 10});
    scene.journal.workSeconds = 1;
    scene.Bind(ListScene::RowsA(Heights(5, 60)));
    const std::vector<std::uint64_t> first = ActiveIds(scene);
    scene.Bind(ListScene::RowsA(Heights(5, 60), 100));
    scene.clock.AdvanceSeconds(1.1);
    for (std::uint64_t id : first) {
        EXPECT_NE(std::find(scene.journal.cancelled.begin(), scene.journal.cancelled.end(), id), scene.journal.cancelled.end());
        EXPECT_EQ(std::find(scene.journal.finished.begin(), scene.journal.finished.end(), id), scene.journal.finished.end());
    }
}

TEST(AsyncScrollListChanges, DestroyingTheListCancelsRunningWorkAndEndsItsSubscriptions) {
    ListScene scene({.cellSpace = 10});
    scene.journal.workSeconds = 1;
    scene.Bind(ListScene::RowsA(Heights(5, 60)));
    const std::size_t running = scene.Active().size();
    Engine::Object::DestroyImmediate(scene.list->gameObject());
    EXPECT_EQ(scene.journal.cancelled.size(), running);
    // The collection no longer reaches the list.
    scene.rows.Add(std::make_shared<RowA>(99, 60));
    scene.rows.Clear();
    scene.clock.AdvanceSeconds(1.1);
    EXPECT_TRUE(scene.journal.finished.empty());
}

TEST(AsyncScrollListChanges, AListDestroyedByADisplayHandlerStopsLayingOut) {
    ListScene scene({.cellSpace = 10});
    int displays = 0;
    auto destroyer = scene.list->OnDisplayObs().Subscribe([&](const auto&) {
        if (++displays == 2) Engine::Object::DestroyImmediate(scene.list->gameObject());
    });
    scene.Bind(ListScene::RowsA(Heights(10, 60)));
    EXPECT_EQ(displays, 2);
    scene.rows.Insert(0, std::make_shared<RowA>(77, 60));
    scene.clock.Advance();
    destroyer.Dispose();
}

TEST(AsyncScrollListChanges, AScopeOutlivingItsListDoesNothing) {
    ListScene scene({.cellSpace = 10});
    scene.Bind(ListScene::RowsA(Heights(3, 60)));
    auto batch = scene.list->IgnoreDisplayUpdateScope();
    scene.rows.Add(std::make_shared<RowA>(8, 60));
    Engine::Object::DestroyImmediate(scene.list->gameObject());
    batch.Dispose();
    batch.Dispose();
}

}  // namespace
}  // namespace AsyncListTest::Changes

namespace AsyncListTest::Changes {
namespace {

TEST(AsyncScrollListChanges, ABindingThatFailsIsReportedAndTheOtherRowsAreShown) {
    Engine::Testing::LogCapture log;
    ListScene scene({.viewHeight = 400, .cellSpace = 10});
    scene.list->RegisterPrefab(CellTemplate<BrokenCell>(scene.journal, 40));
    auto rows = ListScene::RowsA({50, 50});
    rows.Insert(1, std::make_shared<BrokenRow>(5));
    scene.Bind(rows);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "the cell cannot show it"));
    EXPECT_EQ(scene.ActiveRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70, -120}));
}

TEST(AsyncScrollListChanges, ADisplayHandlerMayBindAnotherCollection) {
    ListScene scene({.cellSpace = 10});
    auto other = ListScene::RowsA(Heights(6, 60), 50);
    bool rebound = false;
    auto rebinding = scene.list->OnDisplayObs().Subscribe([&](const auto&) {
        if (rebound) return;
        rebound = true;
        scene.list->ReloadAllData(other);
    });
    scene.Bind(ListScene::RowsA(Heights(6, 60)));
    rebinding.Dispose();
    EXPECT_EQ(scene.list->DataCount(), 6);
    for (const auto& [row, id] : scene.Active()) EXPECT_GE(id, 50u) << "row " << row;
    // The first collection no longer reaches the list.
    scene.rows.Clear();
    EXPECT_FALSE(scene.Active().empty());
    EXPECT_EQ(scene.journal.wrongKind, 0);
}

// Models number their rows from a counter that starts at 0: that id is a row like any other, not
// the mark of an unbound cell.
TEST(AsyncScrollListChanges, ARowWithIdZeroIsBoundOnAFreshCell) {
    ListScene scene;
    scene.Bind(ListScene::RowsA({40, 60}, 0));
    EXPECT_EQ(scene.Active(), (std::vector<std::pair<int, std::uint64_t>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(scene.journal.binds, (std::vector<std::string>{"A 0 0", "A 1 1"}));
    EXPECT_EQ(scene.Positions(), (std::vector<float>{0, -40}));
}

TEST(AsyncScrollListChanges, ARowWithIdZeroRebindsTheCellOfAnEarlierCollection) {
    ListScene scene({.viewHeight = 400});
    scene.Bind(ListScene::RowsA({300}, 7));
    scene.clock.Advance();
    scene.clock.Advance();
    scene.Bind(ListScene::RowsA({100}, 0));
    EXPECT_EQ(scene.journal.created, 1);
    EXPECT_EQ(scene.journal.binds, (std::vector<std::string>{"A 0 7", "A 0 0"}));
    ASSERT_NE(scene.CellShowing(0), nullptr);
    EXPECT_FLOAT_EQ(scene.CellShowing(0)->RectTransform()->rect().height(), 100);
    EXPECT_FLOAT_EQ(scene.ContentHeight(), 400);
}

// Scrolls in steps of the given size that the content, known only as far as it was shown, allows.
void ScrollBy(ListScene& scene, float distance, float step) {
    for (float moved = 0; std::abs(moved) < std::abs(distance); moved += step) scene.scroller->MoveContentPosY(step);
}

// Unbound cells wait in the pool beside the one still bound to row 0: the row comes back on its
// own cell, not on one that merely carries the id an unbound cell has.
TEST(AsyncScrollListChanges, ARowWithIdZeroComesBackOnItsCellWithoutRebinding) {
    ListScene scene;
    scene.Bind(ListScene::RowsA(Heights(6, 30), 100));
    scene.Bind(ListScene::RowsA(Heights(10, 100), 0));
    // Two rows down: row 1 stays as the row beyond the top edge, row 0 goes to the pool.
    ScrollBy(scene, 250, 50);
    ASSERT_EQ(scene.CellShowing(0), nullptr);
    ScrollBy(scene, -250, -50);
    EXPECT_FLOAT_EQ(scene.Offset(), 0);
    ASSERT_NE(scene.CellShowing(0), nullptr);
    EXPECT_EQ(BindsOf(scene, 0), 1);
    EXPECT_FLOAT_EQ(scene.CellShowing(0)->RectTransform()->rect().height(), 100);
}

TEST(AsyncScrollListChanges, AReplacedRowWithIdZeroShowsTheNewRecordWhenItComesBack) {
    ListScene scene;
    scene.Bind(ListScene::RowsA(Heights(10, 100), 0));
    ScrollBy(scene, 400, 50);
    ASSERT_EQ(scene.CellShowing(0), nullptr);
    // The idle cell that still claims the row forgets it.
    scene.rows.Set(0, std::make_shared<RowA>(0, 50));
    ScrollBy(scene, -400, -50);
    ASSERT_NE(scene.CellShowing(0), nullptr);
    EXPECT_EQ(BindsOf(scene, 0), 2);
    EXPECT_FLOAT_EQ(scene.CellShowing(0)->RectTransform()->rect().height(), 50);
}

}  // namespace
}  // namespace AsyncListTest::Changes
