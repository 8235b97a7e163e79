// GIF decoding (a 200-frame 240x240 GIF, frames decoded per second) and the GIF loader's memory trim
// (Compress of 60 cached GIFs with a limit of 50, in microseconds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifDownloader.h"
#include "app/asset/GifLoader.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/core/DataCompressor.h"
#include "localserver/GifEncoder.h"

namespace {

namespace fs = std::filesystem;

// Pumps until the condition holds or until neither the thread pool nor the main thread's queue has
// work left, when only a new frame can move things on, and then advances one. It gives up silently
// after 100,000 frames, so callers check the outcome themselves.
void Settle(Engine::TestClock& clock, const std::function<bool()>& done) {
    for (int frame = 0; frame < 100000 && !done(); ++frame) {
        clock.PumpUntil([&] { return done() || (Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0); }, 5);
        clock.Advance();
    }
}

void BM_Decode200Frames(benchmark::State& state) {
    Engine::TestClock clock;
    std::vector<LocalServer::GifColor> colors;
    // Each frame gets its own colour, for example (10, 245, 64) for i = 10. With i at most 199,
    // both casts stay within a byte.
    for (int i = 0; i < 200; ++i) colors.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 64});
    const std::string gif = LocalServer::EncodeSolidGif(240, 240, colors, 4);
    const std::vector<std::uint8_t> bytes(gif.begin(), gif.end());
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto decoding = Tamsine::GifDownloader::ConvertToGifData(bytes, {});
        Settle(clock, [&] { return decoding.IsCompleted(); });
        auto data = decoding.Result();
        if (!data || data->Frames.empty()) {
            state.SkipWithError("the GIF did not decode");
            return;
        }
        // Matches the 200 colours encoded above, one frame for each; change both together.
        frames += 200;
        // Released on every pass so that decoded frames do not pile up over the iterations.
        data->DestroyFrames();
    }
    // The flag makes the library divide the total by the measured time.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode200Frames)->Unit(benchmark::kMillisecond);

void BM_Compress60With50(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    const fs::path folder = paths.temporaryCachePath() / "gif";
    const std::string gif = LocalServer::EncodeSolidGif(8, 8, {{1, 2, 3}}, 5);
    const auto deflated = Brivel::DataCompressor::Compress(std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()));
    // Disk copies with a tag: every load is a local one, no server involved.
    std::vector<std::string> urls;
    for (int i = 0; i < 60; ++i) {
        urls.push_back("http://127.0.0.1:1/g/" + std::to_string(i) + ".gif");
        const std::string name = Tamsine::GifLoader::FileName(urls.back());
        // The path is built with the loader's and downloader's own functions, so the files lie
        // where a load looks for them.
        const fs::path file = Tamsine::GifDownloader::StoredFile((folder / Tamsine::GifLoader::FilePath(name)).string(), "t");
        // Opening an output stream does not create missing folders.
        fs::create_directories(fs::path(file).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before any load can read it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(deflated.data()),
                                                    static_cast<std::streamsize>(deflated.size()));
    }
    // The loader outlives the iterations, and so does its cache: each pass loads all 60 addresses
    // again to bring it back to 60 before the next trim.
    Tamsine::GifLoader loader(nullptr, "", folder, 50, {50, 50, 0, 0});
    for (auto _ : state) {
        state.PauseTiming();
        int answered = 0;
        int wanted = 0;
        for (const std::string& url : urls) {
            ++wanted;
            // Completions are counted and values ignored, so reaching the wanted number does not
            // prove that a GIF was loaded; the cache size is checked for that.
            loader.LoadAsync(url).Subscribe([&](const auto&) {}, [&] { ++answered; });
        }
        Settle(clock, [&] { return answered == wanted; });
        if (loader.dataCache().size() != 60) {
            state.SkipWithError("the GIFs did not reach memory");
            return;
        }
        state.ResumeTiming();
        // The only timed call: loading and waiting happen while the timer is paused.
        loader.Compress();
    }
}
BENCHMARK(BM_Compress60With50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
