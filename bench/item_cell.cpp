// The item tile as a grid recycles it while scrolling: 1,000 items set up on 24 tiles from the
// built-in template (Setup with the thumbnail load, SetOptions, SetCount, SetFunctions with a bound
// wish flag), the thumbnails answered at once from memory. Reports microseconds per tile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Rect.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"

namespace {

// One pass puts 1,000 items on 24 tiles, so item i lands on tile i % 24. The first 16 tiles are
// set up 42 times and the other eight 41 times.
constexpr int Items = 1000;
constexpr int Tiles = 24;

void BM_RecycledTiles(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::Screen::SetResolution(750, 1334);
    auto picture = Engine::Sprite::Create(Engine::Texture2D::Create(64, 64), Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f});
    // One shared sprite answers each thumbnail request. Rx::Return hands it over on subscription,
    // so no file or network wait gets into the times.
    Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr,
                                        [picture](Tamsine::IconType, Tamsine::IconSize, const std::string&,
                                                  const std::string&) { return Engine::Rx::Return(picture); });
    Tamsine::UI::PartsTemplates::Register();
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    const auto tileTemplate = Engine::Template<Tamsine::Item>::Load(Tamsine::UI::PartsTemplates::PathOf("Item"));
    std::vector<Tamsine::Item*> tiles;
    for (int i = 0; i < Tiles; ++i) tiles.push_back(tileTemplate.Instantiate(canvas->transform()));

    // Ids and wish flags are built before the timed loop. The tiles get raw pointers to the flags,
    // so each flag has its own heap object whose address stays put while the vector grows.
    std::vector<std::string> ids;
    std::vector<std::unique_ptr<Engine::Rx::ReactiveProperty<bool>>> wished;
    for (int i = 0; i < Items; ++i) {
        ids.push_back("dress_" + std::to_string(i));
        wished.push_back(std::make_unique<Engine::Rx::ReactiveProperty<bool>>(i % 3 == 0));
    }
    const pb::ItemRarity_Enum rarities[] = {pb::ItemRarity_Enum_N, pb::ItemRarity_Enum_R, pb::ItemRarity_Enum_SR,
                                            pb::ItemRarity_Enum_SSR};
    // The tile callbacks hold these counters by reference, so the tiles must be gone before this
    // function returns.
    int selected = 0, wishes = 0;
    double micros = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Items; ++i) {
            // Items 0, 24 and 48 all use tile 0, so after the first round each Setup has to
            // replace what an earlier item left there.
            Tamsine::Item* tile = tiles[i % Tiles];
            tile->Setup(ids[i], pb::DRESS, rarities[i % 4], [&](const std::string&) { ++selected; },
                        Tamsine::Size::X120);
            tile->SetOptions(Tamsine::ItemShow::Bg | Tamsine::ItemShow::Count | Tamsine::ItemShow::WishToggle);
            // The counts run through 0 to 4, so a fifth of the tiles are given a count of zero.
            tile->SetCount(i % 5, false);
            tile->SetFunctions(wished[i].get(), [&](const std::string&, bool) { ++wishes; }, nullptr);
        }
        const double elapsed =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        micros += elapsed;
        // The library expects seconds here: 2,500 µs is passed as 0.0025.
        state.SetIterationTime(elapsed / 1e6);
        // The frame step comes after the time is taken, so work done in it is not counted.
        clock.Advance();
    }
    // With 20 iterations of 1,000 items, a total of 50,000 µs gives 2.5 µs per tile.
    state.counters["us_per_tile"] = micros / (static_cast<double>(state.iterations()) * Items);
    state.counters["wish_reports"] = wishes;
    // Destroying the canvas takes the tiles with it while the flags and counters they refer to
    // still exist. The load method is static, so it is then set back to a default-made delegate.
    Engine::Object::DestroyImmediate(canvas);
    Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
}
BENCHMARK(BM_RecycledTiles)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
