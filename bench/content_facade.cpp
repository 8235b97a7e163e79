// The content facade's own cost: the download size of 10,000 names (µs per call), and a bulk
// download of 200 packages already in the disk cache at 20 at once and 5 finished a frame
// (packages per second and frames the batch takes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/Hash128.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace {

namespace fs = std::filesystem;
using Tamsine::AssetHandler;

constexpr const char* PlatformOfBench = "Android";  // the engine's platform unless a program sets one

void FrameOfBench(Engine::TestClock& clock) {
    clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
    clock.Advance();
}

// A local server with one build of `count` packages "p/N" of `bytes` each, a facade with its
// manifest loaded, and, with `cached`, every package already in its disk cache.
struct FacadeSite {
    FacadeSite(int count, bool cached, std::size_t bytes) {
        const fs::path site = paths.root() / "site";
        std::vector<AssetTesting::BuiltPackage> packages;
        for (int i = 0; i < count; ++i) packages.push_back({"p/" + std::to_string(i), {}, std::string(bytes, 'x')});
        AssetTesting::WriteBuild(site, "b1", PlatformOfBench, packages);
        const fs::path cache = paths.persistentDataPath() / "ab";
        if (cached) {
            for (const auto& package : packages) {
                const auto file = AssetTesting::ReadFile(site / "b1" / PlatformOfBench / package.name);
                AssetTesting::WriteFile(cache / package.name / Brivel::Asset::Hash128::Compute(file).ToString(), file);
            }
        }
        LocalServer::HttpServerOptions options;
        options.staticRoot = site;
        server = std::make_unique<LocalServer::HttpServer>(options);
        server->Route("/manifest/", [](const LocalServer::RouteRequest&) {
            LocalServer::RouteResponse response;
            response.contentType = "application/json";
            response.body = R"({"items":[{"type":0,"hash":"b1"}]})";
            return response;
        });
        server->Start();
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, "bench secret");
        asset = std::make_unique<AssetHandler>(std::make_shared<Engine::Net::HttpClient>(), server->BaseUrl() + "/",
                                               std::move(pass), "", "1.0");
        auto manifest = asset->LoadManifestAsync();
        clock.PumpUntil([&] { return manifest.IsCompleted(); }, 10);
        for (int i = 0; i < 600 && !manifest.IsCompleted(); ++i) FrameOfBench(clock);
    }
    ~FacadeSite() {
        asset->Dispose();
        server->Stop();
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::unique_ptr<LocalServer::HttpServer> server;
    std::unique_ptr<AssetHandler> asset;
};

void BM_DownloadSizeOfTenThousandNames(benchmark::State& state) {
    FacadeSite site(5000, false, 16);
    if (!site.asset->IsValid()) {
        state.SkipWithError("the manifest did not load");
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) names.push_back("p/" + std::to_string(i % 5000));  // each name twice
    double total = 0;
    for (auto _ : state) {
        total += site.asset->CalcDownloadSize(names);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DownloadSizeOfTenThousandNames)->Unit(benchmark::kMicrosecond);

void BM_BulkDownloadOfTwoHundredCachedPackages(benchmark::State& state) {
    FacadeSite site(200, true, 20 * 1024);
    if (!site.asset->IsValid()) {
        state.SkipWithError("the manifest did not load");
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("p/" + std::to_string(i));
    std::int64_t frames = 0;
    std::int64_t packages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto load = site.asset->LoadAssetBundlesAsync(20, 5, names);
        for (int frame = 0; frame < 100000 && !load.IsCompleted(); ++frame) {
            FrameOfBench(site.clock);
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!load.IsCompletedSuccessfully()) {
            state.SkipWithError("the bulk download did not end");
            return;
        }
        packages += static_cast<std::int64_t>(names.size());
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["packages_per_s"] = static_cast<double>(packages) / seconds;
}
BENCHMARK(BM_BulkDownloadOfTwoHundredCachedPackages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
