// The item list's side parts on a phone-sized canvas: the worn-item column of a full list of five
// accessories taking a sixth (rows rebuilt, the oldest pushed out, the others sliding, the new one
// fading in) against the reorder view's rebind of the same five rows alone as the floor; and the
// theme list of 2,000 rows scrolled by one screen (1,334 units) over 20 frames, microseconds per
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListPartsTemplates.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace {

using Tamsine::UI::CoordListLeftSideMenu;

struct Stage {
    Stage() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        canvas = canvasObject->transform();
        Tamsine::UI::CoordListPartsTemplates::Register();
    }
    Engine::TestClock clock;
    Engine::Transform* canvas = nullptr;
};

const std::vector<std::string> Five{"a1", "a2", "a3", "a4", "a5"};
const std::vector<std::string> Sixth{"a2", "a3", "a4", "a5", "a6"};

void BM_SetItemList(benchmark::State& state) {
    Stage stage;
    auto* menu = Engine::Template<CoordListLeftSideMenu>::Load(CoordListLeftSideMenu::TemplatePath).Instantiate(stage.canvas);
    const CoordListLeftSideMenu::DeleteHandler onDelete = [](const std::string&) {};
    double frameSeconds = 0;
    for (auto _ : state) {
        menu->SetItemList(Five, pb::HAIR_ACC, false, {}, onDelete);
        stage.clock.AdvanceFrames(2);
        const auto begin = std::chrono::steady_clock::now();
        menu->SetItemList(Sixth, pb::HAIR_ACC, true, {}, onDelete);
        const auto called = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(called - begin).count());
        // The frames its animations run, to the pushed-out row's end, on the side.
        stage.clock.AdvanceFrames(14);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - called).count();
    }
    state.counters["anim_frame_us"] = benchmark::Counter(frameSeconds * 1e6 / 14, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetItemList)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SwiperUpdateData(benchmark::State& state) {
    Stage stage;
    auto* menu = Engine::Template<CoordListLeftSideMenu>::Load(CoordListLeftSideMenu::TemplatePath).Instantiate(stage.canvas);
    menu->SetItemList(Five, pb::HAIR_ACC, false, {}, [](const std::string&) {});
    stage.clock.AdvanceFrames(2);
    for (auto _ : state) menu->equipListScrollRect->UpdateData();
}
BENCHMARK(BM_SwiperUpdateData)->Unit(benchmark::kMicrosecond);

std::vector<Tamsine::Coord::ThemeInfo> Themes(int rows) {
    // A name row and a row of five per theme.
    std::vector<Tamsine::Coord::ThemeInfo> themes;
    for (int t = 0; t < rows / 2; ++t) {
        Tamsine::Coord::ThemeInfo theme;
        theme.ThemeName = "theme " + std::to_string(t);
        for (int i = 0; i < 5; ++i)
            theme.ItemList.push_back(std::make_shared<Tamsine::UI::CoordListItemData>(
                "t" + std::to_string(t) + "-" + std::to_string(i), pb::DRESS, Tamsine::ItemShow::Bg));
        themes.push_back(std::move(theme));
    }
    return themes;
}

void BM_ThemeListScroll(benchmark::State& state) {
    Stage stage;
    Engine::GameObject* area = Engine::GameObject::CreateUI("area", stage.canvas);
    static_cast<Engine::RectTransform*>(area->transform())->SetSizeDelta({750, 1334});
    auto* list = Engine::Template<Tamsine::UI::ThemeList>::Load(Tamsine::UI::ThemeList::TemplatePath).Instantiate(area->transform());
    stage.clock.Advance();
    list->Open(Themes(2000));
    stage.clock.AdvanceFrames(2);
    Brivel::AsyncScrollListView::VerticalScroller* scroller = list->scrollListView->Scroller();
    constexpr int FramesPerScreen = 20;
    // Each iteration is one frame of a screen's scroll spread over FramesPerScreen frames; back at
    // the top once the list has been scrolled far down.
    int frame = 0;
    for (auto _ : state) {
        if (frame == 0 && scroller->ScrollOffset() > 1334.0f * 100) {
            scroller->SetNormalizedPosition(0);
            stage.clock.Advance();
        }
        const auto begin = std::chrono::steady_clock::now();
        scroller->MoveContentPosY(1334.0f / FramesPerScreen);
        stage.clock.Advance();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        frame = (frame + 1) % FramesPerScreen;
    }
    state.counters["rows"] = static_cast<double>(list->DisplayData()->Count());
}
BENCHMARK(BM_ThemeListScroll)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
