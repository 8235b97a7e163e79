// Costs of our content packages: opening a 4 MiB package of 200 PNGs with its CRC check and
// decoding every texture through the worker pool; parsing a list of 100,000 lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/ManifestHelper.h"
#include "framework/asset/PackageWriter.h"

namespace {

constexpr int PngCount = 200;

// 200 PNGs of noise, about 20 KiB each: 4 MiB that do not compress away.
std::vector<std::uint8_t> PackageOfPngs() {
    // The fixed seed gives the same pixels in each run, so results can be compared.
    std::mt19937 random(7);
    Brivel::Asset::PackageWriter writer;
    for (int i = 0; i < PngCount; ++i) {
        const int width = 72, height = 72;
        // 72 x 72 x 4 is 20,736 bytes of raw pixels; 200 such pictures come to 4,147,200 bytes,
        // just under 4 MiB.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (auto& byte : rgba) byte = static_cast<std::uint8_t>(random());
        std::vector<std::uint8_t> png;
        std::string error;
        Engine::ImageCodec::EncodePng(rgba, width, height, true, png, error);
        writer.Add("picture" + std::to_string(i), Brivel::Asset::PackageEntryKind::Texture, std::move(png));
    }
    return writer.Write();
}

void BM_OpenCheckAndDecodePackageOf200Pngs(benchmark::State& state) {
    Engine::TestClock clock;
    const auto file = PackageOfPngs();
    // Read once outside the timing and handed to each load, so that opening has a matching CRC to
    // check the file against.
    const std::uint32_t crc = Brivel::Asset::PackageFormat::Read(file, 0).crc;
    for (auto _ : state) {
        auto opening = Brivel::Asset::ContentPackage::LoadFromMemoryAsync(file, crc);
        clock.PumpUntil([&] { return opening.isDone(); }, 60);
        auto package = opening.result();
        if (!package) {
            state.SkipWithError("the package did not open");
            return;
        }
        // All loads are started before the first is waited for, so that the pool's workers can
        // decode side by side. Waiting on each in turn would time them one after another.
        std::vector<Brivel::Asset::ContentRequest<Engine::Texture2D>> loads;
        for (const auto& name : package->GetAllAssetNames()) loads.push_back(package->LoadAssetAsync<Engine::Texture2D>(name));
        clock.PumpUntil([&] {
            for (const auto& load : loads)
                if (!load.isDone()) return false;
            return true;
        }, 60);
        // A texture that is missing marks the run as failed but does not leave the loop body, so
        // the package is still unloaded.
        for (const auto& load : loads)
            if (!load.result()) state.SkipWithError("a texture did not decode");
        package->Unload(true);
    }
    state.SetItemsProcessed(state.iterations());  // packages
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.counters["bytes"] = static_cast<double>(file.size());
}
// Real time is used because the decoding runs on worker threads, which the main thread's CPU time
// would leave out.
BENCHMARK(BM_OpenCheckAndDecodePackageOf200Pngs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseCrcListOf100000Lines(benchmark::State& state) {
    std::string list;
    // For i = 100 the line is "avatar/items/t3/t-item-100-a 4050300". The largest product, 99999 x
    // 40503 = 4,050,259,497, still fits 32 unsigned bits, so the numbers do not wrap.
    for (int i = 0; i < 100000; ++i)
        list += "avatar/items/t" + std::to_string(i % 97) + "/t-item-" + std::to_string(i) + "-a " + std::to_string(i * 40503u) + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(Brivel::Asset::ManifestHelper::CreateCrcManifest(list));
    state.SetItemsProcessed(state.iterations() * 100000);  // lines
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_ParseCrcListOf100000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
