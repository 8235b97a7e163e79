// Costs of the UI's hot paths: a layout rebuild and a raycast over 5,000 elements, and one frame
// of the UI with 1,000 tweens running on graphics.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

constexpr int Rows = 50;
constexpr int Columns = 100;

// The cast is unchecked, so pass only objects made by GameObject::CreateUI, as all callers here
// do.
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

Canvas* MakeCanvas() {
    GameObject* go = GameObject::CreateUI("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<GraphicRaycaster>();
    return canvas;
}

// A screen-filling vertical group of 50 rows, each a horizontal group of 100 images with
// layout elements: 5,000 laid-out elements.
RectTransform* MakeLayout(Canvas* canvas) {
    GameObject* list = GameObject::CreateUI("List", canvas->transform());
    // Anchors at opposite corners with a zero size delta make the list exactly as large as its
    // parent, whatever size the canvas has.
    RT(list)->SetAnchorMin({0, 0});
    RT(list)->SetAnchorMax({1, 1});
    RT(list)->SetSizeDelta({0, 0});
    list->AddComponent<VerticalLayoutGroup>()->SetSpacing(2);
    for (int row = 0; row < Rows; ++row) {
        GameObject* line = GameObject::CreateUI("Row", list->transform());
        line->AddComponent<HorizontalLayoutGroup>()->SetSpacing(1);
        for (int column = 0; column < Columns; ++column) {
            GameObject* cell = GameObject::CreateUI("Cell", line->transform());
            cell->AddComponent<Image>();
            auto* element = cell->AddComponent<LayoutElement>();
            element->SetPreferredWidth(6);
            element->SetPreferredHeight(20);
            // Columns 0, 3, 6 up to 99 are flexible, 34 in each row. The preferred widths and
            // spacing of a row add up to 100 * 6 + 99 * 1 = 699 units, and the flexible cells can
            // share what is left beyond that, so the rebuild has to distribute space as well as
            // place cells.
            element->SetFlexibleWidth(column % 3 == 0 ? 1.0f : 0.0f);
        }
    }
    return RT(list);
}

void BM_LayoutRebuild5000(benchmark::State& state) {
    TestClock clock;
    RectTransform* root = MakeLayout(MakeCanvas());
    // One frame runs before the loop so that work left over from building the tree is not charged
    // to the first rebuild.
    clock.Advance();
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_LayoutRebuild5000)->Unit(benchmark::kMillisecond);

// 5,000 images in a grid over the screen, or all stacked over the same point.
void BM_Raycast5000(benchmark::State& state) {
    const bool stacked = state.range(0) != 0;
    TestClock clock;
    GameObject* systemObject = GameObject::Create("EventSystem");
    auto* eventSystem = systemObject->AddComponent<EventSystem>();
    systemObject->AddComponent<StandaloneInputModule>();
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < Rows * Columns; ++i) {
        GameObject* cell = GameObject::CreateUI("Cell", canvas->transform());
        RectTransform* rect = RT(cell);
        if (stacked) {
            // No position is set here, so all the cells stay at the same default place and overlap
            // completely.
            rect->SetSizeDelta({200, 200});
        } else {
            rect->SetSizeDelta({7, 26});
            // The column comes from the remainder and the row from integer division: i = 250 is
            // column 50, row 2, at x = 375 - 371 = 4 and y = 53 - 660 = -607. Steps of 7.5 and
            // 26.5 leave half a unit between cells of 7 by 26, so no two overlap and a point lies
            // in one cell at most.
            rect->SetAnchoredPosition({(i % Columns) * 7.5f - 371, (i / Columns) * 26.5f - 660});
        }
        cell->AddComponent<Image>();
    }
    clock.Advance();
    PointerEventData data(eventSystem);
    data.SetPosition({376, 668});
    // Declared outside the loop so that its storage can be reused from cast to cast and its size
    // after the last one can be reported as hits.
    std::vector<RaycastResult> results;
    for (auto _ : state) {
        eventSystem->RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
    // Items are the elements on the canvas, not the hits, so the rates of the two arrangements can
    // be compared.
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_Raycast5000)->ArgName("stacked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One whole frame (input, updates, tweens, layout and graphic rebuilds, batching) with 1,000
// graphics whose colour and alpha tween for ever.
void BM_FrameWith1000UITweens(benchmark::State& state) {
    TestClock clock;
    Canvas* canvas = MakeCanvas();
    GameObject* systemObject = GameObject::Create("EventSystem");
    systemObject->AddComponent<EventSystem>();
    systemObject->AddComponent<StandaloneInputModule>();
    for (int i = 0; i < 1000; ++i) {
        GameObject* cell = GameObject::CreateUI("Cell", canvas->transform());
        RT(cell)->SetSizeDelta({20, 20});
        // Thirty cells to a row, 22 units apart: i = 65 is column 5, row 2, at x = 110 - 330 =
        // -220 and y = 44 - 600 = -556. Cells of 20 units therefore do not overlap.
        RT(cell)->SetAnchoredPosition({(i % 30) * 22.0f - 330, (i / 30) * 22.0f - 600});
        auto* image = cell->AddComponent<Image>();
        // Half the images fade and half change colour. Endless loops keep all 1,000 tweens running
        // however many frames the library chooses to measure; finite ones would run out and make
        // later frames cheaper.
        if (i % 2 == 0)
            DOFade(image, 0.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        else
            DOColor(image, Color(1, 0, 0, 1), 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    // These frames take the first pass over the new objects and tweens out of the measurement.
    clock.AdvanceFrames(2);
    for (auto _ : state) clock.Advance();
}
BENCHMARK(BM_FrameWith1000UITweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
