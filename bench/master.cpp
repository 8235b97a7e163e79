// The master handler on a large item table: parsing a response of 20,000 item rows in two
// sub-tables and applying it, with the encoding of what is written back, against the bare
// protobuf parse of the same bytes ("master apply ratio=R", goal <= 2); and 10,000 TryGet against
// finds of the same ids in a std::unordered_map ("master lookup ratio=R", goal <= 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/asset/cache/LocalCacheLoader.h"
#include "app/master/IItemMaster.h"
#include "app/master/MasterHandler.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "framework/core/SecureStringExtension.h"
#include "proto/master.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each of the two sub-tables has this many rows, so a response holds 20,000.
constexpr int RowsPerTable = 10000;
constexpr int Lookups = 10000;

double applyRatio = 0;
double lookupRatio = 0;

std::string ItemId(int number) { return "item-" + std::to_string(number); }

// The ids start at first, so tables with different starts share no row: the two used here hold
// item-0 to item-9999 and item-10000 to item-19999. Row 47, for example, gets theme-7 with order 5
// and cannot be presented.
pb::MasterData ItemTable(const std::string& name, int first, const std::string& checksum) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    auto* rows = table.mutable_item()->mutable_data_list();
    for (int n = first; n < first + RowsPerTable; ++n) {
        auto* row = rows->Add();
        row->set_item_id(ItemId(n));
        row->set_name("Item number " + std::to_string(n));
        row->set_type(pb::AVATAR);
        row->set_category(pb::DRESS);
        row->set_rarity(pb::ItemRarity::R);
        row->set_started_time(1700000000000 + n);
        row->set_created_time(1690000000000 + n);
        auto* theme = row->add_theme_infos();
        theme->set_theme_id("theme-" + std::to_string(n % 40));
        theme->set_theme_order(n % 7);
        row->set_can_present(n % 2 == 0);
    }
    return table;
}

// The version changes the hash and both checksums but not the rows, so two versions cost the same
// to parse.
std::string ResponseBytes(const std::string& version) {
    pb::GetMasterResponse response;
    response.set_hash("hash-" + version);
    *response.add_modified_list() = ItemTable("ItemMaster", 0, "a-" + version);
    *response.add_modified_list() = ItemTable("ItemMaster_2", RowsPerTable, "b-" + version);
    return response.SerializeAsString();
}

std::unique_ptr<Tamsine::LocalCacheLoader> MakeCache(const Engine::ScopedPaths& paths) {
    Brivel::SecureString pass;
    Brivel::SecureStringExtension::Set(pass, "bench password");
    return std::make_unique<Tamsine::LocalCacheLoader>(paths.persistentDataPath() / "lc", std::move(pass));
}

// Both durations become floating-point seconds before the division, so 3 ms against 2 ms gives
// 1.5. With no reference time the ratio keeps its earlier value.
void Report(benchmark::State& state, Clock::duration ours, Clock::duration reference, double& ratio) {
    if (reference.count() > 0) ratio = std::chrono::duration<double>(ours) / std::chrono::duration<double>(reference);
    state.counters["ratio"] = ratio;
}

void MasterApply(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    auto cache = MakeCache(paths);
    Tamsine::MasterHandler master(nullptr, cache.get(), nullptr, nullptr);
    // The loop alternates between two versions, so each response has a hash and checksums that
    // differ from those applied just before.
    const std::string versions[] = {ResponseBytes("1"), ResponseBytes("2")};
    Clock::duration ours{}, bare{};
    int turn = 0;
    for (auto _ : state) {
        const std::string& bytes = versions[turn++ % 2];
        const auto start = Clock::now();
        {
            // Parsing is part of both spans, so a ratio of 1 would mean that applying costs
            // nothing, and the goal of 2 lets it cost one more parse. The inner blocks also make
            // each side pay for destroying its response.
            pb::GetMasterResponse response;
            response.ParseFromString(bytes);
            master.ApplyData(response);
        }
        const auto middle = Clock::now();
        {
            pb::GetMasterResponse response;
            response.ParseFromString(bytes);
            benchmark::DoNotOptimize(response.modified_list_size());
        }
        const auto end = Clock::now();
        ours += middle - start;
        bare += end - middle;
        // Waiting for the cache writes is kept out of the library's time and lies outside both
        // spans. It must finish before the next iteration, or leftover writes would run into the
        // next measurement.
        state.PauseTiming();
        Engine::Task<void> writes = master.CacheWritesAsync();
        clock.PumpUntil([&] { return writes.IsCompleted(); }, 60);
        // The rows of both sub-tables must be there together, 20,000 in all, and applying again
        // must replace rows, not add to them.
        if (master.Item().All().size() != 2 * RowsPerTable) state.SkipWithError("the rows did not apply");
        state.ResumeTiming();
    }
    Report(state, ours, bare, applyRatio);
}

void MasterLookup(benchmark::State& state) {
    Engine::TestClock clock;
    Tamsine::TimeUtility::ResetAllForTesting();
    // The server time is static state, so it is reset before and after. The value set here is
    // later than the start time of every row, the last of which is 1700000019999.
    Tamsine::TimeUtility::UpdateServerTime(1800000000000);
    Tamsine::MasterHandler master(nullptr, nullptr, nullptr, nullptr);
    {
        pb::GetMasterResponse response;
        response.ParseFromString(ResponseBytes("1"));
        master.ApplyData(response);
    }
    std::unordered_map<std::string, std::shared_ptr<const Tamsine::Proto::IItemMasterData>> plain;
    // The map shares the handler's own row objects, so both ways look up the same data and differ
    // only in how they find it.
    for (const auto& row : master.Item().All()) plain.emplace(row->ItemId(), row);
    std::vector<std::string> ids;
    // 7919 has no factor in common with 20,000, so the 10,000 ids are all different, present and
    // spread over both sub-tables: i = 3 asks for item-3757.
    for (int i = 0; i < Lookups; ++i) ids.push_back(ItemId((i * 7919) % (2 * RowsPerTable)));

    Clock::duration ours{}, reference{};
    for (auto _ : state) {
        std::size_t found = 0;
        const auto start = Clock::now();
        for (const auto& id : ids) {
            // The row pointer is made anew for each id, so both ways pay for taking and releasing
            // a shared reference.
            Tamsine::Master::IItemMaster::ItemData row;
            found += master.Item().TryGet(id, row);
        }
        const auto middle = Clock::now();
        for (const auto& id : ids) {
            auto it = plain.find(id);
            std::shared_ptr<const Tamsine::Proto::IItemMasterData> row = it == plain.end() ? nullptr : it->second;
            found += row != nullptr;
        }
        const auto end = Clock::now();
        ours += middle - start;
        reference += end - middle;
        // Each way adds one per id found, so a full iteration must reach 20,000.
        if (found != 2 * ids.size()) state.SkipWithError("an id was not found");
    }
    Report(state, ours, reference, lookupRatio);
    Tamsine::TimeUtility::ResetAllForTesting();
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before the run. The fixed 10 iterations apply each version five
    // times.
    benchmark::RegisterBenchmark("master apply", MasterApply)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("master lookup", MasterLookup)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both lines are printed in every completed run; a benchmark left out by a filter shows 0.00.
    std::printf("master apply ratio=%.2f (goal <= 2)\nmaster lookup ratio=%.2f (goal <= 1.5)\n", applyRatio, lookupRatio);
    return 0;
}
