// The item filter's sort and the theme lists, in µs per operation:
//   BM_ExecuteSort     2,000 items (100 skins, the rest dresses and tops), 50 first ids and 200 new
//                      ids (every first id among them), sorted by each sort type and order (args:
//                      type, order)
//   BM_StableSortOnly  one std::stable_sort of the same 2,000 items by the same key, the floor
//   BM_ThemeInfoList   a theme tab built with reload: 200 themes over 2,000 items, each item in
//                      one or two themes, the default filter
// After the run "coord_filter sort_vs_floor=R" is printed: the mean of BM_ExecuteSort against the
// mean of its floor over the same arguments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/ThemeModel.h"
#include "app/filter/FilterModel.h"
#include "tests/support/RowItemMaster.h"
#include "tests/support/RowThemeMaster.h"

namespace {

using Tamsine::Filter::FilterDefine;
using Tamsine::Filter::FilterModel;
using Items = Tamsine::Filter::IFilter::Items;

constexpr int ItemCount = 2000;
constexpr int ThemeCount = 200;

double sortTotal = 0, floorTotal = 0;

struct ItemSet {
    TestSupport::RowItemMaster master;
    TestSupport::RowThemeMaster themes;
    Items items;
    std::vector<std::string> firstIds;
    std::vector<std::string> newIds;

    ItemSet() {
        for (int t = 0; t < ThemeCount; ++t) {
            themes.Add("T-" + std::to_string(t), "テーマ" + std::to_string(t), t % 3);
        }
        for (int i = 0; i < ItemCount; ++i) {
            const std::string id = "I-" + std::to_string(10000 + i);
            const pb::ItemCategory category = i % 20 == 0 ? pb::SKIN : (i % 3 == 0 ? pb::TOP : pb::DRESS);
            std::vector<pb::ItemMaster::ThemeInfo> infos;
            for (int k = 0; k < 1 + i % 2; ++k) {
                pb::ItemMaster::ThemeInfo info;
                info.set_theme_id("T-" + std::to_string((i * 7 + k * 13) % ThemeCount));
                info.set_theme_order((i * 31) % 17);
                infos.push_back(std::move(info));
            }
            pb::ItemMaster::Data data;
            data.set_item_id(id);
            data.set_name("アイテム" + std::to_string(i));
            data.set_category(category);
            data.set_rarity(static_cast<pb::ItemRarity::Enum>(1 + i % 4));
            for (const auto& info : infos) *data.add_theme_infos() = info;
            master.Put(std::move(data));
            const std::int64_t acquired = 1'700'000'000'000 + (i * 7919) % 100000 * 1000;
            items.push_back(std::make_shared<Tamsine::UI::CoordListItemData>(
                id, std::move(infos), category, static_cast<pb::ItemRarity::Enum>(1 + i % 4),
                Engine::Rx::ReactiveProperty<int>(1 + i % 5), 1'600'000'000'000 + (i * 104729) % 1000 * 1000, acquired,
                i % 4 == 0 ? 0 : acquired + (i * 613) % 5000, Engine::Rx::ReactiveProperty<bool>(false),
                Tamsine::ItemShow::Bg, false, false));
            if (i % 40 == 1) firstIds.push_back(id);
            if (i % 20 == 1 || i % 20 == 2) newIds.push_back(id);
        }
    }
};

const ItemSet& Set() {
    static const ItemSet set;
    return set;
}

FilterModel ModelFor(const benchmark::State& state) {
    FilterModel model(&Set().master);
    model.SetSort({{static_cast<FilterDefine::SortType>(state.range(0)), static_cast<FilterDefine::Sort>(state.range(1))}});
    return model;
}

std::int64_t KeyOf(const Tamsine::UI::CoordListItemData& item, FilterDefine::SortType type) {
    switch (type) {
    case FilterDefine::SortType::AcquisitionTime: return item.AcquisitionTime();
    case FilterDefine::SortType::Release: return item.StartedTime();
    case FilterDefine::SortType::Possessions: return item.Count().Value();
    case FilterDefine::SortType::LastUseTime: return item.LastUseTime();
    }
    return 0;
}

void BM_ExecuteSort(benchmark::State& state) {
    const FilterModel model = ModelFor(state);
    for (auto _ : state) {
        Items sorted = model.ExecuteSort(Set().items, &Set().newIds, &Set().firstIds);
        benchmark::DoNotOptimize(sorted.data());
    }
}

void BM_StableSortOnly(benchmark::State& state) {
    const auto type = static_cast<FilterDefine::SortType>(state.range(0));
    const bool largestFirst = state.range(1) == static_cast<int>(FilterDefine::Sort::Asc);
    for (auto _ : state) {
        Items sorted = Set().items;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
            return largestFirst ? KeyOf(*a, type) > KeyOf(*b, type) : KeyOf(*a, type) < KeyOf(*b, type);
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}

void SortArgs(benchmark::internal::Benchmark* bench) {
    for (int type = 0; type < 4; ++type)
        for (int order = 1; order <= 2; ++order) bench->Args({type, order});
}

BENCHMARK(BM_ExecuteSort)->Apply(SortArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortOnly)->Apply(SortArgs)->Unit(benchmark::kMicrosecond);

void BM_ThemeInfoList(benchmark::State& state) {
    const FilterModel filter(&Set().master);
    Tamsine::Coord::ThemeModel model(&Set().themes, Set().items, &Set().master);
    std::size_t themes = 0;
    for (auto _ : state) {
        auto list = model.GetThemeInfoList(pb::THEME_ALL, filter, true);
        themes = list->size();
        benchmark::DoNotOptimize(list);
    }
    if (themes != ThemeCount) state.SkipWithError("not every theme was listed");
}
BENCHMARK(BM_ThemeInfoList)->Unit(benchmark::kMicrosecond);

// Collects the real time per iteration of the two sort benchmarks for the ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single runs, or the means of repeated ones; medians and deviations stay out.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            const std::string name = run.run_name.function_name;
            const double us = run.GetAdjustedRealTime();
            if (name == "BM_ExecuteSort") sortTotal += us;
            if (name == "BM_StableSortOnly") floorTotal += us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (sortTotal > 0 && floorTotal > 0) std::printf("coord_filter sort_vs_floor=%.2f\n", sortTotal / floorTotal);
    return 0;
}
