// The outfit item grid of 2,000 records scrolled by one screen a frame, against a plain recycling
// grid of the same cells and viewport as the floor (BM_GridScrollFloor, the shape of
// bench_layout_group's grid); and one record's count changing while the grid shows it, which
// redraws the count text without rebinding the cell. Times are per frame or per change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListLayout.h"
#include "app/ui/coord/CoordListTemplate.h"
#include "engine/core/TestClock.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/IListItem.h"
#include "framework/ui/LayoutGroupGrid.h"

using namespace Engine;

namespace {

// The catalogue list and the floor grid both hold this many records, so their times per frame
// compare like with like.
constexpr int Records = 2000;
// The height left under the tab bar serves as the floor grid's viewport and as the scroll step of
// both grids.
constexpr float Viewport = Tamsine::UI::CoordListTemplate::PanelHeight - Tamsine::UI::CoordListTemplate::TabBarHeight;

// Builds the real list under a 750 x 1334 canvas. The list's callback captures this, so the scene
// must stay where it was built while the list is in use.
struct ItemListScene {
    ItemListScene() {
        GameObject* canvas = GameObject::CreateUI("canvas");
        static_cast<RectTransform*>(canvas->transform())->SetSizeDelta({750, 1334});
        list = Template<Tamsine::UI::CoordList>(&Tamsine::UI::CoordListTemplate::Build).Instantiate(canvas->transform());
        for (int i = 0; i < Records; ++i) {
            // Counts run 1 to 5 and repeat. Entry i belongs to record i, which is how
            // BM_CountUpdate reaches the first record's count.
            counts.push_back(std::make_shared<Rx::ReactiveProperty<int>>(1 + i % 5));
            records.push_back(std::make_shared<Tamsine::UI::CoordListItemData>(
                "D" + std::to_string(10000 + i) + "-dress", std::vector<pb::ItemMaster::ThemeInfo>{}, pb::DRESS,
                pb::ItemRarity::NONE, *counts.back(), 0, 0, 0, Rx::ReactiveProperty<bool>(false),
                Tamsine::ItemShow::Bg | Tamsine::ItemShow::Count, false, false));
        }
        list->SetupList(
            [this](std::int32_t index) -> std::shared_ptr<Tamsine::UI::CoordListItemData> {
                // An index outside 0 to 1999 yields null instead of reading past the vector.
                return index >= 0 && index < Records ? records[static_cast<std::size_t>(index)] : nullptr;
            },
            false);
        list->UpdateList(Records, 1);
        // These frames run before any benchmark loop starts, so the work of first filling the grid
        // in them is not timed.
        clock.AdvanceFrames(6);
        content = static_cast<RectTransform*>(list->layoutGroupGrid->transform());
    }

    TestClock clock;
    Tamsine::UI::CoordList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::shared_ptr<Rx::ReactiveProperty<int>>> counts;
    std::vector<std::shared_ptr<Tamsine::UI::CoordListItemData>> records;
};

// A cell that does almost nothing on binding: it copies one integer, so the floor's time is mostly
// the grid's own.
class FloorCell final : public MonoBehaviour, public Brivel::UI::IListItem {
public:
    const std::vector<int>* ids = nullptr;
    // No id is negative, so a cell that was never bound cannot compare equal to a record in
    // DataEquals.
    int shown = -1;
    Engine::RectTransform* RectTransform() override { return static_cast<Engine::RectTransform*>(transform()); }
    bool UpdateData(int index) override {
        shown = (*ids)[static_cast<std::size_t>(index)];
        return true;
    }
    void Release() override {}
    bool DataEquals(int index) override { return (*ids)[static_cast<std::size_t>(index)] == shown; }
};

struct FloorScene {
    FloorScene() {
        // The ids are filled before the grid is initialised because cells read them by index
        // without a range check.
        for (int i = 0; i < Records; ++i) ids.push_back(i);
        GameObject* scrollObject = GameObject::CreateUI("scroll");
        auto* viewport = static_cast<RectTransform*>(scrollObject->transform());
        viewport->SetPivot({0, 1});
        viewport->SetSizeDelta({750, Viewport});
        auto* scroll = scrollObject->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        GameObject* contentObject = GameObject::CreateUI("content", scrollObject->transform());
        content = static_cast<RectTransform*>(contentObject->transform());
        auto* grid = contentObject->AddComponent<Brivel::UI::LayoutGroupGrid>();
        // Four 150-wide cells with gaps of 8 take 624 of the 750 width; a fifth would need 782.
        grid->spacing = 8;
        grid->spacing2 = 8;
        grid->padding.top = 8;
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        grid->Initialize(false, true, viewport, Records, {150, 150}, [this] {
            GameObject* object = GameObject::CreateUI("cell");
            static_cast<RectTransform*>(object->transform())->SetSizeDelta({150, 150});
            auto* cell = object->AddComponent<FloorCell>();
            cell->ids = &ids;
            // The cell has two base classes, so the cast picks the list item part and also fixes
            // the lambda's return type.
            return static_cast<Brivel::UI::IListItem*>(cell);
        });
        clock.AdvanceFrames(6);
    }

    // Declared first, the clock exists before the constructor body creates any object and outlives
    // the other members.
    TestClock clock;
    std::vector<int> ids;
    RectTransform* content = nullptr;
};

// One screen further down each frame, back to the top at the end.
void ScrollOneScreen(TestClock& clock, RectTransform* content) {
    float y = content->anchoredPosition().y + Viewport;
    // The last full screen starts at height less viewport. With a height of 1000 and a viewport of
    // 300, y goes 300, 600, then 900 exceeds 700 and becomes 0.
    if (y > content->rect().height() - Viewport) y = 0;
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    // Advancing inside the timed call charges the frame's update to the scroll that caused it.
    clock.Advance();
}

void BM_GridScroll(benchmark::State& state) {
    ItemListScene scene;
    for (auto _ : state) ScrollOneScreen(scene.clock, scene.content);
    // With recycling, the number of cells created stays far below the number of records.
    state.counters["created"] = scene.list->CreatedCells();
    state.counters["records"] = scene.list->GridCount();
}

void BM_GridScrollFloor(benchmark::State& state) {
    FloorScene scene;
    for (auto _ : state) ScrollOneScreen(scene.clock, scene.content);
}

void BM_CountUpdate(benchmark::State& state) {
    ItemListScene scene;
    // Taken before any scrolling, while the grid is at its top, to pair with the first record's
    // count changed below.
    Tamsine::UI::CoordListItem* cell = scene.list->VisibleCells().front();
    const std::string id = cell->BoundItemId();
    int views = 0;
    auto subscription = scene.list->OnViewItemObservable().Subscribe([&views](const std::vector<std::string>&) { ++views; });
    int value = 1;
    for (auto _ : state) {
        scene.counts.front()->SetValue(value);
        // Cycles through 1 to 99: 98 gives 99, and 99 gives 99 % 99 + 1 = 1, so successive values
        // always differ.
        value = value % 99 + 1;
        benchmark::DoNotOptimize(cell->CountText());
    }
    // The callback writes to a local that is destroyed before the scene, so the subscription ends
    // first.
    subscription.Dispose();
    // No cell was rebound by the changes.
    state.counters["rebinds"] = views;
}

BENCHMARK(BM_GridScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScrollFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
