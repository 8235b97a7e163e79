// Costs of one avatar: assembling it from twelve catalogue items the own-avatar loader already
// holds (no download), until every item is attached (ms_per_avatar, goal at most 2.0 in the
// release build), and drawing its sprites once into 512 x 640 (ms_per_draw); assembly_vs_draw is
// the one over the other. Needs the generated catalogue of the build tree (its avatar_content
// target).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/define/LayerDefine.h"
#include "app/master/ItemRepository.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "proto/master.pb.h"

#include <google/protobuf/util/json_util.h>

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An everyday outfit: one of each replacing category and a few accessories.
const std::vector<std::string> OutfitOfBench{
    "C00001-A-001-dress01", "C00001-A-001-hair01",   "C00001-A-001-eye01",   "C00001-A-001-brow01",
    "C00001-A-001-nose01",  "C00001-A-001-lip01",    "C00001-A-001-face01",  "C00001-A-001-hat01",
    "C00001-A-001-ribbon01", "C00001-A-001-glass01", "C00001-A-001-bag01",   "C00001-A-001-cape01",
};
constexpr int DrawWidth = 512;
constexpr int DrawHeight = 640;

void FrameOfAvatarBench(Engine::TestClock& clock, Engine::Net::HttpClient& client) {
    clock.PumpUntil([] { return Engine::ThreadPool::IsIdle() && Engine::MainThread::PendingCount() == 0; }, 5.0);
    if (client.PendingCount() > 0) clock.PumpUntil([&] { return client.PendingCount() == 0; }, 0.1);
    clock.Advance();
}

// The generated catalogue served on loopback, the content facade over it with its manifest, the
// item master from its tables and the creator set up; the outfit loaded once through the
// own-avatar loader, so that its templates are in that loader's cache.
struct AvatarSite {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::unique_ptr<LocalServer::HttpServer> server;
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<Tamsine::AssetHandler> asset;
    Tamsine::Master::ItemRepository items;
    std::string error;

    AvatarSite() {
        const fs::path content = PLUMETTA_BENCH_AVATAR_CONTENT;
        if (!fs::is_directory(content / "tree") || !ReadItems(content / "master")) {
            error = "no generated catalogue at " + content.string() + " (build the avatar_content target)";
            return;
        }
        Tamsine::LayerDefine::RegisterLayers();
        // The content builds of the local server carry the folder "unknown".
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
        LocalServer::HttpServerOptions options;
        options.staticRoot = content / "tree";
        server = std::make_unique<LocalServer::HttpServer>(options);
        server->Start();
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, "bench secret");
        asset = std::make_unique<Tamsine::AssetHandler>(client, server->BaseUrl() + "/", std::move(pass), "",
                                                        Engine::SystemInfo::appVersion());
        auto manifest = asset->LoadManifestAsync();
        for (int i = 0; i < 3000 && !manifest.IsCompleted(); ++i) FrameOfAvatarBench(clock, *client);
        if (!manifest.IsCompletedSuccessfully() || !manifest.Result()) {
            error = "the catalogue's manifest did not load";
            return;
        }
        Tamsine::AvatarCreator::SetManager(asset.get(), nullptr, &items);
        Tamsine::Avatar* warm = Create(3000);
        if (!warm || warm->AttachItemList().size() != OutfitOfBench.size()) error = "the outfit did not load whole";
        if (warm) Engine::Object::DestroyImmediate(warm->RootObject());
    }
    ~AvatarSite() {
        if (asset) asset->Dispose();
        if (server) server->Stop();
        Tamsine::AvatarCreator::ResetForTest();
    }

    bool ReadItems(const fs::path& folder) {
        std::error_code failed;
        bool any = false;
        for (const auto& entry : fs::directory_iterator(folder, failed)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pb::MasterData table;
            if (!google::protobuf::util::JsonStringToMessage(text, &table).ok() || !table.has_item()) continue;
            items.Update(std::move(table));
            any = true;
        }
        return any;
    }

    // The dressed avatar, frames run until the creator answers; null when it did not.
    Tamsine::Avatar* Create(int maxFrames) {
        auto task = Tamsine::AvatarCreator::CreateAsync(nullptr, OutfitOfBench, true, true, false);
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) FrameOfAvatarBench(clock, *client);
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    static AvatarSite& Instance() {
        static AvatarSite site;
        return site;
    }
};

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
