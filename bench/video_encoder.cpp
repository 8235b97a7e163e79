// The video export's own cost per frame, timed:
//   BM_AppendVideoFrame/EVEN  one 750 x 1194 BGRA frame (the post picture over its strip) into the
//                             MP4 encoder: the row flip and colour conversion, H.264 and the muxer
//   BM_AppendVideoFrame/ODD   750 x 1195: the same with the padding row copied in
//   BM_RecordFrame            a texture recorder's whole frame: the read-back of its render texture,
//                             the next frame's completion and the append
// The counter frame_ms is milliseconds per frame. Goal (release tree): frame_ms well under 41, one
// frame's time of the 24 fps video; measured: 3.5 ms (append) and 4.4 ms (recorder frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/render/RenderTexture.h"
#include "framework/media/EncoderForFfmpeg.h"
#include "framework/media/TextureRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path BenchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("plumetta-bench-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A picture that changes every frame, so the encoder cannot skip it as a copy of the last.
void PaintFrame(std::vector<std::uint8_t>& frame, int index) {
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        frame[i] = static_cast<std::uint8_t>(i / 4 + index * 3);
        frame[i + 1] = static_cast<std::uint8_t>(i / 2048);
        frame[i + 2] = static_cast<std::uint8_t>(index * 7);
        frame[i + 3] = 255;
    }
}

void BM_AppendVideoFrame(benchmark::State& state) {
    const int width = 750;
    const int height = static_cast<int>(state.range(0));
    const auto folder = BenchFolder();
    Brivel::Media::EncoderConfig config;
    config.Fps = 24;
    config.Width = width;
    config.Height = height;
    config.SavePath = (folder / "append.mp4").string();
    Brivel::Media::EncoderForFfmpeg encoder(config);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
    int index = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        PaintFrame(frame, index++);
        state.ResumeTiming();
        const auto start = Clock::now();
        encoder.AppendVideoFrame(frame, 0.041666668f);
        spent += Clock::now() - start;
    }
    encoder.Release();
    state.counters["frame_ms"] =
        std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendVideoFrame)->Arg(1194)->Arg(1195)->Unit(benchmark::kMillisecond);

void BM_RecordFrame(benchmark::State& state) {
    Engine::TestClock clock;
    const auto folder = BenchFolder();
    Brivel::Media::TextureRecorder recorder(24, 750, 1194, folder.string(), "record.mp4");
    recorder.Start({});
    auto* texture = recorder.RenderTexture();
    int index = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        texture->Clear({static_cast<std::uint8_t>(index * 5), static_cast<std::uint8_t>(index), 90, 255});
        ++index;
        state.ResumeTiming();
        const auto start = Clock::now();
        auto capture = recorder.CaptureAsync(0.041666668f);
        clock.Advance();
        spent += Clock::now() - start;
    }
    auto end = recorder.SafeEnd();
    clock.AdvanceFrames(2);
    recorder.Dispose();
    state.counters["frame_ms"] =
        std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
