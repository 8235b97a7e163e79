// Costs of the finish screen's decorations and its text maker, on the finish site of
// bench_coord_finish (two dressed avatars in a room, the screen open on a 750 x 1334 canvas) with
// twenty animated stickers (160 x 160, eight frames each) from a folder of GIFs:
//   BM_HashtagWatcher  one keystroke in the open text maker's hashtag field: its text of 50
//                      characters ("#" and 49 more) losing or gaining its last one, through the
//                      watcher and the presenter's reaction, in µs (watcher_us)
//   BM_Utf16Length     the UTF-16 length of that text, the floor (utf16_us)
//   BM_TwentyStickers  one frame of the screen with the twenty stickers playing: the frame's update,
//                      the rig's cameras into the picture and the screen drawn, in ms (stickers_frame_ms)
// After the run "coord_deco watcher_vs_length=R" is printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/FinishBenchSite.h"

#include "app/asset/FolderGifLoader.h"
#include "app/ui/coord/CoordText.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Utf16.h"
#include "localserver/GifEncoder.h"

namespace {

namespace fs = std::filesystem;

constexpr int StickerCount = 20;
constexpr int StickerFrames = 8;
constexpr int MaxLoadFrames = 3000;
double watcherUs = 0;
double lengthUs = 0;
double stickersMs = 0;

// The stickers' GIF files and their source; the addresses are of the GIF service's host.
struct StickerSource {
    fs::path folder = fs::temp_directory_path() / ("plumetta-bench-coord-deco-" + std::to_string(::getpid()));
    std::unique_ptr<Tamsine::FolderGifLoader> loader;

    StickerSource() {
        fs::create_directories(folder);
        for (int i = 0; i < StickerCount; ++i) {
            std::vector<LocalServer::GifColor> colours;
            for (int f = 0; f < StickerFrames; ++f)
                colours.push_back({static_cast<std::uint8_t>(30 * f), static_cast<std::uint8_t>(10 * i), 200});
            std::ofstream(folder / Name(i), std::ios::binary) << LocalServer::EncodeSolidGif(160, 160, colours, 5);
        }
        setenv("PLUMETTA_GIFBASEURL", "https://gifs.bench.test", 1);
        loader = std::make_unique<Tamsine::FolderGifLoader>(folder, StickerCount * 2);
        Tamsine::AnimatedImage::SetLoader(loader.get());
    }
    ~StickerSource() {
        Tamsine::AnimatedImage::SetLoader(nullptr);
        loader.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    static std::string Name(int i) { return "stk" + std::to_string(100 + i) + ".gif"; }
    static std::string Url(int i) { return "https://gifs.bench.test/media/s" + std::to_string(i) + "/" + Name(i); }
};

StickerSource& Stickers() {
    static StickerSource source;
    return source;
}

struct DecoBenchSite {
    FinishBench::FinishBenchSite finish;
    std::string error;

    DecoBenchSite()
        : finish([](Tamsine::UI::CoordConfirm& screen) {
              Stickers();
              for (int i = 0; i < StickerCount; ++i) {
                  const float x = -250.0f + 25.0f * static_cast<float>(i);
                  const float y = -400.0f + 40.0f * static_cast<float>(i);
                  screen.AddSticker(StickerSource::Url(i), x, y, 1, 0, false, false, false);
              }
          }) {
        error = finish.error;
        if (!error.empty()) return;
        // Until every sticker plays.
        const auto playing = [this] {
            Tamsine::UI::CoordConfirm* screen = finish.finish->CoordConfirm();
            if (!screen) return false;
            int shown = 0;
            for (auto* image : screen->gameObject()->GetComponentsInChildren<Tamsine::AnimatedImage>())
                shown += image->frames().size() == StickerFrames;
            return shown >= StickerCount;
        };
        for (int i = 0; i < MaxLoadFrames && !playing(); ++i) {
            finish.clock.PumpUntil(playing, 0.01);
            finish.clock.Advance();
        }
        if (!playing()) error = "the twenty stickers did not load";
    }

    static DecoBenchSite& Instance() {
        static DecoBenchSite site;
        return site;
    }
};

bool Ready(benchmark::State& state, DecoBenchSite& site) {
    if (site.error.empty() && site.finish.finish) return true;
    state.SkipWithError(site.error.empty() ? "the finish presenter is gone" : site.error.c_str());
    return false;
}

// "#" and 49 characters, kana and Latin.
std::string FiftyCharacters() {
    std::string text = "#";
    const char* pieces[] = {"あ", "b", "タ", "9", "グ", "_"};
    for (int i = 0; i < 49; ++i) text += pieces[i % 6];
    return text;
}

void BM_HashtagWatcher(benchmark::State& state) {
    DecoBenchSite& site = DecoBenchSite::Instance();
    if (!Ready(state, site)) return;
    Tamsine::Coord::CoordFinishPresenter& presenter = *site.finish.finish;
    if (!presenter.CoordText()) {
        auto open = presenter.OpenTextMaker(nullptr, true);
        if (!site.finish.Finish(open)) return state.SkipWithError("the text maker did not open");
    }
    Tamsine::UI::CoordText* maker = presenter.CoordText();
    if (!maker) return state.SkipWithError("the text maker did not open");
    const std::string full = FiftyCharacters();
    const std::string shorter = Engine::CutAt16(full, Engine::Length16(full) - 1);
    // Each keystroke must reach the watcher's output, or nothing was timed.
    std::int64_t sent = 0;
    Engine::Disposable watching = maker->HashTagTextChangedObservable().Subscribe([&sent](const std::string&) { ++sent; });
    bool longer = false;
    std::int64_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        longer = !longer;
        maker->SetText(longer ? full : shorter);
        ++count;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    watching.Dispose();
    if (sent < count) {
        watcherUs = 0;
        return state.SkipWithError("the watcher did not send every keystroke's text");
    }
    watcherUs = count > 0 ? us / static_cast<double>(count) : 0;
    state.counters["watcher_us"] = watcherUs;
    presenter.CloseTextMaker(false);
    site.finish.Frames(5);
}
BENCHMARK(BM_HashtagWatcher)->Unit(benchmark::kMicrosecond);

void BM_Utf16Length(benchmark::State& state) {
    const std::string full = FiftyCharacters();
    std::int64_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Length16(full));
        ++count;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    lengthUs = count > 0 ? us / static_cast<double>(count) : 0;
    state.counters["utf16_us"] = lengthUs;
}
BENCHMARK(BM_Utf16Length)->Unit(benchmark::kMicrosecond);

void BM_TwentyStickers(benchmark::State& state) {
    DecoBenchSite& site = DecoBenchSite::Instance();
    if (!Ready(state, site)) return;
    Tamsine::Post::PostCameraManager& cameras = *site.finish.rig->CameraManager();
    stickersMs = RigBench::TimeFrames(state, [&] {
        site.finish.clock.Advance();
        cameras.Shoot();
        Engine::CameraRenderer::RenderFrame();
    });
    state.counters["stickers_frame_ms"] = stickersMs;
}
BENCHMARK(BM_TwentyStickers)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (watcherUs > 0 && lengthUs > 0) std::printf("coord_deco watcher_vs_length=%.1f\n", watcherUs / lengthUs);
    return 0;
}
