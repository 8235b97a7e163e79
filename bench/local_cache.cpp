// The encrypted local cache: writing and reading one 4 MiB entry (deflate, cipher and file), in MB/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/asset/cache/LocalCacheLoader.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "framework/core/SecureStringExtension.h"

namespace {

// The size_t operand keeps the shift in that type: 4 << 20 is 4,194,304 bytes.
constexpr std::size_t EntryBytes = std::size_t{4} << 20;

// The fixed seed gives the same bytes in each run, so times can be compared. The generator wraps
// modulo 2^32, and the index comes from its upper half because its low bits repeat after short
// cycles. The literal has 18 characters, so % 18 never picks its closing null.
std::vector<std::uint8_t> SampleEntry() {
    std::vector<std::uint8_t> bytes(EntryBytes);
    std::uint32_t seed = 7;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>("master table rows "[(seed >> 16) % 18]);
    }
    return bytes;
}

std::unique_ptr<Tamsine::LocalCacheLoader> MakeStore(const Engine::ScopedPaths& paths) {
    Brivel::SecureString pass;
    Brivel::SecureStringExtension::Set(pass, "bench password");
    return std::make_unique<Tamsine::LocalCacheLoader>(paths.persistentDataPath() / "lc", std::move(pass));
}

// The result is read only after the clock has been pumped, as the task may need frames to
// complete.
template <class T>
T Wait(Engine::TestClock& clock, const Engine::Task<T>& task) {
    clock.PumpUntil([&] { return task.IsCompleted(); }, 60);
    return task.Result();
}

void BM_Write4MiB(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    auto store = MakeStore(paths);
    const auto entry = SampleEntry();
    // The key stays the same, so from the second iteration on each write meets an entry already
    // stored.
    for (auto _ : state) Wait(clock, store->WriteAsync("master/ItemMaster", entry));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * EntryBytes));
}
// Wall time is used because CPU time of this thread would leave out work or waiting done
// elsewhere.
BENCHMARK(BM_Write4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Read4MiB(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    auto store = MakeStore(paths);
    // The entry is stored once, before the loop, so only reads are timed.
    Wait(clock, store->WriteAsync("master/ItemMaster", SampleEntry()));
    for (auto _ : state) {
        auto data = Wait(clock, store->ReadAsync("master/ItemMaster"));
        if (!data || data->size() != EntryBytes) {
            state.SkipWithError("the entry did not read back");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * EntryBytes));
}
BENCHMARK(BM_Read4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
