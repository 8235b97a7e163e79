// Costs of the post picture rig at the post picture's size (750 x 1084), frames run under the test
// clock on the generated catalogue: one frame of the four post cameras for a rig with two dressed
// avatars in a room of space, top and bottom pieces, the front blurred from its capture and a
// colour filter over the picture, with four text stamps drawn over it (post_frame_ms; goal at
// most 16.7 in the release build and at most 1.5 times bench_avatar's BM_FullPicture), and one
// blurred capture of the room's front layer (capture_ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AvatarBenchSite.h"
#include "bench/RigBenchCatalogue.h"

#include "app/avatar/AvatarCreator.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/room/RoomCreator.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ColorMatrixPass.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/ui/NativeTextService.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

// The catalogue with the rig's collaborators and the text stand-in, and one post rig built over it.
struct PostBenchSite : RigBench::Catalogue {
    std::shared_ptr<Engine::Platform::NativeTextPlugin> textPlugin;
    std::unique_ptr<Engine::Platform::AndroidClassRegistration> textRegistration;
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;

    PostBenchSite() {
        if (!error.empty()) return;
        Engine::CanvasDrawSource::Install();
        textPlugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
        textRegistration = std::make_unique<Engine::Platform::AndroidClassRegistration>(textPlugin->Register());
        Brivel::UI::NativeTextService::Init({750, 1084});
        error = Build();
    }
    ~PostBenchSite() {
        if (rig) rig->Dispose();
        rig.reset();
        Brivel::UI::NativeTextService::Dispose();
    }

    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Catalogue::Finish(task, [this] { Frame(); });
    }
    void Frame() {
        clock.Advance();
        Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
    }

    std::string Build() {
        auto create = Tamsine::Post::PostAtelierCreator::CreateSetAsync(false);
        if (!Finish(create)) return "the rig was not built";
        rig = std::move(create.Result());
        if (!rig) return "the rig was not built";
        Tamsine::Post::PostAtelier::RoomParameter room = RigBench::ThreePieceRoom();
        room.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
        auto update = rig->UpdateItemsAsync(RigBench::TwoDressedAvatars(), room);
        if (!Finish(update)) {
            try {
                update.Result();
            } catch (const std::exception& failed) {
                return std::string("the picture's items did not load: ") + failed.what();
            }
            return "the picture's items did not load";
        }
        std::vector<Tamsine::Coord::ClientEquippedItem> decos;
        const char* texts[] = {"SUMMER PARTY", "#beach", "with friends", "2026"};
        for (int i = 0; i < 4; ++i) {
            Tamsine::Coord::ClientEquippedItem deco;
            deco.Category = i == 1 ? pb::HASH_TAG : pb::TEXT;
            deco.Id = std::to_string(i % 4);
            deco.Text = texts[i];
            deco.Scale = 1;
            deco.Y = 400 - i * 250;
            decos.push_back(deco);
        }
        auto deco = rig->UpdateDecoItemsAsync(decos);
        if (!Finish(deco)) return "the decorations did not come";
        for (int i = 0; i < 10; ++i) Frame();
        // A warm filter over the picture, as a filter asset carries it.
        auto filter = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::ColorMatrixName));
        filter->SetFloat("_M00", 1.1f);
        filter->SetFloat("_M03", 0.03f);
        filter->SetFloat("_M22", 0.9f);
        rig->CameraManager()->SetPostEffectMaterial(filter);
        rig->CameraManager()->SetPostBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR, true);
        return {};
    }

    static PostBenchSite& Instance() {
        static PostBenchSite site;
        return site;
    }
};

void BM_PostFrame(benchmark::State& state) {
    PostBenchSite& site = PostBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    state.counters["post_frame_ms"] = RigBench::TimeFrames(state, [&] { cameras.Shoot(); });
}
BENCHMARK(BM_PostFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlurCapture(benchmark::State& state) {
    PostBenchSite& site = PostBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    state.counters["capture_ms"] = RigBench::TimeFrames(state, [&] { cameras.SetPostBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR, true); });
}
BENCHMARK(BM_BlurCapture)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
