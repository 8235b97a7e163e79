// Cells follow the viewport under scripted scrolling: pooled, released and reused, capped at about
// a hundred, kept across count changes, resized, and the list goes on when cells throw.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "LayoutGroupTestScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "tests/support/LogCapture.h"

namespace LayoutGroupTest {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

std::vector<int> Range(int from, int to) {
    std::vector<int> values;
    for (int i = from; i <= to; ++i) values.push_back(i);
    return values;
}

// Every active cell shows its own element and stands on it.
void ExpectCellsOnTheirElements(const LayoutGroupScene& scene) {
    for (const auto& [index, item] : scene.group->activeItems()) {
        SCOPED_TRACE(index);
        auto* cell = dynamic_cast<TestCell*>(item);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->shownId, scene.data.ids[static_cast<std::size_t>(index)]);
        EXPECT_EQ(cell->RectTransform()->anchoredPosition(), scene.group->GetLocalPosition(index).position());
    }
}

TEST(LayoutGroupRecyclingTest, ScrollingPoolsReleasesAndReusesCells) {
    LayoutGroupScene scene;
    scene.Init(1000);
    // 300 high and 30 either side: elements 0 to 3.
    ASSERT_EQ(scene.ActiveIndexes(), Range(0, 3));
    std::set<IListItem*> first;
    for (const auto& [index, item] : scene.group->activeItems()) first.insert(item);
    scene.clock.AdvanceFrames(4);

    scene.ScrollTo({0, 1000});
    EXPECT_EQ(scene.ActiveIndexes(), Range(9, 13));
    ExpectCellsOnTheirElements(scene);
    // The four first cells went to the pool, were released and came back for new elements.
    EXPECT_EQ(scene.data.created, 5);
    EXPECT_EQ(scene.data.releases, 4);
    for (IListItem* cell : first) EXPECT_EQ(static_cast<TestCell*>(cell)->releases, 1);
    EXPECT_EQ(scene.group->poolCount(), 0u);

    scene.ScrollTo({0, 0});
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    ExpectCellsOnTheirElements(scene);
    EXPECT_EQ(scene.data.created, 5);
    EXPECT_EQ(scene.group->poolCount(), 1u);
    for (const auto& [index, item] : scene.group->activeItems())
        EXPECT_TRUE(item->RectTransform()->gameObject()->activeSelf());
    EXPECT_EQ(scene.CellCount(), 5u);
}

TEST(LayoutGroupRecyclingTest, TheFirstUpdateRunsInTheFourthFrameAfterCreation) {
    LayoutGroupScene scene;
    scene.Init(1000);
    scene.content->SetAnchoredPosition({0, 1000});
    scene.scroll->StopMovement();

    scene.clock.AdvanceFrames(3);
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(9, 13));
}

TEST(LayoutGroupRecyclingTest, TinyElementsKeepAboutAHundredCells) {
    LayoutGroupScene scene;
    scene.data.cellSize = {1, 1};
    scene.Init(10000);
    scene.clock.AdvanceFrames(10);
    EXPECT_EQ(scene.group->activeItems().size(), 100u);

    for (float y : {50.0f, 3000.0f, 3001.0f, 9000.0f, 0.0f}) {
        scene.ScrollTo({0, y}, 3);
        EXPECT_LE(scene.CellCount(), 101u) << y;
        ExpectCellsOnTheirElements(scene);
    }
    EXPECT_LE(scene.data.created, 101);
}

TEST(LayoutGroupRecyclingTest, AViewportMovedInTheWorldKeepsItsOldLimits) {
    LayoutGroupScene scene;
    scene.Init(50);
    scene.clock.AdvanceFrames(4);
    ASSERT_EQ(scene.ActiveIndexes(), Range(0, 3));

    // The whole scroll view moves far up: nothing changes on screen, but the limits stay where
    // the viewport was, so every cell counts as out of view.
    auto* scrollRect = static_cast<Engine::RectTransform*>(scene.scrollObject->transform());
    scrollRect->SetAnchoredPosition({0, 20000});
    scene.clock.Advance();
    EXPECT_TRUE(scene.ActiveIndexes().empty());

    // A change of the viewport's own rectangle computes them afresh.
    scrollRect->SetSizeDelta({300, 301});
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
}

TEST(LayoutGroupRecyclingTest, ACountChangeMovesMatchingCellsWithoutRefillingThem) {
    LayoutGroupScene scene;
    scene.Init(100);
    scene.clock.AdvanceFrames(4);
    scene.ScrollTo({0, 1000});
    ASSERT_EQ(scene.ActiveIndexes(), Range(9, 13));
    ASSERT_EQ(scene.group->renderingMin(), 8);
    ASSERT_EQ(scene.group->renderingMax(), 14);
    TestCell* showing10 = scene.CellAt(10);
    TestCell* showing13 = scene.CellAt(13);
    const int fills10 = showing10->fills;

    // Two elements removed above the view: ids 10 to 13 move up to indexes 8 to 11, inside the
    // scanned range 8..14; id 9 would go to index 7, outside it, so its cell is pooled.
    scene.data.ids = Range(2, 99);
    scene.group->UpdateElementCount(98);
    EXPECT_EQ(scene.ActiveIndexes(), Range(8, 11));
    EXPECT_EQ(scene.CellAt(8), showing10);
    EXPECT_EQ(scene.CellAt(11), showing13);
    EXPECT_EQ(showing10->fills, fills10);
    EXPECT_EQ(showing10->RectTransform()->anchoredPosition(), Vector2(0, -800));
    EXPECT_EQ(scene.group->poolCount(), 1u);
    EXPECT_FLOAT_EQ(scene.content->rect().height(), 9800);
    // The range closes on the median of the kept indexes.
    EXPECT_EQ(scene.group->renderingMin(), 10);
    EXPECT_EQ(scene.group->renderingMax(), 10);

    // The next frame grows the range over the kept cells, also the one now above the view, and
    // fills the gaps; the frame after pools the one above.
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(8, 13));
    ExpectCellsOnTheirElements(scene);
    EXPECT_EQ(scene.CellAt(11), showing13);
    EXPECT_EQ(showing13->fills, 1);
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(9, 13));
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, AListRefreshedAndSentBackToTheTopRefillsTheTop) {
    LayoutGroupScene scene;
    scene.Init(1000);
    scene.clock.AdvanceFrames(4);
    scene.ScrollTo({0, 50000});
    ASSERT_EQ(scene.ActiveIndexes(), Range(499, 503));

    // The same data again keeps every cell where it is; then the screen goes back to the top.
    scene.group->UpdateElementCount(1000);
    scene.ScrollTo({0, 0});
    scene.clock.Advance();

    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    ExpectCellsOnTheirElements(scene);
    EXPECT_EQ(scene.CellCount(), 5u);
}

TEST(LayoutGroupRecyclingTest, OfTwoCellsShowingTheSameDataTheEarlierKeepsTheIndex) {
    LayoutGroupScene scene;
    scene.data.ids = {7, 7, 1, 2, 3};
    scene.InitializeGroup(5);
    TestCell* earlier = scene.CellAt(0);
    TestCell* later = scene.CellAt(1);

    scene.data.ids = {7, 1, 2, 3};
    scene.group->UpdateElementCount(4);

    EXPECT_EQ(scene.CellAt(0), earlier);
    EXPECT_EQ(earlier->releases, 0);
    EXPECT_EQ(later->releases, 1);
    EXPECT_FALSE(later->gameObject()->activeSelf());
    // No cell lost: one in the pool, the rest kept.
    EXPECT_EQ(scene.group->poolCount(), 1u);
    EXPECT_EQ(scene.CellCount(), 4u);
    scene.clock.Advance();
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, AForcedCountChangeRefillsAllButTheFirstElement) {
    LayoutGroupScene scene;
    scene.Init(10);
    scene.clock.AdvanceFrames(4);
    const int fillsBefore = scene.data.fills;

    // The same data: an ordinary count change keeps every cell as it is.
    scene.group->UpdateElementCount(10);
    scene.clock.Advance();
    EXPECT_EQ(scene.data.fills, fillsBefore);

    TestCell* first = scene.CellAt(0);
    scene.group->ForceUpdateElementCount(10);
    EXPECT_EQ(scene.ActiveIndexes(), std::vector<int>{0});
    EXPECT_EQ(scene.CellAt(0), first);
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    EXPECT_EQ(scene.data.fills, fillsBefore + 3);
    EXPECT_EQ(first->fills, 1);
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, AutoResizeLaysTheListOutAgainWhenACellGrows) {
    SceneOptions options;
    options.viewport = {300, 500};
    options.configure = [](LayoutGroup& group) { group.autoResize = true; };
    LayoutGroupScene scene(options);
    scene.Init(5);
    scene.clock.AdvanceFrames(4);
    ASSERT_FLOAT_EQ(scene.content->rect().height(), 500);

    // A cell that grows after being filled (its picture arrived).
    scene.CellAt(1)->RectTransform()->SetSizeDelta({100, 250});
    scene.clock.Advance();

    ExpectRect(scene.group->GetLocalPosition(1), {0, -100, 100, 250});
    ExpectRect(scene.group->GetLocalPosition(2), {0, -350, 100, 100});
    EXPECT_EQ(scene.CellAt(4)->RectTransform()->anchoredPosition(), Vector2(0, -550));
    EXPECT_FLOAT_EQ(scene.content->rect().height(), 650);
}

TEST(LayoutGroupRecyclingTest, AFittedCellIsLaidOutBeforeItsSizeIsRead) {
    SceneOptions options;
    options.configure = [](LayoutGroup& group) { group.autoResize = true; };
    LayoutGroupScene scene(options);
    scene.data.fitted = true;
    scene.data.sizes = {{1, {100, 180}}};
    scene.Init(3);

    // Without a frame in between: the fill itself measured the fitter's height.
    ExpectRect(scene.group->GetLocalPosition(1), {0, -100, 100, 180});
    EXPECT_EQ(scene.CellAt(2)->RectTransform()->anchoredPosition(), Vector2(0, -280));
}

TEST(LayoutGroupRecyclingTest, PositionsStayTheRunningSumOfSizesWhateverChanges) {
    SceneOptions options;
    options.viewport = {300, 400};
    options.configure = [](LayoutGroup& group) {
        group.autoResize = true;
        group.spacing = 3;
        group.padding = {0, 0, 7, 0};
    };
    LayoutGroupScene scene(options);
    scene.data.cellSize = {100, 40};
    for (int id = 0; id < 300; ++id) scene.data.sizes[id] = {100, 20.0f + static_cast<float>((id * 37) % 50) * 0.7f};
    scene.Init(300);
    scene.clock.AdvanceFrames(4);

    Engine::Random::InitState(11);
    float offset = 0;
    for (int step = 0; step < 60; ++step) {
        // Scroll somewhere, let a visible cell change its size, and now and then change the data.
        offset = std::max(0.0f, offset + Engine::Random::Range(-300.0f, 700.0f));
        scene.ScrollTo({0, offset});
        const auto active = scene.group->activeItems();
        if (!active.empty()) {
            const auto& picked = active[static_cast<std::size_t>(step) % active.size()];
            picked.second->RectTransform()->SetSizeDelta({100, Engine::Random::Range(10.0f, 90.0f)});
        }
        if (step % 15 == 14) {
            scene.data.ids.erase(scene.data.ids.begin() + step);
            scene.group->UpdateElementCount(static_cast<int>(scene.data.ids.size()));
        }
        scene.clock.Advance();

        float y = -7;
        for (int i = 0; i < scene.group->count(); ++i) {
            const Rect r = scene.group->GetLocalPosition(i);
            ASSERT_EQ(r.y(), y) << "step " << step << " element " << i;
            y -= r.height() + 3;
        }
    }
}

TEST(LayoutGroupRecyclingTest, AFactoryThatThrowsIsLoggedAndTheListGoesOn) {
    LogCapture log;
    LayoutGroupScene scene;
    scene.data.factoryFailures = 1;
    scene.Init(100);

    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("no cell today"));
    EXPECT_EQ(scene.ActiveIndexes(), Range(1, 3));
    ExpectCellsOnTheirElements(scene);

    // Element 0 gets its cell when it comes back into view.
    scene.clock.AdvanceFrames(4);
    scene.ScrollTo({0, 2000});
    scene.ScrollTo({0, 0});
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, AFillThatThrowsHidesItsCellAndTheOthersGoOn) {
    LogCapture log;
    LayoutGroupScene scene;
    scene.data.throwOnFill = {2};
    scene.Init(10);
    scene.clock.AdvanceFrames(5);

    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("fill failed"));
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    EXPECT_FALSE(scene.CellAt(2)->gameObject()->activeSelf());
    EXPECT_TRUE(scene.CellAt(3)->gameObject()->activeSelf());
    EXPECT_EQ(scene.CellAt(3)->RectTransform()->anchoredPosition(), Vector2(0, -300));
}

TEST(LayoutGroupRecyclingTest, ACompareThatThrowsIsAWarningAndNoMatch) {
    LogCapture log;
    LayoutGroupScene scene;
    scene.Init(10);
    scene.clock.AdvanceFrames(4);

    scene.data.throwOnEquals = true;
    scene.group->UpdateElementCount(10);
    EXPECT_GT(log.Count(LogType::Warning), 0u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "compare failed"));
    EXPECT_TRUE(scene.ActiveIndexes().empty());
    EXPECT_EQ(scene.group->poolCount(), 4u);

    scene.data.throwOnEquals = false;
    scene.clock.Advance();
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    EXPECT_EQ(scene.data.created, 4);
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, ACellWithNothingToShowStaysInactiveAtItsIndex) {
    LayoutGroupScene scene;
    scene.data.hidden = {1};
    scene.Init(10);
    scene.clock.AdvanceFrames(6);

    TestCell* hidden = scene.CellAt(1);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(hidden->fills, 1);
    EXPECT_EQ(scene.data.created, 4);
}

TEST(LayoutGroupRecyclingTest, ACellDestroyedFromOutsideIsReplaced) {
    LayoutGroupScene scene;
    scene.Init(10);
    scene.clock.AdvanceFrames(4);

    Engine::Object::DestroyImmediate(scene.CellAt(1)->gameObject());
    scene.clock.Advance();

    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    ExpectCellsOnTheirElements(scene);
    EXPECT_EQ(scene.data.created, 5);

    // Pooled cells destroyed meanwhile are not handed out again.
    scene.ScrollTo({0, 600});
    for (int i = 0; i < 10; ++i) {
        auto* child = scene.content->GetChild(static_cast<std::size_t>(i % scene.content->childCount()));
        if (!child->gameObject()->activeSelf()) Engine::Object::DestroyImmediate(child->gameObject());
    }
    scene.ScrollTo({0, 0});
    EXPECT_EQ(scene.ActiveIndexes(), Range(0, 3));
    ExpectCellsOnTheirElements(scene);
}

TEST(LayoutGroupRecyclingTest, AFillThatDestroysTheListLeavesNothingDangling) {
    LayoutGroupScene scene;
    scene.Init(10);
    scene.clock.AdvanceFrames(4);
    Engine::ObjectRef<Engine::GameObject> scrollObject(scene.scrollObject);
    scene.data.onFill = [&](int id) {
        if (id == 5 && scrollObject) Engine::Object::DestroyImmediate(scrollObject.Get());
    };

    scene.content->SetAnchoredPosition({0, 200});
    scene.clock.AdvanceFrames(3);
    EXPECT_FALSE(scrollObject);
}

TEST(LayoutGroupRecyclingTest, AFillThatChangesTheCountIsTakenInTurn) {
    LayoutGroupScene scene;
    scene.Init(10);
    scene.clock.AdvanceFrames(4);
    bool changed = false;
    scene.data.onFill = [&](int id) {
        if (id != 5 || changed) return;
        changed = true;
        scene.data.ids = Range(0, 7);
        scene.group->UpdateElementCount(8);
    };

    scene.ScrollTo({0, 250}, 3);

    EXPECT_TRUE(changed);
    EXPECT_EQ(scene.group->count(), 8);
    EXPECT_EQ(scene.ActiveIndexes(), Range(2, 5));
    ExpectCellsOnTheirElements(scene);
}

}  // namespace
}  // namespace LayoutGroupTest
