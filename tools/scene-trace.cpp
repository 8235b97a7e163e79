// scene-trace: the app's scene switcher over six empty scenes, under the test clock.
//
//   scene-trace < SCRIPT
//
// The scenes are the six of SceneType, each an empty scene whose component reports its hooks; the
// curtain and the loading indicator are the app's layer facade's, and the master handler only
// reports its reloads. One command per line (blank lines and lines starting with # are skipped):
//   load TYPE [connecting]   LoadScene with the default options, or with useConnecting set
//   force TYPE               ForceLoadScene
//   before                   LoadBeforeScene
//   frames N                 runs N frames of 1/60 s
//   state                    prints "current=TYPE before=TYPE"
// TYPE is a SceneType member name (Unknown, Start, Login, Title, Home, Coord, ThumbnailEditor).
// Events print one per line as they happen:
//   loading true|false       each value of LoadingObservable after the first
//   fade-in, fade-out        a curtain fade starts
//   connecting open|close    the switcher opens or closes the loading indicator
//   unload NAME, load NAME, open NAME   a scene's hooks, by scene name
//   changed TYPE             each value of ChangedObservable after the first
//   release                  a release of unused assets was requested
//   master                   a master data reload started
// Exit codes: 0 done, 1 the engine failed, 2 a bad argument or a malformed command.

#include <charconv>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/define/SceneType.h"
#include "app/master/MasterHandler.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/system/PartialApplicationProvider.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/IFadeHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "framework/core/EmptyLogger.h"
#include "tools/SceneTraceLayers.h"
#include "tools/StandInScenes.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* Usage =
    "usage: scene-trace < SCRIPT\n"
    "\n"
    "Runs the app's scene switcher over the six scenes of SceneType at 60 frames a second and\n"
    "prints what happens. Commands, one per line:\n"
    "  load TYPE [connecting]   request a transition (with the loading indicator)\n"
    "  force TYPE               force a transition\n"
    "  before                   return to the scene before\n"
    "  frames N                 run N frames\n"
    "  state                    print current=TYPE before=TYPE\n"
    "Events: loading true|false, fade-in, fade-out, connecting open|close, unload NAME, load NAME,\n"
    "open NAME, changed TYPE, release, master.\n";

struct UsageError {
    std::string message;
};

// Prints events, each after a "release" for every release of unused assets asked for since the
// last event, so that a release shows where it happened.
class EventPrinter {
public:
    void Print(const std::string& line) {
        CatchUpReleases();
        std::cout << line << '\n';
    }
    void CatchUpReleases() {
        for (; releasesSeen < Engine::Assets::UnloadRequestCount(); ++releasesSeen) std::cout << "release\n";
    }

private:
    std::uint64_t releasesSeen = Engine::Assets::UnloadRequestCount();
};

EventPrinter& Printer() {
    static EventPrinter printer;
    return printer;
}

class TraceMaster final : public Tamsine::MasterHandler {
public:
    TraceMaster() : MasterHandler(nullptr, nullptr, nullptr, nullptr) {}
    Engine::Task<bool> LoadAsync(Engine::CancellationToken) override {
        Printer().Print("master");
        co_return true;
    }
};

class TraceScene final : public Brivel::SceneManagement::AbstractScene<Tamsine::IApplicationProvider*> {
protected:
    void SetParameter(std::shared_ptr<Brivel::Stopwatch>, Tamsine::IApplicationProvider*) override {}
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs&) override {
        Printer().Print("load " + SceneName());
        co_return true;
    }
    void Open() override { Printer().Print("open " + SceneName()); }
    Engine::Task<void> Unload() override {
        Printer().Print("unload " + SceneName());
        co_return;
    }
};

// The layer facade's fade-handler side with the switcher's calls on the loading indicator
// reported, and the curtain's alpha watched after every frame for the start of a fade.
class TracingFadeHandler final : public Tamsine::IFadeHandler {
public:
    explicit TracingFadeHandler(Tamsine::IFadeHandler& inner) : inner(inner) {}

    bool ExistsCurtain(Tamsine::LayerType layerType) override { return inner.ExistsCurtain(layerType); }
    Engine::Task<Tamsine::UI::FadeLayer*> AddCurtainAsync(Tamsine::LayerType layerType) override {
        Engine::Task<Tamsine::UI::FadeLayer*> adding = inner.AddCurtainAsync(layerType);
        Tamsine::UI::FadeLayer* curtain = co_await adding;
        if (curtain != watched.Get()) {
            watched = curtain;
            lastAlpha = AlphaOf(curtain);
            direction = 0;
        }
        co_return curtain;
    }
    bool ExistLoading() override { return inner.ExistLoading(); }
    Engine::Task<void> OpenLoadingAsync() override {
        Printer().Print("connecting open");
        return inner.OpenLoadingAsync();
    }
    void CloseLoading() override {
        Printer().Print("connecting close");
        inner.CloseLoading();
    }
    Engine::Disposable LoadingScope() override { return inner.LoadingScope(); }
    Engine::Disposable HitDisableScope(std::vector<Tamsine::LayerType> types) override {
        return inner.HitDisableScope(std::move(types));
    }

    // After a frame: a rise of the curtain's alpha that follows no rise is a fade-in starting, a
    // fall that follows no fall a fade-out.
    void WatchCurtain() {
        Tamsine::UI::FadeLayer* curtain = watched.Get();
        if (!curtain || curtain->Closed()) {
            watched.Reset();
            direction = 0;
            return;
        }
        const float alpha = AlphaOf(curtain);
        if (alpha > lastAlpha && direction != 1) {
            Printer().Print("fade-in");
            direction = 1;
        } else if (alpha < lastAlpha && direction != -1) {
            Printer().Print("fade-out");
            direction = -1;
        }
        lastAlpha = alpha;
    }

private:
    static float AlphaOf(Tamsine::UI::FadeLayer* curtain) {
        Engine::Image* panel = curtain ? curtain->panel.Get() : nullptr;
        return panel ? panel->color().a : 0.0f;
    }

    Tamsine::IFadeHandler& inner;
    Engine::ObjectRef<Tamsine::UI::FadeLayer> watched;
    float lastAlpha = 0;
    int direction = 0;
};

class TraceProvider final : public Tamsine::PartialApplicationProvider {
public:
    explicit TraceProvider(Tools::SceneTraceLayers& layers) : layers(layers) {}
    TraceMaster master;
    Tamsine::ISceneHandler* scene = nullptr;

    bool BackKeyIgnore() const override { return backKeyIgnore; }
    void SetBackKeyIgnore(bool ignore) override {
        backKeyIgnore = ignore;
        layers.SetIgnoreBack(ignore);
    }
    Tamsine::ISceneHandler* Scene() override { return scene; }
    Tamsine::LayerHandler* Layer() override { return layers.Handler(); }
    Tamsine::MasterHandler* Master() override { return &master; }

private:
    Tools::SceneTraceLayers& layers;
    bool backKeyIgnore = false;
};

Tamsine::SceneType ParseType(const std::string& text) {
    for (const auto& member : Engine::Enums::Members<Tamsine::SceneType>())
        if (member.name == text) return member.value;
    throw UsageError{"unknown scene type: " + text};
}

int ParseFrames(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000000)
        throw UsageError{"frames takes a count 0..1000000: " + text};
    return value;
}

class Trace {
public:
    Trace()
        : framework(std::make_shared<Tamsine::SceneHandler::FrameworkHandler>(std::make_shared<Brivel::EmptyLogger>())),
          fade(layers.FadeHandler()),
          provider(layers),
          switcher(provider, framework, fade) {
        Tools::RegisterStandInScenes<TraceScene>();
        provider.scene = &switcher;
        subscriptions.Add(switcher.LoadingObservable().Skip(1).Subscribe(
            [](bool loading) { Printer().Print(std::string("loading ") + (loading ? "true" : "false")); }));
        subscriptions.Add(switcher.ChangedObservable().Skip(1).Subscribe([](Tamsine::SceneType type) {
            Printer().Print("changed " + Engine::Enums::ToString(type));
        }));
    }
    ~Trace() { subscriptions.Dispose(); }

    // Runs one command; false when it is not one.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        if (command == "load" && (words.size() == 2 || (words.size() == 3 && words[2] == "connecting"))) {
            const Tamsine::SceneType type = ParseType(words[1]);
            if (words.size() == 3)
                switcher.LoadScene(type, Tamsine::SceneLoadParam(Tamsine::SceneLoadParam::DefaultFadeColor, true), {});
            else
                switcher.LoadScene(type);
        } else if (command == "force" && words.size() == 2) {
            switcher.ForceLoadScene(ParseType(words[1]));
        } else if (command == "before" && words.size() == 1) {
            switcher.LoadBeforeScene();
        } else if (command == "frames" && words.size() == 2) {
            const int frames = ParseFrames(words[1]);
            for (int i = 0; i < frames; ++i) {
                clock.AdvanceFrames(1);
                fade.WatchCurtain();
                Printer().CatchUpReleases();
            }
        } else if (command == "state" && words.size() == 1) {
            Printer().Print("current=" + Engine::Enums::ToString(switcher.CurrentType()) +
                            " before=" + Engine::Enums::ToString(switcher.BeforeType()));
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
    }

private:
    Engine::TestClock clock;
    Tools::SceneTraceLayers layers;
    std::shared_ptr<Tamsine::SceneHandler::FrameworkHandler> framework;
    TracingFadeHandler fade;
    TraceProvider provider;
    Tamsine::SceneHandler switcher;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace

int main(int argc, char** argv) {
    return Tools::RunScriptProbe<Trace, UsageError>("scene-trace", Usage, argc, argv);
}
