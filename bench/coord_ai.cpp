// Random outfit suggestions over an inventory of 2,000 items (theme "C00001" to "C00040", fifty
// items each across the sixteen fashion and room categories, half of them new), two avatars of
// mine on a couple layout and one hidden avatar of mine wearing eight items.
//   BM_FourSuggestions  one list of four suggestions: themes, draws, layout slots and the owned-copy
//                       bookkeeping, renders excluded, in µs (suggest_us)
//   BM_InventoryScan    one pass over the same inventory reading each item's category: the floor
// After the run "coord_ai suggest_vs_scan=R" is printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/IAvatarInventory.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordAIModel.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/room/RoomItemObject.h"
#include "app/user/UserItemData.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace {

using Tamsine::Coord::AvatarAIData;
using Tamsine::Coord::AvatarData;
using Tamsine::Coord::CoordAIModel;

constexpr int ItemCount = 2000;
// A fixed time in place of the real clock, so that an item's age is the same in each run.
constexpr std::int64_t Now = 1'800'000'000'000;
// Inventory indexes this with i % 16, so a change in its length must be made there too.
constexpr pb::ItemCategory Categories[] = {pb::EYE,      pb::EYEBROW,  pb::NOSE,      pb::LIP,
                                           pb::FACELINE, pb::SKIN,     pb::DRESS,     pb::HAIR,
                                           pb::HAIR_ACC, pb::FACE_ACC, pb::BODY_ACC,  pb::BACK_BODY,
                                           pb::FRONT_BODY, pb::SPACE,  pb::TOP,       pb::BOTTOM};

// Gives the same answer for each id without a lookup, so that next to nothing of the inventory's
// own cost enters the suggestion's time.
class OwnedTwice final : public Tamsine::IAvatarInventory {
public:
    std::int32_t GetInventoryItemCount(std::string_view) const override { return 2; }
    std::int32_t GetAvatarEquippedCount(std::string_view) const override { return 0; }
    bool IsInitItem(std::string_view) const override { return false; }
};

// Item 123 becomes "C00003-A-001-item0123" with category 123 % 16 = 11, BACK_BODY. The fifty items
// of a theme run through the sixteen categories three times and two over, so each theme has at
// least three of each.
CoordAIModel::Items Inventory() {
    CoordAIModel::Items items;
    for (int i = 0; i < ItemCount; ++i) {
        pb::ItemMaster::Data row;
        char id[48];
        std::snprintf(id, sizeof id, "C%05d-A-001-item%04d", 1 + i / 50, i);
        row.set_item_id(id);
        row.set_category(Categories[i % 16]);
        // Odd items were acquired a second before Now, even ones long ago. As 16 is even, this
        // splits by category as well: EYE items are all old and EYEBROW items all new.
        const std::int64_t acquired = i % 2 ? Now - 1000 : 1;
        items.push_back(std::make_shared<Tamsine::UserItemData>(Tamsine::Proto::ItemMasterRow::Create(std::move(row)), 2,
                                                                acquired, 0, false));
    }
    return items;
}

// Holds all that a model is given. The model's loader keeps a pointer to this object, so a Site
// must outlive the models it makes.
struct Site {
    Engine::TestClock clock;
    OwnedTwice inventory;
    CoordAIModel::Items items = Inventory();
    Engine::GameObject* holder = Engine::GameObject::Create("couple");
    Tamsine::RoomItemObject* place = holder->AddComponent<Tamsine::RoomItemObject>();
    std::vector<std::shared_ptr<AvatarAIData>> records;
    std::vector<std::shared_ptr<AvatarData>> avatars;
    std::vector<Tamsine::Master::IItemMaster::ItemData> templates;
    std::vector<std::string> hidden;

    Site() {
        // Position, angle and scale are lists read side by side, one entry for each of the two
        // avatars, and must stay the same length.
        place->position = {{-100, 0, 0}, {100, 0, 0}};
        place->angle = {{0, 0, 0}, {0, 0, 0}};
        place->scale = {1, 1};
        // A record and its avatar share an id, 41 or 42, and stand at the same index in both
        // lists.
        for (int i = 0; i < 2; ++i) {
            records.push_back(std::make_shared<AvatarAIData>(41 + i, true, Tamsine::Coord::ClientAvatarPosition(),
                                                             std::vector<std::string>{}, Tamsine::Coord::FaceParam()));
            avatars.push_back(std::make_shared<AvatarData>(41 + i, nullptr, true, "a", true, i));
        }
        pb::ItemMaster::Data row;
        row.set_item_id("R00001-S-001-couple01");
        row.set_category(pb::COUPLE_PLACE);
        templates.push_back(Tamsine::Proto::ItemMasterRow::Create(std::move(row)));
        // Takes items 0, 7, ... 49, all of theme C00001. 7 shares no factor with 16, so the eight
        // fall into eight different categories and can be worn together.
        for (int i = 0; i < 8; ++i) hidden.push_back(items[static_cast<std::size_t>(i * 7)]->Master->ItemId());
    }
    ~Site() { Engine::Object::DestroyImmediate(holder); }
    std::unique_ptr<CoordAIModel> Model() {
        auto model = std::make_unique<CoordAIModel>(items, inventory, [] { return Now; });
        // The loader answers with a finished task holding the one place built above, so no
        // suggestion waits for a load or a frame.
        model->SetRoomItemLoader([this](std::string, Engine::CancellationToken) {
            return Engine::Tasks::FromResult(place);
        });
        return model;
    }
};

// Each run of a benchmark overwrites its figure, so main sees those of the last run.
double suggestUs = 0;
double scanUs = 0;

void BM_FourSuggestions(benchmark::State& state) {
    Site site;
    // Seeded once before the loop: the draws differ from one iteration to the next, but their
    // sequence is the same in each run.
    Engine::Random::InitState(3);
    auto model = site.Model();
    std::size_t avatarsMade = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto task = model->CreateAIData(false, false, {}, site.records, 2, site.templates, site.avatars, site.hidden);
        // The list is taken at once, without pumping the clock, and copied out so that it can be
        // counted after the timing has stopped.
        const auto list = task.Result();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        for (const auto& suggestion : list) avatarsMade += suggestion->avatarAIDataList.size();
        benchmark::DoNotOptimize(list.data());
    }
    // Four suggestions of two avatars each make 8 an iteration. Fewer would mean that less work
    // was timed than the name promises.
    if (avatarsMade != 8 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("a suggestion lost an avatar");
    suggestUs = total / static_cast<double>(state.iterations());
    state.counters["suggest_us"] = suggestUs;
}
BENCHMARK(BM_FourSuggestions)->Unit(benchmark::kMicrosecond);

void BM_InventoryScan(benchmark::State& state) {
    Site site;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The map is built anew in each pass, so its nodes are part of the floor.
        std::map<pb::ItemCategory, int> counts;
        for (const auto& item : site.items) ++counts[item->Master->Category()];
        benchmark::DoNotOptimize(counts.size());
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    scanUs = total / static_cast<double>(state.iterations());
    state.counters["scan_us"] = scanUs;
}
BENCHMARK(BM_InventoryScan)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the ratio needs the results of both benchmarks
// after they have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line may leave the scan out; its figure is then still 0 and the line
    // is not printed, which also avoids a division by zero.
    if (scanUs > 0) std::printf("coord_ai suggest_vs_scan=%.1f\n", suggestUs / scanUs);
    return 0;
}
