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

#include "bench/AvatarBenchSite.h"
#include "bench/RigBenchCatalogue.h"

#include "app/config/UIConfiguration.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/deco/Dragger.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace {

constexpr int DecorationCount = 20;
double dragUs = 0;
double frameMs = 0;
double shootMs = 0;

struct FinishBenchSite : RigBench::Catalogue {
    std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Tamsine::UIConfiguration config;
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    Engine::ObjectRef<Engine::GameObject> events;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<ModelTesting::ModelSite> modelSite;
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
    std::unique_ptr<Tamsine::Coord::CoordFinishPresenter> finish;
    Engine::ObjectRef<Tamsine::Dragger> mover;
    Engine::PointerEventData finger;
    float direction = 1;

    FinishBenchSite() {
        if (!error.empty()) return;
        error = Build();
    }
    ~FinishBenchSite() {
        if (finish) finish->Dispose();
        finish.reset();
        chooser.reset();
        model.reset();
        modelSite.reset();
        if (layers) layers->Dispose();
        layers.reset();
        if (rig) rig->Dispose();
        rig.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) clock.Advance();
    }
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Catalogue::Finish(task, [this] { clock.Advance(); });
    }

    std::string Build() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::CanvasDrawSource::Install();
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::CoordScreenTemplates::Register();
        auto create = Tamsine::Post::PostAtelierCreator::CreateSetAsync(false);
        if (!Finish(create)) return "the rig was not built";
        rig = std::move(create.Result());
        if (!rig) return "the rig was not built";
        auto update = rig->UpdateItemsAsync(RigBench::TwoDressedAvatars(), RigBench::ThreePieceRoom());
        if (!Finish(update)) return "the picture's items did not load";

        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // The remover is found by raycasts on every drag event, as on the phone.
        events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        Frames(5);
        Tamsine::CanvasExtension::SetStaticValues(layers->RealCanvasSize());

        modelSite = std::make_unique<ModelTesting::ModelSite>();
        model = modelSite->Build();
        const auto bodies = rig->AvatarBodies();
        if (!bodies[0] || !bodies[1]) return "the rig has no two avatars";
        model->Avatar().AddAvatar(41, bodies[0], true, "Rin", true);
        model->Avatar().AddAvatar(42, bodies[1], true, "Mio", true);
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));

        chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(Engine::Guid{}, *layers, nullptr, nullptr);
        Tamsine::Coord::CoordFinishPresenter::Services services;
        services.avatarSelectPresenter = chooser.get();
        services.cameraManager = rig->CameraManager();
        finish = std::make_unique<Tamsine::Coord::CoordFinishPresenter>(*model, *layers, std::move(services));
        auto open = finish->OpenConfirm({});
        if (!Finish(open)) return "the finish screen did not open";
        Tamsine::UI::CoordConfirm* screen = finish->CoordConfirm();
        if (!screen) return "the finish screen did not open";
        Frames(30);
        for (int i = 0; i < DecorationCount; ++i) {
            const float x = -250.0f + 25.0f * static_cast<float>(i);
            const float y = -400.0f + 40.0f * static_cast<float>(i);
            screen->AddText(0, "テキスト " + std::to_string(i + 1), Engine::Color(1, 1, 1, 1), Engine::Color(0, 0, 0, 0), x,
                            y, 1, 0, false, false, false);
        }
        Frames(90);
        mover = screen->GetDragger(41);
        if (!mover.Get()) return "the avatar has no mover";
        Tamsine::Dragger::ReleaseCurrent(mover.Get());
        // The finger down on the mover and the drag begun, so every event below is one of the drag.
        finger = Engine::PointerEventData(Engine::EventSystem::current());
        finger.SetPointerId(0);
        finger.SetButton(Engine::PointerEventData::InputButton::Left);
        finger.SetPosition({375, 667});
        finger.SetPressPosition({375, 667});
        mover->OnPointerDown(finger);
        mover->OnBeginDrag(finger);
        Frames(2);
        return {};
    }

    // One event of the drag, back and forth, so the avatar never rests on a limit.
    void DragEvent() {
        direction = -direction;
        finger.SetPosition({375 + 40 * direction, 667 - 30 * direction});
        finger.SetDelta({80 * direction, -60 * direction});
        mover->OnDrag(finger);
    }

    static FinishBenchSite& Instance() {
        static FinishBenchSite site;
        return site;
    }
};

bool Ready(benchmark::State& state, FinishBenchSite& site) {
    if (site.error.empty() && site.mover.Get()) return true;
    state.SkipWithError(site.error.empty() ? "the avatar's mover is gone" : site.error.c_str());
    return false;
}

void BM_AvatarDrag(benchmark::State& state) {
    FinishBenchSite& site = FinishBenchSite::Instance();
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
    FinishBenchSite& site = FinishBenchSite::Instance();
    if (!Ready(state, site)) return;
    Tamsine::Post::PostCameraManager& cameras = *site.rig->CameraManager();
    shootMs = RigBench::TimeFrames(state, [&] { cameras.Shoot(); });
    state.counters["shoot_ms"] = shootMs;
}
BENCHMARK(BM_RigShoot)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FinishFrame(benchmark::State& state) {
    FinishBenchSite& site = FinishBenchSite::Instance();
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
