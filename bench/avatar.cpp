// Costs of one avatar: assembling it from twelve catalogue items the own-avatar loader already
// holds (no download), until every item is attached (ms_per_avatar, goal at most 2.0 in the
// release build), and drawing its sprites once into 512 x 640 (ms_per_draw); assembly_vs_draw is
// the one over the other. Needs the generated catalogue of the build tree (its avatar_content
// target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/AvatarBenchSite.h"

namespace {

using AvatarBench::AvatarSite;
using AvatarBench::OutfitOfBench;
using Clock = std::chrono::steady_clock;

constexpr int DrawWidth = 512;
constexpr int DrawHeight = 640;

// Mean milliseconds of one assembly, the avatar destroyed outside the measured time.
double AssemblyMs(AvatarSite& site, int count, std::string& error) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        Tamsine::Avatar* avatar = site.Create(100);
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!avatar || avatar->AttachItemList().size() != OutfitOfBench.size()) error = "an assembly came back short";
        if (avatar) Engine::Object::DestroyImmediate(avatar->RootObject());
    }
    return total / count;
}

void BM_AvatarAssembly(benchmark::State& state) {
    AvatarSite& site = AvatarSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    std::string error;
    double total = 0;
    for (auto _ : state) {
        const double ms = AssemblyMs(site, 1, error);
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
    state.counters["ms_per_avatar"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AvatarAssembly)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AvatarDraw(benchmark::State& state) {
    AvatarSite& site = AvatarSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    std::string error;
    // Its own measure of the assembly, so the ratio holds when this benchmark runs alone.
    const double assemblyMs = AssemblyMs(site, 20, error);
    Tamsine::Avatar* avatar = site.Create(100);
    if (!avatar || !error.empty()) {
        state.SkipWithError("the avatar did not assemble");
        return;
    }
    // One frame, so every mesh stands where its bone is.
    site.clock.Advance();
    Engine::CameraRenderer::Install(false);
    auto target = Engine::RenderTexture::Create(DrawWidth, DrawHeight);
    Engine::GameObject* node = Engine::GameObject::Create("AvatarBenchCamera");
    node->transform()->SetPosition({0, 4.5f, -10});
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Engine::Color(1, 1, 1, 0));
    camera->SetCullingMask(~0);
    camera->SetEnabled(false);
    camera->SetTargetTexture(target);

    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        camera->Render();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    const double drawMs = total / static_cast<double>(state.iterations());
    state.counters["ms_per_draw"] = drawMs;
    state.counters["assembly_vs_draw"] = drawMs > 0 ? assemblyMs / drawMs : 0;
    Engine::Object::DestroyImmediate(node);
    Engine::Object::DestroyImmediate(target.get());
    Engine::Object::DestroyImmediate(avatar->RootObject());
}
BENCHMARK(BM_AvatarDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
