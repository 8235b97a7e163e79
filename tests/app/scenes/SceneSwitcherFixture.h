/*
 * Collects what the switcher does to its surroundings in a single ordered log. The scenes, the
 * master handler and the curtain all write to the Recorder owned by SwitcherRig, as do the rig's
 * subscriptions to the switcher, so a test can compare the order across them. The fakes finish
 * their tasks without waiting, which leaves the timing to the switcher, the framework and the
 * fade. The rig has no clock: a test fixture declares one ahead of it.
 */
#pragma once

// The app's scene switcher over six empty scenes whose components write down their hooks, a
// curtain that lives on a plain object, a counted loading indicator and a recording master handler.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/master/MasterHandler.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/system/PartialApplicationProvider.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/IFadeHandler.h"
#include "engine/core/TestClock.h"
#include "engine/render/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "framework/core/DefaultLogger.h"
#include "framework/ui/ILayerOperator.h"

namespace SceneSwitcherTests {

using Events = std::vector<std::string>;

// Writes events down, each preceded by "release" for every asset release asked for since the last
// one; a release always precedes the next hook, master reload or fade.
struct Recorder {
    Events lines;
    // Starts at the current count, so releases asked for by earlier tests are not written down.
    std::uint64_t releasesSeen = Engine::Assets::UnloadRequestCount();

    // With 4 releases seen and the count now at 5, pushing "master" writes "release" and then
    // "master". A release with no event after it stays unwritten.
    void push_back(const std::string& line) {
        for (; releasesSeen < Engine::Assets::UnloadRequestCount(); ++releasesSeen) lines.push_back("release");
        lines.push_back(line);
    }
    // releasesSeen is left alone, so a release not yet written appears before the first event
    // after the clear.
    void clear() {
        lines.clear();
    }
};

class RecordingMaster final : public Tamsine::MasterHandler {
public:
    // The base gets four nulls; the LoadAsync override uses none of them.
    explicit RecordingMaster(Recorder& events) : MasterHandler(nullptr, nullptr, nullptr, nullptr), events(events) {}
    Engine::Task<bool> LoadAsync(Engine::CancellationToken) override {
        events.push_back("master");
        co_return true;
    }

private:
    Recorder& events;
};

class TestProvider final : public Tamsine::PartialApplicationProvider {
public:
    explicit TestProvider(Recorder& events) : master(events) {}
    RecordingMaster master;
    // Points into the provider itself, so it is valid only as long as the provider lives.
    Tamsine::MasterHandler* Master() override { return &master; }
};

using SceneBase = Tamsine::SceneHandler::FrameworkScene;

class RecordingScene final : public SceneBase {
public:
    // Set right after AddComponent by the registration; the hooks use it without a null check.
    Recorder* events = nullptr;

protected:
    void SetParameter(std::shared_ptr<Brivel::Stopwatch>, Tamsine::IApplicationProvider*) override {}
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs&) override {
        events->push_back("load " + SceneName());
        co_return true;
    }
    void Open() override { events->push_back("open " + SceneName()); }
    Engine::Task<void> Unload() override {
        events->push_back("unload " + SceneName());
        co_return;
    }
};

// Opens the curtain on a plain object and closes it by destroying that object.
class CurtainFadeHandler final : public Tamsine::IFadeHandler,
                                 public Brivel::UI::ILayerOperator<Tamsine::LayerType, Tamsine::SubLayerType> {
public:
    explicit CurtainFadeHandler(Recorder& events) : events(events) {}
    // Number of open requests not yet closed; the indicator counts as shown while it is above
    // zero.
    int loadingCount = 0;
    Engine::ObjectRef<Tamsine::UI::FadeLayer> curtain;

    // -1 lies outside the range of an alpha, so a missing curtain cannot be taken for a
    // transparent one.
    float CurtainAlpha() const { return curtain ? curtain->panel->color().a : -1; }

    bool ExistsCurtain(Tamsine::LayerType) override { return static_cast<bool>(curtain); }
    Engine::Task<Tamsine::UI::FadeLayer*> AddCurtainAsync(Tamsine::LayerType) override {
        // An existing curtain is handed out again without an event, so "curtain open" in the log
        // means a new one was built.
        if (!curtain) {
            Engine::GameObject* root = Engine::GameObject::Create("Fader");
            // The curtain has to survive the unloading of the scenes it covers.
            Engine::DontDestroyOnLoad(root);
            auto* layer = root->AddComponent<Tamsine::UI::FadeLayer>();
            layer->panel = root->AddComponent<Engine::Image>();
            // Passing this as the layer's operator is what ties the layer to Remove below.
            layer->SetConstParameter(Tamsine::LayerType::Curtain, Tamsine::SubLayerType::Fader, this,
                                     Engine::Color::clear());
            layer->SetColor({0, 0, 0, 0});
            curtain = layer;
            events.push_back("curtain open");
        }
        return Engine::Tasks::FromResult<Tamsine::UI::FadeLayer*>(curtain.Get());
    }
    bool ExistLoading() override { return loadingCount > 0; }
    Engine::Task<void> OpenLoadingAsync() override {
        // Open, open, close, close gives one "connecting open" and one "connecting close": only
        // the steps from 0 to 1 and from 1 to 0 are written.
        if (loadingCount++ == 0) events.push_back("connecting open");
        return Engine::Tasks::CompletedTask();
    }
    void CloseLoading() override {
        // Without this, an extra close would take the count to -1, and the next open would go
        // unrecorded.
        if (loadingCount == 0) return;
        if (--loadingCount == 0) events.push_back("connecting close");
    }
    Engine::Disposable LoadingScope() override {
        OpenLoadingAsync().Forget();
        return Engine::Disposable::Create([this] { CloseLoading(); });
    }
    Engine::Disposable HitDisableScope(std::vector<Tamsine::LayerType>) override { return {}; }

    void MoveFront(Tamsine::LayerType, SubLayer*) override {}
    void MoveBack(Tamsine::LayerType, SubLayer*) override {}
    Engine::Task<void> Remove(SubLayer* subLayer, bool) override {
        events.push_back("curtain close");
        // The sublayer must also be a Component, which the dynamic_cast relies on; destroying its
        // object takes the panel along. The reference is then cleared so that ExistsCurtain
        // answers false.
        Engine::Object::DestroyImmediate(dynamic_cast<Engine::Component*>(subLayer)->gameObject());
        curtain.Reset();
        return Engine::Tasks::CompletedTask();
    }
    void SafeAreaExpansion(Tamsine::LayerType, Engine::Component*, Brivel::UI::ExpansionDirection) override {}

private:
    Recorder& events;
};

// Drives both registration and unregistration. Unknown is left out because ToName throws for it.
inline const std::vector<Tamsine::SceneType>& AllSceneTypes() {
    static const std::vector<Tamsine::SceneType> types{
        Tamsine::SceneType::Start, Tamsine::SceneType::Login, Tamsine::SceneType::Title,
        Tamsine::SceneType::Home,  Tamsine::SceneType::Coord, Tamsine::SceneType::ThumbnailEditor};
    return types;
}

// The whole rig: register the scenes, build the switcher, record every event.
struct SwitcherRig {
    // Declared first because the provider and the fade handler keep references to it.
    Recorder events;
    TestProvider provider{events};
    CurtainFadeHandler fade{events};
    std::shared_ptr<Tamsine::SceneHandler::FrameworkHandler> framework =
        std::make_shared<Tamsine::SceneHandler::FrameworkHandler>(std::make_shared<Brivel::DefaultLogger>());
    std::unique_ptr<Tamsine::SceneHandler> switcher;

    SwitcherRig() {
        for (Tamsine::SceneType type : AllSceneTypes()) RegisterScene(type);
        switcher = std::make_unique<Tamsine::SceneHandler>(provider, framework, fade);
        // Both observables deliver their current value on subscribing; Skip(1) keeps that from
        // being logged as an event.
        switcher->LoadingObservable().Skip(1).Subscribe(
            [this](bool loading) { events.push_back(std::string("loading ") + (loading ? "true" : "false")); });
        switcher->ChangedObservable().Skip(1).Subscribe([this](Tamsine::SceneType type) {
            events.push_back("changed " + Engine::Enums::ToString(type));
        });
    }
    // The switcher goes first, while the provider and fade handler it was built with still exist.
    // The registered callbacks capture this rig, so they must not stay behind either.
    ~SwitcherRig() {
        switcher.reset();
        framework.reset();
        for (Tamsine::SceneType type : AllSceneTypes())
            Engine::SceneManager::UnregisterScene(Tamsine::SceneTypeExtension::ToName(type));
    }
    // Tests also call this to put the recording scene back after removing or replacing a
    // registration.
    void RegisterScene(Tamsine::SceneType type) {
        Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(type), [this] {
            Engine::GameObject::Create("scene")->AddComponent<RecordingScene>()->events = &events;
        });
    }
};

}  // namespace SceneSwitcherTests
