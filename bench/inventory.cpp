// The inventory model's category change, in µs per operation:
//   BM_ChangeCategory  the shown rows of one category out of 5,000 owned items over 30 categories
//                      (about 167 each; the next category each time), with the main filter's
//                      rarity condition (SR and SSR on) and its sort by acquisition time, newest
//                      first
//   BM_PlainCategory   the floor: the same rows picked by category and rarity in one loop and
//                      ordered by one std::stable_sort on the same key
// After the run "inventory change_vs_plain=R" is printed: the category change against its floor.
// Each stops with an error unless both give the same rows in the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/filter/FilterModel.h"
#include "app/inventory/Model.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "tests/support/RowItemMaster.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterModel;
using Items = Tamsine::Inventory::Model::Items;

constexpr int ItemCount = 5000;
// The categories the inventory lists: outfit, face, room, decoration and face-option kinds.
constexpr pb::ItemCategory Categories[] = {
    pb::DRESS,        pb::HAIR_ACC,       pb::FACE_ACC,    pb::BODY_ACC,       pb::FRONT_BODY,    pb::BACK_BODY,
    pb::HAIR,         pb::EYE,            pb::EYEBROW,     pb::NOSE,           pb::LIP,           pb::SPACE,
    pb::TOP,          pb::BOTTOM,         pb::MUSIC,       pb::GIPHY,          pb::TEXT,          pb::HASH_TAG,
    pb::BALLOON,      pb::HAIR_BRIGHTNESS, pb::EYE_SIZE,   pb::EYE_OFFSET,     pb::EYE_DISTANCE,  pb::EYEBROW_OFFSET,
    pb::EYEBROW_OPTION, pb::NOSE_OFFSET,  pb::LIP_OFFSET,  pb::FACELINE_ROTATE, pb::HEAD_SCALE,   pb::EYE_COLOR_TINT};
constexpr int CategoryCount = static_cast<int>(std::size(Categories));
static_assert(CategoryCount == 30);
constexpr pb::ItemRarity::Enum Rarities[] = {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR,
                                             pb::ItemRarity::SSR};

double changeUs = 0;
double plainUs = 0;

struct Site {
    Site() {
        pb::OwnedItemResponse owned;
        for (int i = 0; i < ItemCount; ++i) {
            const std::string id = "I-" + std::to_string(100000 + (i * 7919) % 900000);
            pb::ItemMaster::Data row;
            row.set_item_id(id);
            row.set_category(Categories[i % CategoryCount]);
            row.set_rarity(Rarities[(i / CategoryCount) % 4]);
            master.Put(row);
            pb::OwnedItem* item = owned.add_items();
            item->set_id(id);
            item->set_count(1 + i % 3);
            // Many equal times, so the kept id order matters.
            item->set_acquisition_time(1700000000000 + (i % 97) * 1000);
        }
        inventory.UpdateOwnItems(owned);
        filter.SetRarityList({{pb::ItemRarity::SSR, true},
                              {pb::ItemRarity::SR, true},
                              {pb::ItemRarity::R, false},
                              {pb::ItemRarity::N, false}});
        // Asc is the filter's newest-first order.
        filter.SetSort({{FilterDefine::SortType::AcquisitionTime, FilterDefine::Sort::Asc}});
        model.LoadInventory();
        model.ChangeCategory(pb::ITEM_CATEGORY_NONE, passAll, false);
        all = model.DisplayItems();
    }

    // The floor of one category: pick and sort, nothing else.
    Items Plain(pb::ItemCategory category) const {
        Items rows;
        for (const auto& row : all) {
            if (row->Category() != category) continue;
            if (row->Rarity() != pb::ItemRarity::SR && row->Rarity() != pb::ItemRarity::SSR) continue;
            rows.push_back(row);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->AcquisitionTime() > b->AcquisitionTime(); });
        return rows;
    }

    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    Tamsine::Inventory::Model model{{}, &master, &inventory, &wishes, nullptr};
    FilterModel filter{&master};
    FilterModel passAll{&master};
    Items all;
};

Site& TheSite() {
    static Site site;
    return site;
}

bool SameRows(const Items& a, const Items& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x->ItemId() == y->ItemId(); });
}

template <class Step>
void Timed(benchmark::State& state, double* usPerOp, Step step) {
    int next = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        step(Categories[next]);
        next = (next + 1) % CategoryCount;
    }
    const auto spent = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    *usPerOp = spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

bool Checked(benchmark::State& state) {
    Site& site = TheSite();
    if (static_cast<int>(site.all.size()) != ItemCount) {
        state.SkipWithError("the inventory does not hold every item");
        return false;
    }
    for (pb::ItemCategory category : Categories) {
        site.model.ChangeCategory(category, site.filter, false);
        if (site.model.GetCount() == 0 || !SameRows(site.model.DisplayItems(), site.Plain(category))) {
            state.SkipWithError("the category change and its floor give different rows");
            return false;
        }
    }
    return true;
}

void BM_ChangeCategory(benchmark::State& state) {
    if (!Checked(state)) return;
    Site& site = TheSite();
    Timed(state, &changeUs, [&](pb::ItemCategory category) {
        site.model.ChangeCategory(category, site.filter, false);
        benchmark::DoNotOptimize(site.model.GetData(0));
    });
}
BENCHMARK(BM_ChangeCategory)->Unit(benchmark::kMicrosecond);

void BM_PlainCategory(benchmark::State& state) {
    if (!Checked(state)) return;
    const Site& site = TheSite();
    Timed(state, &plainUs, [&](pb::ItemCategory category) {
        Items rows = site.Plain(category);
        benchmark::DoNotOptimize(rows.data());
    });
}
BENCHMARK(BM_PlainCategory)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (changeUs > 0 && plainUs > 0) std::printf("inventory change_vs_plain=%.2f\n", changeUs / plainUs);
    return 0;
}
