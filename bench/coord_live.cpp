// Costs of the outfit editor's live picture at its size (750 x 920), frames run under the test
// clock on the generated catalogue: one frame of the live view with two dressed avatars in a room
// of space, top and bottom pieces (a drag on the mover, the frame's update and the rig's four
// cameras into the view's render texture; live_frame_ms), against the rig's Shoot alone into the
// same texture (shoot_ms) as the floor, so that the view's own cost shows as the ratio
// (live_vs_shoot; goal at most 1.1).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AvatarBenchSite.h"
#include "bench/RigBenchCatalogue.h"

#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordAvatarMover.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

namespace {

// The catalogue, one post rig with two dressed avatars in a room, and the live view over it.
struct LiveBenchSite : RigBench::Catalogue {
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    Engine::ObjectRef<Engine::GameObject> canvas;
    Tamsine::UI::CoordAvatar* view = nullptr;
    double shootMs = 0;

    LiveBenchSite() {
        if (!error.empty()) return;
        error = Build();
    }
    ~LiveBenchSite() {
        if (rig) rig->Dispose();
        rig.reset();
    }

    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Catalogue::Finish(task, [this] { clock.Advance(); });
    }

    std::string Build() {
        if (auto error = RigBench::BuildDressedRig(rig, [this](const auto& task) { return Finish(task); }); !error.empty())
            return error;

        canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        view = Tamsine::UI::CoordAvatar::BuildTemplate(canvas->transform());
        view->Setup(rig->CameraManager(), {750, 1334}, Tamsine::UI::CoordAvatar::ReferenceListHeight);
        view->SetCategory(pb::DRESS, false);
        for (int i = 0; i < 30; ++i) clock.Advance();
        const auto& texture = rig->CameraManager()->MainRenderTexture();
        if (!texture || texture->width() != 750 || texture->height() != 920) return "the live texture is not 750 x 920";
        return {};
    }

    static LiveBenchSite& Instance() {
        static LiveBenchSite site;
        return site;
    }
};

void BM_RigShoot(benchmark::State& state) {
    LiveBenchSite& site = LiveBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    site.shootMs = RigBench::TimeFrames(state, [&] { cameras.Shoot(); });
    state.counters["shoot_ms"] = site.shootMs;
}
BENCHMARK(BM_RigShoot)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LiveFrame(benchmark::State& state) {
    LiveBenchSite& site = LiveBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    Tamsine::UI::CoordAvatarMover& mover = *site.view->coordAvatarMover.Get();
    Engine::PointerEventData drag;
    float direction = 1;
    const double frame = RigBench::TimeFrames(state, [&] {
        // Back and forth, so the camera never rests on a limit.
        direction = -direction;
        drag.SetDelta({3 * direction, 2 * direction});
        mover.OnDrag(drag);
        site.clock.Advance();
        cameras.Shoot();
    });
    state.counters["live_frame_ms"] = frame;
    if (site.shootMs > 0) state.counters["live_vs_shoot"] = frame / site.shootMs;
}
BENCHMARK(BM_LiveFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
