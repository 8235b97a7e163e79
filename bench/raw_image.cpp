// Memory-cache hits of the URL picture loader: a picture already in memory handed out again, with
// its reference, per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/asset/RawImageLoader.h"

namespace {

namespace fs = std::filesystem;

// One untimed load brings the picture from the stored copy into memory; the timed loop then asks
// for the same URL again and counts the answers that carry the same texture object.
void BM_MemoryCacheHit(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    // A stored copy brings the picture into memory without a server; its revalidation goes to a
    // closed loopback port and fails at once.
    const std::string url = "http://127.0.0.1:1/img/bench.png";
    // The loader itself names the file, so the stored copy lies where the loader looks it up. The
    // result is dereferenced unchecked, so the URL must be one that yields a name.
    const std::string name = *Brivel::Asset::RawImageLoader::PictureName(url);
    const fs::path cache = paths.root() / "raw";
    fs::create_directories(cache / name.substr(0, 1));
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 128), png;
    std::string error;
    Engine::ImageCodec::EncodePng(rgba, 64, 64, true, png, error);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader is built and can read the file.
    std::ofstream(cache / name.substr(0, 1) / (name + "."), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    Brivel::Asset::RawImageLoader loader(nullptr, "", cache.string(), {50, 50, 0, 0});
    auto references = std::make_shared<Engine::CompositeDisposable>();
    std::shared_ptr<Engine::Texture2D> shown;
    loader.LoadAsync(url, references).Subscribe([&](const std::shared_ptr<Engine::Texture2D>& texture) { shown = texture; });
    // Gives up after 600 frames; otherwise the loop ends as soon as the callback above has set the
    // texture.
    for (int frame = 0; frame < 600 && !shown; ++frame) {
        clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5);
        clock.Advance();
    }
    if (!shown) {
        state.SkipWithError("the picture did not reach memory");
        return;
    }
    std::int64_t hits = 0;
    for (auto _ : state) {
        loader.LoadAsync(url, references).Subscribe([&](const std::shared_ptr<Engine::Texture2D>& texture) {
            hits += texture == shown;
        });
        // Clearing at 1000 keeps the shared collection from growing with the iteration count. It
        // happens inside the timed loop, so its cost is part of the rate.
        if (references->Count() >= 1000) references->Clear();
    }
    state.counters["hits_per_second"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemoryCacheHit);

}  // namespace

BENCHMARK_MAIN();
