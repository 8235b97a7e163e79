// The cell base on its own: its rectangle, the immediate rebuild, its cancellation per binding,
// its order and the loading row.

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/framework/ui/AsyncScrollListView/AsyncListTestScene.h"

namespace AsyncListTest::CellView {
namespace {

// Holds one cell under a 600 by 800 parent with no list around it, so each test drives the cell's
// own methods directly. The journal pointer is set right after the component is added, because
// CellA dereferences it in OnCreate and UpdateData without a null check. The journal is declared
// first and so destroyed last. Tests that destroy the cell's object must not use the cell pointer
// afterwards.
struct CellScene {
    CellScene() {
        parent = RectOf(Engine::GameObject::CreateUI("Parent"));
        parent->SetSizeDelta({600, 800});
        Engine::GameObject* go = Engine::GameObject::CreateUI("Cell", parent);
        RectOf(go)->SetSizeDelta({-40, 120});
        cell = go->AddComponent<CellA>();
        cell->journal = &journal;
    }
    CellJournal journal;
    Engine::TestClock clock;
    Engine::RectTransform* parent = nullptr;
    CellA* cell = nullptr;
};

TEST(AsyncListCellView, ACellHangsFromItsParentsTopStretchedAcrossItsWidth) {
    CellScene scene;
    Engine::RectTransform* rect = scene.cell->RectTransform();
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rect->anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rect->pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(scene.cell->currentIndex, -1);
    EXPECT_EQ(scene.cell->dataId, 0u);

    // ForceRebuild takes the full width and keeps the vertical extent.
    rect->SetAnchoredPosition({13, -30});
    // With anchors at 0 and 1 across, a width delta of -40 means 600 - 40 = 560. Expecting 600
    // therefore shows that the rebuild drops the inset, while the height of 120 and the y of -30
    // must survive it.
    scene.cell->ForceRebuild();
    EXPECT_FLOAT_EQ(rect->rect().width(), 600);
    EXPECT_FLOAT_EQ(rect->rect().height(), 120);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -30);
}

TEST(AsyncListCellView, ForceRebuildLeavesAFittedCellAtItsFinalHeight) {
    CellScene scene;
    Engine::GameObject* go = scene.cell->gameObject();
    auto* group = go->AddComponent<Engine::VerticalLayoutGroup>();
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    go->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    for (float height : {70.0f, 45.0f}) {
        Engine::GameObject* child = Engine::GameObject::CreateUI("Line", go->transform());
        child->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    }
    scene.cell->ForceRebuild();
    // 70 + 45 = 115, with no spacing or padding set on the group. No frame passes before the
    // check, so the fitted height has to be there when ForceRebuild returns.
    EXPECT_FLOAT_EQ(scene.cell->RectTransform()->rect().height(), 115);
}

TEST(AsyncListCellView, ReleaseWaitCancelsTheBindingsTokenAndHandsOutAFreshOne) {
    CellScene scene;
    // Held by value, so it can still be asked after the cell has moved on to another token or has
    // been destroyed.
    const Engine::CancellationToken first = scene.cell->GetAwaitCancellationToken();
    EXPECT_FALSE(first.IsCancellationRequested());
    scene.cell->ReleaseWait();
    EXPECT_TRUE(first.IsCancellationRequested());
    const Engine::CancellationToken second = scene.cell->GetAwaitCancellationToken();
    EXPECT_FALSE(second.IsCancellationRequested());
    // The cell's destruction cancels the current one too.
    Engine::Object::DestroyImmediate(scene.cell->gameObject());
    EXPECT_TRUE(second.IsCancellationRequested());
}

TEST(AsyncListCellView, ReloadSelfEmitsTheRowOnTheNextFrameUnlessTheCellIsGone) {
    CellScene scene;
    std::vector<int> reloads;
    auto listening = scene.cell->ReloadObs().Subscribe([&](int row) { reloads.push_back(row); });
    scene.cell->currentIndex = 4;
    scene.cell->ReloadSelf();
    // Nothing may be emitted inside the call itself; the row arrives only once the clock advances.
    EXPECT_TRUE(reloads.empty());
    scene.clock.Advance();
    EXPECT_EQ(reloads, std::vector<int>{4});

    scene.cell->ReloadSelf();
    Engine::Object::DestroyImmediate(scene.cell->gameObject());
    // Two frames go past the one on which the row would be due. A late emission would leave {4, 4}
    // in the vector.
    scene.clock.AdvanceFrames(2);
    EXPECT_EQ(reloads, std::vector<int>{4});
    listening.Dispose();
}

TEST(AsyncListCellView, CellsOrderByRowAndAMissingCellFirst) {
    CellScene scene;
    auto* other = Engine::GameObject::CreateUI("Other", scene.parent)->AddComponent<CellB>();
    scene.cell->currentIndex = 2;
    other->currentIndex = 5;
    EXPECT_LT(scene.cell->CompareTo(other), 0);
    EXPECT_GT(other->CompareTo(scene.cell), 0);
    // A null counts as smaller than a present cell, so it sorts to the front.
    EXPECT_GT(scene.cell->CompareTo(nullptr), 0);
    other->currentIndex = 2;
    // Only the row decides: cells of different kinds on the same row compare equal.
    EXPECT_EQ(scene.cell->CompareTo(other), 0);
    scene.cell->dataId = 9;
    scene.cell->ResetDataIdIndex();
    EXPECT_EQ(scene.cell->dataId, 0u);
    // The index of -1 is what tells a reset cell apart, since 0 is also a valid record id.
    EXPECT_EQ(scene.cell->currentIndex, -1);
}

TEST(AsyncListCellView, RowKindsAreTheRecordsConcreteClasses) {
    EXPECT_TRUE(RowKind::Of<RowA>().IsRowKind());
    EXPECT_FALSE(RowKind::Of<AsyncListItemData>().IsRowKind());
    EXPECT_FALSE(RowKind().IsSet());
    const RowA row(1, 10);
    EXPECT_EQ(RowKind::OfRecord(row), RowKind::Of<RowA>());
    // Both kinds come from one class template and differ only in its letter argument, which is
    // enough to keep their cells apart.
    EXPECT_FALSE(RowKind::Of<RowA>() == RowKind::Of<RowB>());
    // The match stops at the angle bracket, so the test does not depend on how the letter argument
    // is spelled in the name.
    EXPECT_NE(RowKind::Of<RowA>().Name().find("AsyncListTest::Row<"), std::string::npos);
}

TEST(AsyncListCellView, TheLoadingRowShowsItsTemplateAndBindsAtOnce) {
    ListScene scene({.cellSpace = 10});
    std::vector<AsyncScrollListView::Record> rows = {std::make_shared<RowA>(1, 50),
                                                     std::make_shared<AsyncListLoadingItem::Data>(2)};
    scene.Bind(AsyncScrollListView::Collection(rows));
    AsyncListCellView* loading = scene.CellShowing(2);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->DataType(), RowKind::Of<AsyncListLoadingItem::Data>());
    // The loading record carries no height, so the 60 comes from the template that ListScene
    // registers for it.
    EXPECT_FLOAT_EQ(loading->RectTransform()->rect().height(), 60);
    // The cell space also serves as top padding: the first row starts at 10, the second at 10 + 50
    // + 10 = 70. It ends at 130, inside the 200 high view, so both rows have cells.
    EXPECT_EQ(scene.Positions(), (std::vector<float>{-10, -70}));
    auto task = loading->UpdateData(rows[1]);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace AsyncListTest::CellView
