// BM_DialogFrame: the common dialog (title, body and two buttons) over the title screen on a
// 750 x 1334 screen, with its native texts drawn by the native text plug-in, against a phone's
// frame budget. Reports ms_per_frame:
//   /0  a frame that changes nothing: the screen drawn with the texts' pictures laid over it
//   /1  a frame whose dialog body changes every time: the native text service's tick, the body's
//       picture drawn again (its glyphs cached), the layout and the screen
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/scenes/title/TitleLayer.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/render/OverlayViews.h"
#include "engine/scene/GameObject.h"
#include "engine/window/CanvasDrawSource.h"

namespace {

using DialogClock = std::chrono::steady_clock;

// The title screen with the dialog open over it, settled: every native text has its picture.
class DialogOverTitle {
public:
    DialogOverTitle() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::CanvasDrawSource::Install();
        Engine::CameraRenderer::Install(false);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::TitleLayer::RegisterTemplate();
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // The native text service starts a few frames after the stack; texts made before it are
        // never drawn.
        Frames(5);
        Await(layers->AddFirstAsync<Tamsine::UI::TitleLayer>(Tamsine::LayerType::Back, Tamsine::SubLayerType::Title));
        dialog = Await(layers->AddDialog(Tamsine::LayerType::Front));
        if (dialog)
            dialog->AddTitle("お知らせ")
                .AddBody(Body(0))
                .SetupTwoButton("OK", "キャンセル");
        Frames(90);
    }
    ~DialogOverTitle() {
        layers->Dispose();
        layers.reset();
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
    }

    static std::string Body(int round) {
        return "メンテナンスのお知らせ\n12月30日 2:00〜6:00 (" + std::to_string(round % 100) + ")\nご迷惑をおかけします";
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) clock.Advance(1.0 / 60.0);
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) Frames(1);
        return task.IsCompleted() ? task.Result() : T{};
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Tamsine::UIConfiguration config;
    Engine::GameObject* canvasRoot = nullptr;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Tamsine::UI::DialogLayer* dialog = nullptr;
};

void BM_DialogFrame(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    DialogOverTitle screen;
    // The title, the body, two buttons (the start label is hidden under the dialog).
    if (!screen.dialog || Engine::OverlayViews::count() < 4) {
        state.SkipWithError("the dialog's texts are not drawn");
        return;
    }
    int round = 0;
    DialogClock::duration total{};
    for (auto _ : state) {
        const auto start = DialogClock::now();
        if (changing) {
            screen.dialog->ChangeBody(DialogOverTitle::Body(++round));
            screen.Frames(1);
        }
        Engine::CameraRenderer::RenderFrame();
        total += DialogClock::now() - start;
    }
    state.counters["ms_per_frame"] =
        std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DialogFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
