#pragma once

// The generated catalogue of the build tree served on loopback, with the content facade, the item
// master and the avatar creator over it, for the avatar benchmarks (bench_avatar). An everyday
// outfit is loaded once, so that its templates are in the own-avatar loader's cache.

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

namespace AvatarBench {

namespace fs = std::filesystem;

// An everyday outfit: one of each replacing category and a few accessories.
inline const std::vector<std::string> OutfitOfBench{
    "C00001-A-001-dress01", "C00001-A-001-hair01",   "C00001-A-001-eye01",   "C00001-A-001-brow01",
    "C00001-A-001-nose01",  "C00001-A-001-lip01",    "C00001-A-001-face01",  "C00001-A-001-hat01",
    "C00001-A-001-ribbon01", "C00001-A-001-glass01", "C00001-A-001-bag01",   "C00001-A-001-cape01",
};

// Hands the main thread what the workers and the network have for it, waiting on them as they end
// rather than in fixed slices: pool jobs post their results as they finish, and transfers
// complete through posted work. A transfer that posts nothing for `networkSeconds` is left to
// later frames.
inline void SettleOfAvatarBench(const Engine::Net::HttpClient* client, double networkSeconds = 0.1) {
    // Work that keeps posting more is left to the next frame after this long.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (Engine::MainThread::Drain() > 0 || Engine::MainThread::PendingCount() > 0) continue;
        if (!Engine::ThreadPool::IsIdle()) {
            Engine::ThreadPool::WaitIdle();
            continue;
        }
        if (client && client->PendingCount() > 0 && Engine::MainThread::WaitForWork(networkSeconds)) continue;
        return;
    }
}

inline void FrameOfAvatarBench(Engine::TestClock& clock, Engine::Net::HttpClient& client) {
    SettleOfAvatarBench(&client);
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

}  // namespace AvatarBench
