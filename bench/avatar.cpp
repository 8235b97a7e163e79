// Costs of one avatar: assembling it from twelve catalogue items the own-avatar loader already
// holds (no download), until every item is attached (ms_per_avatar, goal at most 2.0 in the
// release build), and drawing its sprites once into 512 x 640 (ms_per_draw); assembly_vs_draw is
// the one over the other. And the worst full post picture content may ask for: four avatars of 64
// crowded items each, every item a template at the reader's node cap whose sprites each cover the
// whole picture, drawn under the avatars' drawing budget (full_picture_ms from the rig's update to
// the read-back, templates cached; draw_ms for the cameras' shot alone). Needs the generated
// catalogue of the build tree (its avatar_content target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset/AssetHelper.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/room/RoomCreator.h"
#include "bench/AvatarBenchSite.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/contentpack/ContentPackSupport.h"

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

// ---- The worst full picture ----

constexpr std::size_t AvatarsOfWorstCase = 4;
constexpr std::size_t IdsOfWorstCase = 64;

// Two outfits' worth of crowded items, so that every picture dresses its avatars afresh, as in a
// feed of such posts: the rig keeps what the last picture wore.
std::string CrowdedIdOfWorstCase(std::size_t index) {
    char id[32];
    std::snprintf(id, sizeof id, "C00001-A-001-crowd%03zu", index + 1);
    return id;
}

// A body accessory of as many nodes as a template may hold: the root, its bone and a sprite on
// every other node, each 32 pixels square at 60 times scale, so that each covers the picture.
Engine::DataTemplateDocument CrowdedDocumentOfWorstCase(const std::string& id) {
    Engine::DataTemplateDocument document;
    document.name = id;
    document.root.name = document.name;
    document.root.components.push_back({"AvatarItemConfiguration", {{"itemCategory", std::int64_t{pb::BODY_ACC}}}});
    Engine::DataTemplateNode bone;
    bone.name = "b_body";
    for (std::size_t i = 0; i + 2 < Engine::DataTemplateFormat::MaxNodes; ++i) {
        Engine::DataTemplateNode node;
        node.name = "acc_body" + std::to_string(i + 1);
        node.scale = {60, 60, 1};
        node.components.push_back({"SpriteRenderer", {{"sprite", Engine::DataSprite{"crowd"}}}});
        bone.children.push_back(std::move(node));
    }
    document.root.children.push_back(std::move(bone));
    return document;
}

// The generated catalogue's source with the crowded item's package added, built into packages in
// a folder of its own and served like the catalogue, with the rig's collaborators set up.
struct WorstCaseSite {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    Tools::AvatarContentSource source;
    std::unique_ptr<Tools::ContentSession> session;
    std::string error;

    WorstCaseSite() {
        namespace fs = std::filesystem;
        Engine::Object::ProcessPendingDestroys();
        const fs::path catalogue = PLUMETTA_BENCH_AVATAR_CONTENT;
        const fs::path content = paths.root() / "worst";
        std::error_code failed;
        fs::create_directories(content, failed);
        if (!failed) fs::copy(catalogue / "src", content / "src", fs::copy_options::recursive, failed);
        if (!failed) fs::copy(catalogue / "master", content / "master", fs::copy_options::recursive, failed);
        if (failed) {
            error = "no generated catalogue at " + catalogue.string() + " (build the avatar_content target)";
            return;
        }
        auto texture = Engine::Texture2D::Create(32, 32);
        for (auto& pixel : texture->pixelBuffer()) pixel = Engine::Color32(120, 200, 90, 255);
        const std::vector<std::uint8_t> png = texture->EncodeToPNG();
        Engine::Object::DestroyImmediate(texture.get());
        try {
            for (std::size_t i = 0; i < 2 * IdsOfWorstCase; ++i) {
                const std::string id = CrowdedIdOfWorstCase(i);
                const fs::path package =
                    content / "src" / "builds" / "main" / Tamsine::AssetHelper::GetAssetBundleName(id);
                ContentPack::WriteFile(package / "crowd.png", png);
                const std::string text = Engine::DataTemplateWriter::Write(CrowdedDocumentOfWorstCase(id));
                ContentPack::WriteFile(package / (id + ".tpl"), std::vector<std::uint8_t>(text.begin(), text.end()));
            }
        } catch (const ContentPack::Refused& refused) {
            error = refused.message;
            return;
        }
        // The build reports on stdout.
        std::ostringstream report;
        auto* saved = std::cout.rdbuf(report.rdbuf());
        int built = 1;
        try {
            const std::string from = (content / "src").string(), to = (content / "tree").string();
            built = ContentPack::Build({from, to});
        } catch (const ContentPack::Refused& refused) {
            error = refused.message;
        }
        std::cout.rdbuf(saved);
        if (built != 0) {
            if (error.empty()) error = "the crowded content did not build: " + report.str();
            return;
        }
        source.Take("--content", content.string());
        try {
            source.Open();
        } catch (const Tools::AvatarContentSource::OpenError& refused) {
            error = refused.message;
            return;
        }
        session = std::make_unique<Tools::ContentSession>(clock, source.base());
        if (!session->LoadManifest()) {
            error = "the crowded content's manifest did not load";
            return;
        }
        Tamsine::AvatarCreator::SetManager(&session->asset(), nullptr, source.items());
        Tamsine::RoomCreator::SetManager(&session->asset(), source.items());
        Tamsine::Post::PostAtelierCreator::SetManager(source.items(), &session->asset().PostFilter());
        Engine::CameraRenderer::Install(false);
    }
    ~WorstCaseSite() { session.reset(); }

    // Frames until the task ends, each once the workers and the network have handed back theirs.
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        const Engine::Net::HttpClient* client = session->asset().HttpClient().get();
        for (int i = 0; i < Tools::ContentSession::MaxFrames && !task.IsCompleted(); ++i) {
            AvatarBench::SettleOfAvatarBench(client);
            if (task.IsCompleted()) break;
            clock.Advance();
        }
        return task.IsCompletedSuccessfully();
    }

    static WorstCaseSite& Instance() {
        static WorstCaseSite site;
        return site;
    }
};

// Four avatars side by side in their slots, each asking for 64 crowded items (the first outfit's
// or the second's), in a room.
std::vector<Tamsine::ThumbnailCreator::CreateParameter> WorstOutfitsOfBench(std::size_t outfit) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < IdsOfWorstCase; ++i) ids.push_back(CrowdedIdOfWorstCase(outfit * IdsOfWorstCase + i));
    std::vector<Tamsine::ThumbnailCreator::CreateParameter> avatars;
    for (std::size_t i = 0; i < AvatarsOfWorstCase; ++i) {
        Tamsine::Coord::ClientAvatarPosition position;
        position.X = -4.5f + 3.0f * static_cast<float>(i);
        position.Offset = static_cast<std::int32_t>(i) * Tamsine::Coord::Define::AvatarOffset;
        avatars.emplace_back(ids, Tamsine::Coord::FaceParam(), position);
    }
    return avatars;
}

void BM_FullPictureWorstCase(benchmark::State& state) {
    WorstCaseSite& site = WorstCaseSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    // Warnings of the cut items, once per item, are not what is measured.
    Engine::Debug::SetLogEnabled(false);
    Tamsine::ThumbnailCreator creator(true);
    const Tamsine::ThumbnailCreator::CreateRoomParameter room(
        {"R00001-S-001-space01", "R00001-S-001-top01", "R00001-S-001-bottom01"}, {}, {});
    for (std::size_t outfit : {0, 1}) {
        auto warm = creator.CreateBodyWithRoomThumbnailTextureAsync(WorstOutfitsOfBench(outfit), room, {});
        if (!site.Finish(warm) || !warm.Result()) {
            Engine::Debug::SetLogEnabled(true);
            state.SkipWithError("the first worst full pictures did not come");
            return;
        }
    }
    std::size_t worn = 0;
    for (Tamsine::Avatar* avatar : creator.Atelier()->AvatarBodies())
        if (avatar) worn += avatar->AttachItemList().size();
    double total = 0, drawing = 0;
    std::size_t outfit = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto picture = creator.CreateBodyWithRoomThumbnailTextureAsync(WorstOutfitsOfBench(outfit), room, {});
        outfit = 1 - outfit;
        const bool made = site.Finish(picture) && picture.Result();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!made) {
            Engine::Debug::SetLogEnabled(true);
            state.SkipWithError("a worst full picture did not come");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000);
        // The same shot again, alone: what the budget bounds.
        const auto shot = Clock::now();
        creator.Atelier()->CameraManager()->Shoot();
        drawing += std::chrono::duration<double, std::milli>(Clock::now() - shot).count();
    }
    Engine::Debug::SetLogEnabled(true);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["full_picture_ms"] = total / runs;
    state.counters["draw_ms"] = drawing / runs;
    state.counters["items_worn"] = static_cast<double>(worn);
    creator.Dispose();
}
BENCHMARK(BM_FullPictureWorstCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
