// The outfit editor's event routing, in µs per event:
//   BM_RouteEvent   one OnUiEvent of the editor presenter through its table and the republishing
//                   stream, heard by one subscriber (the scene's); /0 a code without a row of its
//                   own (Sticker, as the finish presenter passes it on), /1 Background, which flips
//                   the light background and with it no open view
//   BM_SubjectOnly  the same pair published on a bare subject with one subscriber, the floor of
//                   any republishing
// The presenter stands over a real outfit model with the user's two avatars and no item, and the
// app's layer facade; no view is open. After the run "coord_scene route_vs_subject=R" is printed:
// the routed event /0 against its floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/config/UIConfiguration.h"
#include "app/coord/UiEvent.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Coord::UiEvent;
using Tamsine::Coord::UiEventPair;

double routeUs = 0;
double subjectUs = 0;

// Runs the body per iteration and keeps the mean in µs.
template <class F>
void Timed(benchmark::State& state, double* meanUs, F body) {
    std::int64_t count = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        body();
        ++count;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (meanUs && count > 0) *meanUs = us / static_cast<double>(count);
}

// The editor presenter over a real model and layer facade, built once per run.
struct Site {
    Site() {
        Engine::Screen::SetResolution(750, 1334);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        avatarRoot = Engine::GameObject::Create("avatars");
        roomRoot = Engine::GameObject::Create("room");
        site = std::make_unique<ModelTesting::ModelSite>();
        model = site->Build();
        chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(Engine::Guid{}, *layers, nullptr, nullptr);
        Tamsine::Coord::CoordPresenter::Args args;
        args.model = model.get();
        args.avatarRoot = avatarRoot->transform();
        args.roomRoot = roomRoot->transform();
        args.layerHandler = layers.get();
        args.avatarSelectPresenter = chooser.get();
        presenter = std::make_unique<Tamsine::Coord::CoordPresenter>(std::move(args));
    }
    ~Site() {
        presenter.reset();
        chooser.reset();
        model.reset();
        site.reset();
        layers->Dispose();
        layers.reset();
        Engine::Object::DestroyImmediate(avatarRoot);
        Engine::Object::DestroyImmediate(roomRoot);
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Engine::GameObject* avatarRoot = nullptr;
    Engine::GameObject* roomRoot = nullptr;
    std::unique_ptr<ModelTesting::ModelSite> site;
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
    std::unique_ptr<Tamsine::Coord::CoordPresenter> presenter;
};

void BM_RouteEvent(benchmark::State& state) {
    Site site;
    const UiEvent code = state.range(0) == 0 ? UiEvent::Sticker : UiEvent::Background;
    std::int64_t heard = 0;
    auto subscription = site.presenter->UiEventObs().Subscribe([&heard](const UiEventPair&) { ++heard; });
    std::int64_t sent = 0;
    Timed(state, state.range(0) == 0 ? &routeUs : nullptr, [&] {
        auto task = site.presenter->OnUiEvent(code, false);
        benchmark::DoNotOptimize(task.IsCompleted());
        ++sent;
    });
    if (heard != sent) state.SkipWithError("an event was not republished");
    subscription.Dispose();
}
BENCHMARK(BM_RouteEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SubjectOnly(benchmark::State& state) {
    Engine::Rx::Subject<UiEventPair> subject;
    std::int64_t heard = 0;
    auto subscription = subject.Subscribe([&heard](const UiEventPair&) { ++heard; });
    Timed(state, &subjectUs, [&] { subject.OnNext({UiEvent::Sticker, false}); });
    benchmark::DoNotOptimize(heard);
    subscription.Dispose();
}
BENCHMARK(BM_SubjectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (routeUs > 0 && subjectUs > 0) std::printf("coord_scene route_vs_subject=%.2f\n", routeUs / subjectUs);
    return 0;
}
