// The content pipeline's own cost. 200 packages of 20 KiB already in the disk cache, asked for
// through one waiter under the app's limits 50, 50, 0, 0: packages per second and the frames the
// batch takes. 1,000 asset loads queued on the loader at once: loads per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/AssetBundleCacheHandler.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/Loader.h"
#include "framework/asset/PackageWriter.h"
#include "framework/asset/TextAsset.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace Brivel::Asset;

// One frame, after the worker pool's opens and loads have been handed back.
void Frame(Engine::TestClock& clock) {
    // Idle workers are not enough: a finished open or load may still have its hand-back queued for
    // the main thread, so both conditions must hold in the same check before the frame advances.
    clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
    clock.Advance();
}

// The disk cache is filled by hand from a real build, and the local server supplies the manifest.
// Each iteration then asks for all 200 packages at once and steps frames until every one has
// answered.
void BM_TwoHundredCachedPackagesThroughOneWaiter(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    const fs::path site = paths.root() / "site";
    const fs::path cache = paths.root() / "ab";
    std::vector<AssetTesting::BuiltPackage> packages;
    // The names carry the prefix the waiter below is made with, so "avatar/items/t/p7" is asked
    // for as "t/p7".
    for (int i = 0; i < 200; ++i)
        packages.push_back({"avatar/items/t/p" + std::to_string(i), {}, std::string(20 * 1024, 'x')});
    AssetTesting::WriteBuild(site, "b1", "unknown", packages);
    // A cache entry is a folder named after the package, holding a file named by the hash of its
    // bytes. The built file is hashed, not the 20 KiB of content that went into it.
    for (const auto& package : packages) {
        const auto file = AssetTesting::ReadFile(site / "b1" / "unknown" / package.name);
        AssetTesting::WriteFile(cache / package.name / Hash128::Compute(file).ToString(), file);
    }
    LocalServer::HttpServerOptions options;
    options.staticRoot = site;
    LocalServer::HttpServer server(options);
    // The hash answered here is the build folder's name given to WriteBuild, so the two must
    // change together. The same goes for "unknown" and PlatformFolder.
    server.Route("/manifest/", [](const LocalServer::RouteRequest&) {
        LocalServer::RouteResponse response;
        response.contentType = "application/json";
        response.body = R"({"items":[{"type":0,"hash":"b1"}]})";
        return response;
    });
    server.Start();

    LoadParameter parameter;
    parameter.BaseUrl = server.BaseUrl() + "/";
    parameter.PlatformFolder = "unknown";
    parameter.CachePath = cache.string();
    parameter.CommonAssetBundles = {"audio/bgm/"};
    AssetBundleCacheHandler handler(std::make_shared<Engine::Net::HttpClient>(), parameter, "1.0");
    auto waiter = std::make_shared<AssetWaiter<TextAsset>>("avatar/items");
    handler.AddWaiter(waiter);
    auto manifest = handler.LoadManifestHashAsync();
    clock.PumpUntil([&] { return manifest.IsCompleted(); }, 10);
    // The pump ends on completion or at its limit, and neither proves success, so validity is
    // asked for separately.
    if (!handler.IsValid()) {
        state.SkipWithError("the manifest did not load");
        return;
    }

    std::int64_t frames = 0;
    std::int64_t delivered = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Declared before the subscriptions, whose callbacks refer to it: locals are destroyed in
        // reverse order, so the callbacks go first.
        int answered = 0;
        Engine::CompositeDisposable subscriptions;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i)
            subscriptions.Add(waiter->LoadBundleAsync("t/p" + std::to_string(i), "data", false)
                                  .Subscribe([&](const std::shared_ptr<TextAsset>& asset) { answered += asset ? 1 : 0; }));
        // A null asset does not count as answered. The frame cap ends the round if the count never
        // reaches 200.
        for (int frame = 0; frame < 10000 && answered < 200; ++frame) {
            Frame(clock);
            ++frames;
        }
        // The subscriptions are released after this reading, so their teardown is not in the rate.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        delivered += answered;
    }
    // A mean over the iterations: 24 frames in 3 iterations would report 8.
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["packages_per_s"] = static_cast<double>(delivered) / seconds;
    handler.Dispose();
    server.Stop();
}
BENCHMARK(BM_TwoHundredCachedPackagesThroughOneWaiter)->Unit(benchmark::kMillisecond);

// One package image with 1,000 text entries is written once. Each iteration opens it anew with a
// new loader, so no loaded asset carries over to the next round.
void BM_ThousandQueuedLoaderLoads(benchmark::State& state) {
    Engine::TestClock clock;
    PackageWriter writer;
    for (int i = 0; i < 1000; ++i) writer.Add("a" + std::to_string(i), PackageEntryKind::Text, AssetTesting::Bytes("text"));
    const auto file = writer.Write();
    std::int64_t loads = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto open = ContentPackage::LoadFromMemoryAsync(file, 0, "bench/loader");
        // Opening the package is finished before the timer starts, so the rate covers queueing and
        // loading only.
        clock.PumpUntil([&] { return open.isDone(); }, 10);
        Loader loader({50, 50, 0, 0}, {});
        loader.AddAssetBundle("bench/loader", open.result());
        int loaded = 0;
        // Subscribed before the first request is added, so no load can be published unseen.
        auto subscription = loader.LoadObservable().Subscribe([&](const LoadedObject&) { ++loaded; });
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) loader.AddRequest({"bench/loader"}, "a" + std::to_string(i), typeid(TextAsset));
        for (int frame = 0; frame < 10000 && loaded < 1000; ++frame) Frame(clock);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        loads += loaded;
        // The callback refers to this round's counter, so it is detached before the loader is
        // taken down.
        subscription.Dispose();
        loader.Dispose();
    }
    state.counters["loads_per_s"] = static_cast<double>(loads) / seconds;
}
BENCHMARK(BM_ThousandQueuedLoaderLoads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
