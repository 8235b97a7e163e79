// Costs of the outfit editor's finish screen on the generated catalogue, under the test clock: the
// post rig with two dressed avatars in a room of space, top and bottom pieces, the finish presenter
// over the outfit model holding those two avatars, and its screen open on a 750 x 1334 canvas with
// twenty text decorations.
//   BM_AvatarDrag   one drag event on the current avatar's mover as the input module hands it over
//                   (the mover follows the finger, the presenter converts the mover's place to the
//                   avatar camera's world, adds the rotation offset and sets the displayed
//                   position), in µs (drag_us)
//   BM_FinishFrame  one frame of the screen while the avatar is dragged: a drag event, the frame's
//                   update, the rig's cameras into the picture and the screen drawn, in ms
//                   (finish_frame_ms)
//   BM_RigShoot     the rig's Shoot alone into the same texture, the floor (shoot_ms)
// After the run "coord_finish finish_vs_shoot=R" is printed; the screen's own cost shows in R.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/FinishBenchSite.h"
#include "engine/core/Color.h"

namespace {

constexpr int DecorationCount = 20;
double dragUs = 0;
double frameMs = 0;
double shootMs = 0;

using FinishBench::FinishBenchSite;

FinishBenchSite& Instance() {
    static FinishBenchSite site([](Tamsine::UI::CoordConfirm& screen) {
        for (int i = 0; i < DecorationCount; ++i) {
            const float x = -250.0f + 25.0f * static_cast<float>(i);
            const float y = -400.0f + 40.0f * static_cast<float>(i);
            screen.AddText(0, "テキスト " + std::to_string(i + 1), Engine::Color(1, 1, 1, 1), Engine::Color(0, 0, 0, 0), x,
                           y, 1, 0, false, false, false);
        }
    });
    return site;
}

bool Ready(benchmark::State& state, FinishBenchSite& site) {
    if (site.error.empty() && site.mover.Get()) return true;
    state.SkipWithError(site.error.empty() ? "the avatar's mover is gone" : site.error.c_str());
    return false;
}

void BM_AvatarDrag(benchmark::State& state) {
    FinishBenchSite& site = Instance();
    if (!Ready(state, site)) return;
    std::int64_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        site.DragEvent();
        ++count;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    dragUs = count > 0 ? us / static_cast<double>(count) : 0;
    state.counters["drag_us"] = dragUs;
}
BENCHMARK(BM_AvatarDrag)->Unit(benchmark::kMicrosecond);

void BM_RigShoot(benchmark::State& state) {
    FinishBenchSite& site = Instance();
    if (!Ready(state, site)) return;
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    shootMs = RigBench::TimeFrames(state, [&] { cameras.Shoot(); });
    state.counters["shoot_ms"] = shootMs;
}
BENCHMARK(BM_RigShoot)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FinishFrame(benchmark::State& state) {
    FinishBenchSite& site = Instance();
    if (!Ready(state, site)) return;
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    frameMs = RigBench::TimeFrames(state, [&] {
        site.DragEvent();
        site.clock.Advance();
        cameras.Shoot();
        Engine::CameraRenderer::RenderFrame();
    });
    state.counters["finish_frame_ms"] = frameMs;
}
BENCHMARK(BM_FinishFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (frameMs > 0 && shootMs > 0) std::printf("coord_finish finish_vs_shoot=%.2f\n", frameMs / shootMs);
    return 0;
}
