// One frame of a recycling list and grid of 10,000 elements on a phone-sized scroll view: while
// scrolling (cells leave, are pooled and refilled), and after a count change (an element removed
// at the top, the kept cells moved, the gaps filled). Times are per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/IListItem.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/LayoutGroupList.h"

using namespace Engine;

namespace {

constexpr int Elements = 10000;

struct Data {
    std::vector<int> ids;
    // Heights differ per id when set, as in a feed of posts, and change with every pass through
    // the list, so every fill changes a size and moves everything after it.
    bool varied = false;
    int pass = 0;
};

class BenchCell final : public MonoBehaviour, public Brivel::UI::IListItem {
public:
    const Data* data = nullptr;
    int shownId = -1;

    Engine::RectTransform* RectTransform() override { return static_cast<Engine::RectTransform*>(transform()); }
    bool UpdateData(int index) override {
        if (index < 0 || static_cast<std::size_t>(index) >= data->ids.size()) return false;
        shownId = data->ids[static_cast<std::size_t>(index)];
        if (data->varied)
            RectTransform()->SetSizeDelta({750, 100.0f + static_cast<float>((shownId + data->pass) % 7) * 20.0f});
        return true;
    }
    void Release() override {}
    bool DataEquals(int index) override {
        return index >= 0 && static_cast<std::size_t>(index) < data->ids.size() &&
               data->ids[static_cast<std::size_t>(index)] == shownId;
    }
};

struct Scene {
    Scene(bool grid, bool varied) {
        data.varied = varied;
        for (int i = 0; i < Elements; ++i) data.ids.push_back(i);
        GameObject* scrollObject = GameObject::CreateUI("scroll");
        auto* scrollRect = static_cast<RectTransform*>(scrollObject->transform());
        scrollRect->SetPivot({0, 1});
        scrollRect->SetSizeDelta({750, 1334});
        scroll = scrollObject->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        GameObject* contentObject = GameObject::CreateUI("content", scrollObject->transform());
        content = static_cast<RectTransform*>(contentObject->transform());
        if (grid) {
            auto* layout = contentObject->AddComponent<Brivel::UI::LayoutGroupGrid>();
            layout->spacing = 6;
            layout->spacing2 = 6;
            group = layout;
        } else {
            group = contentObject->AddComponent<Brivel::UI::LayoutGroupList>();
            group->spacing = 4;
            group->autoResize = varied;
        }
        group->padding = {10, 10, 20, 20};
        scroll->SetViewport(scrollRect);
        scroll->SetContent(content);
        const Vector2 cell = grid ? Vector2(240, 240) : Vector2(750, 120);
        group->Initialize(false, true, scrollRect, Elements, cell, [this, cell] {
            GameObject* object = GameObject::CreateUI("cell");
            static_cast<RectTransform*>(object->transform())->SetSizeDelta(cell);
            auto* item = object->AddComponent<BenchCell>();
            item->data = &data;
            return static_cast<Brivel::UI::IListItem*>(item);
        });
        clock.AdvanceFrames(5);
    }

    // Moves on by a finger's fling step, back to the top at the end.
    void ScrollStep() {
        float y = content->anchoredPosition().y + 173.0f;
        if (y > content->rect().height() - 1334.0f) {
            y = 0;
            ++data.pass;
        }
        content->SetAnchoredPosition({0, y});
        clock.Advance();
    }

    TestClock clock;
    Data data;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Brivel::UI::LayoutGroup* group = nullptr;
};

void ScrollingFrame(benchmark::State& state, bool grid, bool varied) {
    Scene scene(grid, varied);
    // Half-way down, where a pass from the changed element to the end is longest.
    scene.content->SetAnchoredPosition({0, scene.content->rect().height() * 0.5f});
    scene.clock.Advance();
    for (auto _ : state) scene.ScrollStep();
    state.counters["cells"] = static_cast<double>(scene.group->activeItems().size() + scene.group->poolCount());
}

void CountChangeFrame(benchmark::State& state, bool grid) {
    Scene scene(grid, false);
    scene.content->SetAnchoredPosition({0, scene.content->rect().height() * 0.5f});
    scene.clock.Advance();
    bool removed = false;
    for (auto _ : state) {
        // The first element leaves or comes back: every kept cell moves by one index.
        if (removed)
            scene.data.ids.insert(scene.data.ids.begin(), 0);
        else
            scene.data.ids.erase(scene.data.ids.begin());
        removed = !removed;
        scene.group->UpdateElementCount(static_cast<int>(scene.data.ids.size()));
        scene.clock.Advance();
    }
}

void BM_ListScrollingFrame(benchmark::State& state) { ScrollingFrame(state, false, false); }
void BM_ListOfVariedHeightsScrollingFrame(benchmark::State& state) { ScrollingFrame(state, false, true); }
void BM_GridScrollingFrame(benchmark::State& state) { ScrollingFrame(state, true, false); }
void BM_ListCountChangeFrame(benchmark::State& state) { CountChangeFrame(state, false); }
void BM_GridCountChangeFrame(benchmark::State& state) { CountChangeFrame(state, true); }

BENCHMARK(BM_ListScrollingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListOfVariedHeightsScrollingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScrollingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListCountChangeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridCountChangeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
