// The outfit model's item lists and item history, in µs per operation:
//   BM_ApplyHistory  undo then redo of one 6-entry step (three hair ribbons off, three others
//                    on, and back) on a dressed avatar of the generated catalogue, the ribbons'
//                    templates in the own-avatar cache; "frames" counts the frames the item loads
//                    take per undo and redo
//   BM_DisplayList   the display list of a category of 500 owned items, 50 of them new, with the
//                    category badges built and a rarity filter and acquisition sort applied
//   BM_SortOnly      the filter's sort of the same 500 records, the floor of any display list
// After the run "coord_model display_vs_sort=R" is printed: the display list against its floor
// (the goal is 3 or less: collecting, filtering and the new ids cost no more than two sorts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/coord/model/Model.h"
#include "app/filter/IFilter.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserProfileModel.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/TestClock.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tests/support/RowItemMaster.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::UI::CoordListItemData;

// Rows by id, released whatever the clock says.
class RowMaster final : public TestSupport::RowItemMaster {
public:
    void Add(const std::string& id, pb::ItemCategory category, pb::ItemRarity::Enum rarity) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(category);
        data.set_rarity(rarity);
        Put(std::move(data));
    }
};

// Drops rarity N; sorts the new ids first, then newest acquisition first: the shape of the
// user's filter and default sort.
class RarityFilter final : public Tamsine::Filter::IFilter {
public:
    Items ExecuteFilter(const Items& items) const override {
        Items kept;
        kept.reserve(items.size());
        for (const auto& item : items)
            if (item->Rarity() != pb::ItemRarity::N) kept.push_back(item);
        return kept;
    }
    Items ExecuteSort(const Items& items, const std::vector<std::string>* newGetItemIds,
                      const std::vector<std::string>*) const override {
        Items sorted = items;
        const auto isNew = [newGetItemIds](const std::string& id) {
            return newGetItemIds && std::binary_search(newGetItemIds->begin(), newGetItemIds->end(), id);
        };
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
            const bool newA = isNew(a->ItemId()), newB = isNew(b->ItemId());
            if (newA != newB) return newA;
            return a->AcquisitionTime() > b->AcquisitionTime();
        });
        return sorted;
    }
    std::vector<Tamsine::Filter::ThemeSortKey> ExecuteThemeSort(
        const std::vector<Tamsine::Filter::ThemeSortKey>& themes) const override {
        return themes;
    }
};

// The model's services over a temporary folder; the catalogue only when asked for.
struct Site {
    explicit Site(bool withContent) {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench-user");
        google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> infos;
        infos.Add()->set_avatar_id(41);
        avatars = Tamsine::ClientUser::ClientUserAvatarModel(infos, {});
        if (!withContent) return;
        source.Take("--content", PLUMETTA_BENCH_AVATAR_CONTENT);
        source.Open();
        session = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!session->LoadManifest()) std::abort();
        Tamsine::AvatarCreator::SetManager(&session->asset(), nullptr, source.items());
    }
    ~Site() {
        model.reset();
        Tamsine::AvatarCreator::ResetForTest();
        session.reset();
        db.reset();
    }
    void Build() {
        model = std::make_unique<Tamsine::Coord::Model>(nullptr, &master, nullptr, nullptr, &profile, nullptr,
                                                        nullptr, avatars, inventory, nullptr, nullptr, nullptr, *db,
                                                        nullptr, "", std::vector<Tamsine::Coord::Model::RentalShopItem>{},
                                                        Engine::DateTime(), nullptr, nullptr);
    }
    template <class Task>
    void Finish(Task& task) {
        if (!task.IsCompleted() && !session->RunUntil([&] { return task.IsCompleted(); })) std::abort();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    RowMaster master;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserInventoryModel inventory{[] { return nullptr; },
                                          [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> session;
    std::unique_ptr<Tamsine::Coord::Model> model;
};

// Microseconds per iteration of each benchmark's last run.
double displayUs = 0, sortUs = 0;

template <class Step>
void Timed(benchmark::State& state, double* usPerItem, Step step) {
    const auto start = Clock::now();
    for (auto _ : state) step();
    const auto spent = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (usPerItem) *usPerItem = spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

std::string Ribbon(int n) { return "C00001-A-00" + std::to_string(n) + "-ribbon0" + std::to_string(n); }

void BM_ApplyHistory(benchmark::State& state) {
    Site site(true);
    for (const auto& row : site.source.items()->All()) site.master.Add(row->ItemId(), row->Category(), row->Rarity());
    site.Build();
    auto body = Tamsine::AvatarCreator::CreateAsync(nullptr, true, false);
    site.Finish(body);
    site.model->Avatar().AddAvatar(41, body.Result(), true, "Rin", true);
    // Wear the three the step takes off on undo, having loaded all six once.
    for (int n = 1; n <= 6; ++n) {
        auto wear = site.model->AttachItem(Ribbon(n), false, true);
        site.Finish(wear);
    }
    for (int n = 4; n <= 6; ++n) site.model->DetachItem(Ribbon(n), true);
    Tamsine::Coord::CoordHistory step;
    for (int n = 1; n <= 3; ++n) step.AddAttachHistory(Ribbon(n), false);
    for (int n = 4; n <= 6; ++n) step.AddDetachHistory(Ribbon(n), false);
    site.model->HistoryModel().Push(step);
    const int framesBefore = Engine::Time::frameCount();
    Timed(state, nullptr, [&] {
        auto undo = site.model->ApplyHistory(true);
        site.Finish(undo);
        auto redo = site.model->ApplyHistory(false);
        site.Finish(redo);
        benchmark::DoNotOptimize(redo.Result());
    });
    // Frames the item loads waited for; none while the templates are cached, so the figure is
    // the rig's own work of making, attaching and destroying the six items.
    state.counters["frames"] = static_cast<double>(Engine::Time::frameCount() - framesBefore) /
                               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (site.model->GetCurrentAvatarAccessoryItems(pb::HAIR_ACC)->size() != 3) state.SkipWithError("the step went wrong");
}
BENCHMARK(BM_ApplyHistory)->Unit(benchmark::kMicrosecond);

// 500 owned dresses, one in four of rarity N, one in ten new.
void Fill(Site& site) {
    pb::OwnedItemResponse owned;
    for (int i = 0; i < 500; ++i) {
        const std::string id = "D-" + std::to_string(1000 + i);
        site.master.Add(id, pb::DRESS, i % 4 == 0 ? pb::ItemRarity::N : pb::ItemRarity::SR);
        pb::OwnedItem* item = owned.add_items();
        item->set_id(id);
        item->set_count(1 + i % 3);
        item->set_acquisition_time((i * 7919) % 100000);
        if (i % 10 == 0) site.db->NewGetItemIdCache().Save(id);
    }
    site.inventory.UpdateOwnItems(owned);
}

void BM_DisplayList(benchmark::State& state) {
    Site site(false);
    Fill(site);
    site.Build();
    const RarityFilter filter;
    Timed(state, &displayUs, [&] {
        site.model->ChangeCategory(pb::DRESS, filter);
        benchmark::DoNotOptimize(site.model->GetData(0));
    });
    if (site.model->GetCount() != 375) state.SkipWithError("the list is not the filtered category");
}
BENCHMARK(BM_DisplayList)->Unit(benchmark::kMicrosecond);

void BM_SortOnly(benchmark::State& state) {
    Site site(false);
    Fill(site);
    site.Build();
    const RarityFilter filter;
    const Tamsine::Filter::IFilter::Items records = filter.ExecuteFilter(site.model->AllItems());
    std::vector<std::string> newIds;
    for (const auto& item : site.model->AllItems())
        if (item->HasOptions(Tamsine::ItemShow::NewBadge)) newIds.push_back(item->ItemId());
    Timed(state, &sortUs, [&] {
        auto sorted = filter.ExecuteSort(records, &newIds, nullptr);
        benchmark::DoNotOptimize(sorted);
    });
}
BENCHMARK(BM_SortOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (displayUs > 0 && sortUs > 0) std::printf("coord_model display_vs_sort=%.2f\n", displayUs / sortUs);
    return 0;
}
