// The content facade's own cost: the download size of 10,000 names (µs per call), small-icon
// hits of the thumbnail waiter holding 300 icons (hits per second), and a bulk download of 200
// packages already in the disk cache at 20 at once and 5 finished a frame (packages per second
// and frames the batch takes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/asset/facade/ThumbCacheWaiter.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/render/Sprite.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/PackageWriter.h"
#include "engine/core/Utf16.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace {

namespace fs = std::filesystem;
using Tamsine::AssetHandler;

constexpr const char* PlatformOfBench = "Android";  // the engine's platform unless a program sets one

// Lets the worker pool and the main thread's queue run dry before the clock moves on, so that work
// started in one frame has landed by the next. The 5.0 bounds that wait, and the clock advances
// afterwards whether or not both came to rest.
void FrameOfBench(Engine::TestClock& clock) {
    clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
    clock.Advance();
}

// A local server with one build of `count` packages "p/N" of `bytes` each, a facade with its
// manifest loaded, and, with `cached`, every package already in its disk cache.
struct FacadeSite {
    // Lays out the site and the cache on disk first, then starts the server, then loads the
    // manifest through the facade, as each step reads what the one before it left.
    FacadeSite(int count, bool cached, std::size_t bytes) {
        const fs::path site = paths.root() / "site";
        std::vector<AssetTesting::BuiltPackage> packages;
        for (int i = 0; i < count; ++i) packages.push_back({"p/" + std::to_string(i), {}, std::string(bytes, 'x')});
        AssetTesting::WriteBuild(site, "b1", PlatformOfBench, packages);
        // A count of 0 asks for the icon package instead of numbered ones. The call comes after
        // WriteBuild so that nothing WriteBuild puts in this folder can replace the icon files.
        if (count == 0) WriteIconBuild(site / "b1" / PlatformOfBench);
        const fs::path cache = paths.persistentDataPath() / "ab";
        if (cached) {
            for (const auto& package : packages) {
                // The file is read back from the site because the cache entry is named by the hash
                // of the very bytes the server hands out: "p/7" lies at ab/p/7/<its hash>. Other
                // bytes would give another name, and the package would not count as cached.
                const auto file = AssetTesting::ReadFile(site / "b1" / PlatformOfBench / package.name);
                AssetTesting::WriteFile(cache / package.name / Brivel::Asset::Hash128::Compute(file).ToString(), file);
            }
        }
        LocalServer::HttpServerOptions options;
        options.staticRoot = site;
        server = std::make_unique<LocalServer::HttpServer>(options);
        // The hash in this answer is the folder name "b1" the build was written to above; the two
        // must change together. The route is set before the server starts.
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
        // The loop only matters if the first wait ended without the manifest: it then gives the
        // load up to 600 more frames. A failed load is not reported here, so each benchmark checks
        // IsValid before it measures.
        clock.PumpUntil([&] { return manifest.IsCompleted(); }, 10);
        for (int i = 0; i < 600 && !manifest.IsCompleted(); ++i) FrameOfBench(clock);
    }
    // The facade goes first, while the server can still answer whatever it has under way.
    ~FacadeSite() {
        asset->Dispose();
        server->Stop();
    }

    // One package "avatar/thumbs_s/t1" of IconCount small icons "t1-A-001-iN_s", and nothing else.
    static constexpr int IconCount = 300;
    static std::string IconId(int i) { return "t1-A-001-i" + std::to_string(i); }
    static void WriteIconBuild(const fs::path& dir) {
        Brivel::Asset::PackageWriter icons;
        // The entry name is the lower-cased id with the size suffix: IconId(12) is "t1-A-001-i12"
        // and its entry "t1-a-001-i12_s.png".
        for (int i = 0; i < IconCount; ++i)
            icons.Add(Engine::ToLowerInvariant(IconId(i)) + "_s.png", Brivel::Asset::PackageEntryKind::Texture,
                      AssetTesting::Png(2, 2, 10, 20, 30));
        const auto file = icons.Write();
        const std::string name = "avatar/thumbs_s/t1";
        // Takes the CRC from the last four bytes of the written package, lowest byte first: 78 56
        // 34 12 gives 0x12345678. The top byte is widened to unsigned before its shift, as a value
        // of 128 or more moved up by 24 would not fit a signed int.
        const std::uint32_t crc = file[file.size() - 4] | file[file.size() - 3] << 8 | file[file.size() - 2] << 16 |
                                  static_cast<std::uint32_t>(file[file.size() - 1]) << 24;
        AssetTesting::WriteFile(dir / name, file);
        Brivel::Asset::PackageWriter manifest;
        // The manifest is a package too, with a single JSON entry, and its file bears the
        // platform's name inside the platform's folder. The hash in it must be that of the same
        // bytes written above.
        manifest.Add("AssetBundleManifest", Brivel::Asset::PackageEntryKind::Manifest,
                     AssetTesting::Bytes(
                         Brivel::Asset::PackageManifest({{name, Brivel::Asset::Hash128::Compute(file), {}}}).ToJson()));
        AssetTesting::WriteFile(dir / PlatformOfBench, manifest.Write());
        // Both lists hold one line for each package: the name, a space, a decimal number and a
        // line feed.
        AssetTesting::WriteFile(dir / "AssetSize", AssetTesting::Bytes(name + " " + std::to_string(file.size()) + "\n"));
        AssetTesting::WriteFile(dir / "AssetCrc", AssetTesting::Bytes(name + " " + std::to_string(crc) + "\n"));
    }

    // Members go in reverse order, so the facade and the server are gone before the scoped paths
    // and the clock they were built on.
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::unique_ptr<LocalServer::HttpServer> server;
    std::unique_ptr<AssetHandler> asset;
};

void BM_DownloadSizeOfTenThousandNames(benchmark::State& state) {
    // Nothing is cached, so no package can drop out of the sum for being on disk already.
    FacadeSite site(5000, false, 16);
    if (!site.asset->IsValid()) {
        state.SkipWithError("the manifest did not load");
        return;
    }
    std::vector<std::string> names;
    // The list wraps after 5000: entry 5003 is "p/3" again, so the facade also has to deal with
    // repeated names.
    for (int i = 0; i < 10000; ++i) names.push_back("p/" + std::to_string(i % 5000));  // each name twice
    double total = 0;
    for (auto _ : state) {
        total += site.asset->CalcDownloadSize(names);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DownloadSizeOfTenThousandNames)->Unit(benchmark::kMicrosecond);

void BM_SmallIconHitsWithThreeHundredHeld(benchmark::State& state) {
    FacadeSite site(0, false, 0);
    if (!site.asset->IsValid()) {
        state.SkipWithError("the manifest did not load");
        return;
    }
    auto& thumbs = site.asset->ThumbIcon();
    int loaded = 0;
    // Keeps the 300 subscriptions until the function ends. It is declared after the site and the
    // counter, so it is released before either of them.
    Engine::CompositeDisposable subscriptions;
    for (int i = 0; i < FacadeSite::IconCount; ++i)
        subscriptions.Add(thumbs.LoadIconAsync(Tamsine::IconType::Avatar, Tamsine::IconSize::S, FacadeSite::IconId(i), "")
                              .Subscribe([&](const std::shared_ptr<Engine::Sprite>& sprite) { loaded += sprite ? 1 : 0; }));
    // An icon that arrives as null adds nothing to the counter, so a failed load runs into the
    // frame limit and is caught by the check below.
    for (int frame = 0; frame < 10000 && loaded < FacadeSite::IconCount; ++frame) FrameOfBench(site.clock);
    if (thumbs.CachedCount() != FacadeSite::IconCount) {
        state.SkipWithError("the icons did not load");
        return;
    }
    std::int64_t hits = 0;
    int next = 0;
    for (auto _ : state) {
        // No frame is pumped in this loop: an icon counts as a hit only if its sprite arrives
        // during Subscribe itself.
        bool hit = false;
        thumbs.LoadIconAsync(Tamsine::IconType::Avatar, Tamsine::IconSize::S, FacadeSite::IconId(next), "")
            .Subscribe([&](const std::shared_ptr<Engine::Sprite>& sprite) { hit = sprite != nullptr; });
        hits += hit ? 1 : 0;
        // 7 and 300 share no factor, so the steps 0, 7, ... 294, 1, 8 ... reach all 300 icons
        // before one comes round again.
        next = (next + 7) % FacadeSite::IconCount;
    }
    // One miss is enough to fail the run, as the rate would then no longer be that of memory hits
    // alone.
    if (hits != state.iterations()) state.SkipWithError("an icon was not answered from memory");
    state.counters["hits_per_s"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SmallIconHitsWithThreeHundredHeld);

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
        // The frames are pumped inside the timing, since the load moves on only with them. At 5
        // finished a frame, 200 packages need at least 40 frames. The limit ends a load that
        // hangs, which then fails the check below.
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
    // Frames are averaged over the batches, while the package rate uses the wall time summed above
    // rather than the library's own timing.
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["packages_per_s"] = static_cast<double>(packages) / seconds;
}
BENCHMARK(BM_BulkDownloadOfTwoHundredCachedPackages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
