// The shop list's costs, under the test clock on the built-in templates.
//
// BM_ShopListScroll: the shop list over 200 shops with three badges each (a sale, the last day and
// the guaranteed rarity), opened through the layer facade and scrolled by one cell height a frame,
// back to the top after the last cell. us_per_frame is the time of one frame with the scroll step
// (the list pools the cell that left the viewport and binds the one that came in). The rebuild of a
// reused cell (Release, then UpdateData for another shop: its badges destroyed and made again) is
// measured against a cell built from its template and bound once: rebind_us, build_us, and
// rebind_vs_build, the ratio, is the figure (below 1 is what the pool is for).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/ListData.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/shop/ShopListItem.h"
#include "app/ui/shop/ShopListView.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::ItemShop::ListData;
using Tamsine::UI::ShopListItem;
using Tamsine::UI::ShopListView;

constexpr int Shops = 200;
constexpr std::int64_t T0 = 1767225600000;

std::vector<std::shared_ptr<ListData>> MakeShops() {
    std::vector<std::shared_ptr<ListData>> shops;
    for (int i = 0; i < Shops; ++i) {
        pb::ShopSummary summary;
        summary.set_shop_id("S" + std::to_string(i));
        summary.set_shop_name("ショップ " + std::to_string(i));
        summary.set_shop_type(pb::GACHA);
        summary.set_start_time(T0 - 1000);
        summary.set_new_badge(i % 3 == 0);
        summary.set_is_gacha_w(i % 4 == 0);
        auto* sale = summary.add_badge_list();
        sale->set_badge_type(i % 2 ? pb::DISCOUNT : pb::FIRST_DISCOUNT);
        sale->set_rate(i % 5 ? 20 : 100);
        sale->set_spin_count(10);
        summary.add_badge_list()->set_badge_type(pb::LAST_DAY);
        summary.add_badge_list()->set_badge_type(pb::R_FIXED);
        shops.push_back(std::make_shared<ListData>(summary, i == 1));
    }
    return shops;
}

void BM_ShopListScroll(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::Screen::SetResolution(750, 1334);
    Tamsine::TimeUtility::ResetAllForTesting();
    Tamsine::TimeUtility::UpdateServerTime(T0);
    ShopListView::RegisterTemplate();
    Engine::GameObject* root = Engine::GameObject::CreateUI("CanvasRoot");
    auto layers = std::make_unique<Tamsine::LayerHandler>(root->transform(), Tamsine::UIConfiguration{}, false);
    const std::vector<std::shared_ptr<ListData>> shops = MakeShops();

    auto opening = layers->AddAsync<ShopListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::ShopThumbListView);
    for (int i = 0; i < 60 && !opening.IsCompleted(); ++i) clock.Advance();
    ShopListView* view = opening.IsCompleted() ? opening.Result() : nullptr;
    if (!view) {
        state.SkipWithError("the shop list did not open");
        return;
    }
    const auto source = [&shops](int index) -> std::shared_ptr<ListData> {
        return index >= 0 && index < Shops ? shops[static_cast<std::size_t>(index)] : nullptr;
    };
    view->Setup(source, Shops);
    view->EnableClosedShopButton(true);
    clock.AdvanceFrames(5);
    Engine::RectTransform* content = view->scrollGroup->ScrollRect()->content();
    const float step = Brivel::UI::RectTransformExtension::GetActualRectSize(view->listItemPrefab->RectTransform()).y;
    const float end = content->sizeDelta().y - view->Group()->viewportRect()->rect().height();

    Clock::duration spent{};
    for (auto _ : state) {
        Engine::Vector2 at = content->anchoredPosition();
        at.y = at.y + step > end ? 0 : at.y + step;
        const auto start = Clock::now();
        content->SetAnchoredPosition(at);
        clock.Advance();
        spent += Clock::now() - start;
    }
    state.counters["us_per_frame"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());

    // One live cell bound again and again, against fresh cells from the template.
    ShopListItem* cell = nullptr;
    for (const auto& [index, item] : view->Group()->activeItems())
        if ((cell = dynamic_cast<ShopListItem*>(item))) break;
    constexpr int Rounds = 200;
    Clock::duration rebind{};
    Clock::duration build{};
    if (cell) {
        for (int i = 0; i < Rounds; ++i) {
            const auto start = Clock::now();
            cell->Release();
            cell->UpdateData(i % Shops);
            rebind += Clock::now() - start;
        }
        for (int i = 0; i < Rounds; ++i) {
            const auto start = Clock::now();
            ShopListItem* fresh = view->listItemSource.Instantiate(content);
            fresh->Initialize(source, view->OpenTime(), view->HasSelectedAny());
            fresh->UpdateData(i % Shops);
            build += Clock::now() - start;
            Engine::Object::DestroyImmediate(fresh->gameObject());
        }
        // The destroyed badges go at the end of a frame.
        clock.Advance();
    }
    const double rebindUs = std::chrono::duration<double, std::micro>(rebind).count() / Rounds;
    const double buildUs = std::chrono::duration<double, std::micro>(build).count() / Rounds;
    state.counters["rebind_us"] = rebindUs;
    state.counters["build_us"] = buildUs;
    state.counters["rebind_vs_build"] = buildUs > 0 ? rebindUs / buildUs : 0;

    layers->Dispose();
    clock.AdvanceFrames(3);
    layers.reset();
    Engine::Object::DestroyImmediate(root);
    Tamsine::TimeUtility::ResetAllForTesting();
}
BENCHMARK(BM_ShopListScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
