/*
 * Wires the error processor and the version check to working parts and logs what they do. Errors
 * arrive through the network handler's observables and go to the processor, whose requests pass
 * through recorders that add a line to `reactions` before calling the real part. Dialogs are noted
 * as the layer handler announces them, and read while open or as they begin to close. A caller
 * runs frames and presses buttons, then takes the reactions and loads. Browser, scene, template
 * and palette state is process-wide, so two rigs must not overlap.
 */
#pragma once

// The error processor and the forced update over the real services, for error-dialog and the
// processor's tests: a session on an in-process local server, the app's scene switcher over six
// empty scenes, the layer facade on a headless 750 x 1334 screen and the browser stand-in. What
// the processor and the version check ask of the session's queue and of the switcher is written
// down as it is asked, then done by the real ones.

#include <nlohmann/json.hpp>

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/master/MasterHandler.h"
#include "app/master/WebUrlRepository.h"
#include "app/network/NetworkHandler.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/system/ApplicationErrorProcessor.h"
#include "app/system/PartialApplicationProvider.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/control/ExButton.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/platform/Browser.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/core/EmptyLogger.h"
#include "framework/net/GrpcClient.h"
#include "localserver/Server.h"
#include "tools/SceneTraceLayers.h"

namespace Tools {

// A scene's arguments as the tool prints them: " key=value" each.
inline std::string SceneArgsText(const Tamsine::SceneArgs& args) {
    std::string text;
    for (const auto& [key, value] : args) {
        text += " " + key + "=";
        // The pointer form of any_cast gives null on another type instead of throwing. Only bool
        // and std::string are known, so an int prints as "?": a count of 3 becomes " count=?".
        if (const bool* flag = std::any_cast<bool>(&value))
            text += *flag ? "true" : "false";
        else if (const std::string* word = std::any_cast<std::string>(&value))
            text += *word;
        else
            text += "?";
    }
    return text;
}

// Stands outside the rig because the default member initialisers of a nested struct cannot be used
// yet in the constructor's default argument `Options()`.
struct ErrorDialogRigOptions {
    Tamsine::SceneType scene = Tamsine::SceneType::Home;
    // Goes into the one repository that the processor and the version check share.
    std::vector<Tamsine::WebUrlConfiguration::Item> urls;
    // Of every unary call of the session.
    std::chrono::milliseconds requestTimeLimit{10000};
};

// Cannot be copied or moved, since the scene factories, subscriptions and recorders hold its
// address.
class ErrorDialogRig {
public:
    using Note = std::function<void(const std::string&)>;

    // What a dialog showed: its layer, title and body, and per button its label and whether the
    // label has the dialog's positive colour.
    struct DialogView {
        // `labels` and `positive` run in step, in the button order that `Press` takes as its
        // index.
        Tamsine::LayerType layer = Tamsine::LayerType::System;
        std::string title;
        std::string body;
        std::vector<std::string> labels;
        std::vector<bool> positive;
    };

    using Options = ErrorDialogRigOptions;

    // The initialisers run in member order: the server is started while the network handler's
    // configuration is made, because that needs its address. The first scene is loaded only when
    // all the listeners are in place.
    explicit ErrorDialogRig(Options options = Options())
        : server(ServerOptionsOfRig()),
          network(ConfigurationOf(server), layers.FadeHandler(), SettingsOf(options.requestTimeLimit)),
          framework(std::make_shared<Tamsine::SceneHandler::FrameworkHandler>(std::make_shared<Brivel::EmptyLogger>())),
          webUrlRepository(std::make_shared<const Tamsine::WebUrlConfiguration>(options.urls)),
          provider(*this) {
        Engine::Platform::Browser::Instance().Reset();
        Engine::Platform::Browser::Instance().SetLaunchesSystemBrowser(false);
        // The flag is static, so a value left over from before this rig would carry over into it.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        MarkDialogColours();
        for (Tamsine::SceneType type : SceneTypes()) {
            // The factory keeps `this`, so the destructor has to unregister it.
            Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(type), [this, type] {
                Engine::GameObject::Create("scene")->AddComponent<EmptyScene>()->SetRig(this, type);
            });
        }
        switcher = std::make_unique<Tamsine::SceneHandler>(provider, framework, layers.FadeHandler());
        // Only the version check goes through this wrapper. `GoTo` calls `switcher` directly, so
        // the rig's own loads are not written down as reactions.
        recordingScenes = std::make_unique<RecordingSceneHandler>(*switcher, [this](const std::string& line) { Record(line); });
        network.CreateSession(network.Servers().front());
        processor = std::make_unique<Tamsine::ApplicationErrorProcessor>(
            std::make_unique<RecordingRequestControl>(network, [this](const std::string& line) { Record(line); }),
            std::make_unique<RecordingSceneControl>(*switcher, [this](const std::string& line) { Record(line); }),
            *layers.Handler(), webUrlRepository);
        versionCheck = std::make_unique<Tamsine::VersionCheckService>(*recordingScenes, *layers.Handler(), webUrlRepository);
        subscriptions.Add(network.SystemErrorObservable().Subscribe(
            [this](const Tamsine::NetworkHandler::ErrorPointer& e) { processor->OnNetworkSystemError(e); }));
        subscriptions.Add(network.ControllableErrorObservable().Subscribe(
            [this](const Tamsine::NetworkHandler::ErrorPointer& e) { processor->OnNetworkControllableError(e); }));
        subscriptions.Add(processor->InquiryObservable().Subscribe([this](Engine::Rx::Unit) { Record("inquiry"); }));
        // Has to be in place before the first dialog, because dialogs get into `dialogs` only
        // through this announcement.
        subscriptions.Add(layers.Handler()->DialogAddObservable().Subscribe(
            [this](const Engine::Rx::Observable<bool>& closing) { OnDialogAdded(closing); }));
        GoTo(options.scene);
        // Loading the first scene has already written to `loads`; clearing both lists lets the
        // caller start with an empty log.
        reactions.clear();
        loads.clear();
    }

    // Takes users down before what they use. The subscriptions go first, as their handlers call
    // the processor and the rig; the version check and the processor go before the recorder,
    // network and switcher they refer to; the network handler is disposed before its server shuts
    // down. Process-wide state is put back last.
    ~ErrorDialogRig() {
        subscriptions.Dispose();
        versionCheck.reset();
        processor.reset();
        network.Dispose();
        server.Shutdown();
        recordingScenes.reset();
        switcher.reset();
        framework.reset();
        for (Tamsine::SceneType type : SceneTypes())
            Engine::SceneManager::UnregisterScene(Tamsine::SceneTypeExtension::ToName(type));
        Engine::Platform::Browser::Instance().Reset();
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // Puts the original builder back. Otherwise later dialogs would still be given the rig's
        // colour ids after its palette has been replaced.
        if (dialogTemplate) Engine::Templates::Register(DialogPath(), dialogTemplate->builder);
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
    }
    ErrorDialogRig(const ErrorDialogRig&) = delete;
    ErrorDialogRig& operator=(const ErrorDialogRig&) = delete;

    // One list serves registering and unregistering, so the two cannot drift apart.
    static const std::vector<Tamsine::SceneType>& SceneTypes() {
        static const std::vector<Tamsine::SceneType> types{
            Tamsine::SceneType::Start, Tamsine::SceneType::Login, Tamsine::SceneType::Title,
            Tamsine::SceneType::Home,  Tamsine::SceneType::Coord, Tamsine::SceneType::ThumbnailEditor};
        return types;
    }

    // ---- driving

    void Frames(int count) {
        // The browser is looked at after every single frame, so an address opened in one frame is
        // logged ahead of the reactions of the next.
        for (int i = 0; i < count; ++i) {
            clock.Advance();
            CatchUpBrowser();
        }
    }
    // Runs frames until the switcher shows that scene with no transition under way and its
    // curtain gone.
    bool GoTo(Tamsine::SceneType type) {
        // A scene that is already current is not loaded again; the call then only waits for it to
        // settle.
        if (switcher->CurrentType() != type) switcher->LoadScene(type);
        return Settle(type);
    }
    bool Settle(Tamsine::SceneType type) {
        // All three must hold at once: the current type alone does not tell whether the transition
        // or its curtain is over.
        const auto settled = [&] {
            return switcher->CurrentType() == type && !switcher->TransitionRunning() &&
                   !layers.Handler()->ExistsCurtain(Tamsine::LayerType::Curtain);
        };
        // Checks before each frame, so a settled switcher costs none, and gives up after 600
        // frames.
        for (int i = 0; i < 600 && !settled(); ++i) Frames(1);
        return settled();
    }
    // Runs frames until a dialog has been added since `count` were, and its opening has ended or it
    // has closed; false after `frames` frames without one.
    bool WaitForDialog(std::size_t count, int frames = 60) {
        // `count` is the DialogCount() from before the action: with 2 known then, a third makes
        // the size 3 and ends the wait. Only the newest dialog is looked at.
        for (int i = 0; i < frames; ++i) {
            if (dialogs.size() > count) {
                Tamsine::UI::DialogLayer* dialog = dialogs.back().ref.Get();
                // A null reference means that the dialog is gone already, which counts as closed.
                if (!dialog || dialog->Closed() || !dialog->ShowPlaying()) return true;
            }
            Frames(1);
        }
        // When the frames run out, a dialog that has come but is still opening counts as well.
        return dialogs.size() > count;
    }
    // Presses button `index` of the topmost open dialog the rig saw, or the back key for -1.
    // False when there is no such button.
    bool Press(std::int32_t index) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // While this is set, a dialog that begins to close is put down to the press, and no
        // "closed" is logged for it.
        pressing = true;
        bool done = true;
        if (index < 0) {
            // The back key goes to the layer handler, not to a dialog, so the result is true even
            // when none is open.
            layers.Handler()->OnBack();
        } else {
            std::vector<Tamsine::UI::ExButton*> buttons;
            if (Tamsine::UI::DialogLayer* dialog = TopOpenDialog()) buttons = ButtonsOf(*dialog);
            // Without an open dialog the list is empty, so this fails for every index.
            if (static_cast<std::size_t>(index) < buttons.size()) {
                Engine::PointerEventData data;
                data.SetButton(Engine::PointerEventData::InputButton::Left);
                buttons[static_cast<std::size_t>(index)]->OnPointerClick(data);
            } else {
                done = false;
            }
        }
        pressing = false;
        // Takes in an address that the press opened at once, without waiting for a frame.
        CatchUpBrowser();
        return done;
    }

    // ---- reading

    // The session's queue is paused.
    bool Paused() const {
        // Without a session there is no entity, which counts as not paused.
        const auto core = network.GetClientEntity();
        return core && core->RequestPaused();
    }
    std::size_t DialogCount() const { return dialogs.size(); }
    // What the dialog showed when it was last looked at: now when it is still there, or when it
    // began to close.
    std::optional<DialogView> ViewOf(std::size_t index) {
        if (index >= dialogs.size()) return std::nullopt;
        Seen& seen = dialogs[index];
        // An open dialog is read anew on each call, so changed texts show up. Once it begins to
        // close, the view taken at that moment stays. The result may be empty for a dialog that
        // vanished before it was ever read.
        if (Tamsine::UI::DialogLayer* dialog = seen.ref.Get(); dialog && !seen.closing && !dialog->Closed())
            seen.view = Read(*dialog);
        return seen.view;
    }
    // Null both for an unknown index and for a dialog that has been destroyed.
    Tamsine::UI::DialogLayer* DialogAt(std::size_t index) const {
        return index < dialogs.size() ? dialogs[index].ref.Get() : nullptr;
    }
    // The newest dialog that has not begun to close.
    Tamsine::UI::DialogLayer* TopOpenDialog() const {
        // Goes from newest to oldest, so the dialog beneath a closing one becomes the top.
        for (auto seen = dialogs.rbegin(); seen != dialogs.rend(); ++seen)
            if (Tamsine::UI::DialogLayer* dialog = seen->ref.Get(); dialog && !seen->closing && !dialog->Closed())
                return dialog;
        return nullptr;
    }
    static std::vector<Tamsine::UI::ExButton*> ButtonsOf(Tamsine::UI::DialogLayer& dialog) {
        std::vector<Tamsine::UI::ExButton*> buttons;
        if (!dialog.contentRoot) return buttons;
        // Takes direct children only, in child order; `Press` and `Read` both depend on this
        // order. A button under destruction can still be among the children and would shift the
        // indexes, so it is left out.
        for (Engine::Transform* child : dialog.contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed())
                if (auto* button = child->GetComponent<Tamsine::UI::ExButton>()) buttons.push_back(button);
        return buttons;
    }

    // Takes the reactions written down so far.
    std::vector<std::string> TakeReactions() {
        // Brings in the last opened addresses first. `browserSeen` is not reset, so an address is
        // not taken twice.
        CatchUpBrowser();
        return std::exchange(reactions, {});
    }
    // Scene loads as the scenes saw them: "TYPE" and its arguments as SceneArgsText writes them.
    std::vector<std::string> TakeLoads() { return std::exchange(loads, {}); }

    // ---- the parts

    Engine::TestClock clock;
    // Declaration order matters here: `network` is built from the server's address and the fade
    // handler of `layers`, so both must come before it.
    LocalServer::Server server;
    SceneTraceLayers layers;
    Tamsine::NetworkHandler network;
    std::shared_ptr<Tamsine::SceneHandler::FrameworkHandler> framework;
    std::unique_ptr<Tamsine::SceneHandler> switcher;
    Tamsine::Master::WebUrlRepository webUrlRepository;
    std::unique_ptr<Tamsine::ApplicationErrorProcessor> processor;
    std::unique_ptr<Tamsine::VersionCheckService> versionCheck;

private:
    // Each line is written before the call is passed on, so reactions caused by the call itself
    // come after it.
    class RecordingRequestControl final : public Tamsine::ApplicationErrorProcessor::IRequestControl {
    public:
        RecordingRequestControl(Tamsine::NetworkHandler& network, Note note) : network(network), note(std::move(note)) {}
        void PauseRequest(bool pause) override {
            // Only the release is logged; whether the queue is paused can be read from `Paused`.
            if (!pause) note("paused false");
            network.PauseRequest(pause);
        }
        void ResumeError(std::uint64_t requestId) override {
            note("resume " + std::to_string(requestId));
            network.ResumeError(requestId);
        }
        void ClearRequest() override {
            note("clear");
            network.ClearRequest();
        }

    private:
        Tamsine::NetworkHandler& network;
        Note note;
    };

    class RecordingSceneControl final : public Tamsine::ApplicationErrorProcessor::ISceneControl {
    public:
        RecordingSceneControl(Tamsine::SceneHandler& scene, Note note) : scene(scene), note(std::move(note)) {}
        Tamsine::SceneType CurrentType() const override { return scene.CurrentType(); }
        Engine::Rx::Observable<Tamsine::SceneType> ChangedObservable() const override { return scene.ChangedObservable(); }
        void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
            // The text has to be made before the next line moves `args` away.
            note("scene " + Engine::Enums::ToString(sceneType) + SceneArgsText(args));
            scene.LoadScene(sceneType, std::move(args));
        }
        void ForceLoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
            // The " force" at the end is all that tells this line from that of a plain load.
            note("scene " + Engine::Enums::ToString(sceneType) + SceneArgsText(args) + " force");
            scene.ForceLoadScene(sceneType, std::move(args));
        }

    private:
        Tamsine::SceneHandler& scene;
        Note note;
    };

    // The switcher as the version check sees it; its LoadScene requests are written down.
    class RecordingSceneHandler final : public Tamsine::ISceneHandler {
    public:
        RecordingSceneHandler(Tamsine::SceneHandler& scene, Note note) : scene(scene), note(std::move(note)) {}
        Tamsine::SceneType CurrentType() const override { return scene.CurrentType(); }
        Tamsine::SceneType BeforeType() const override { return scene.BeforeType(); }
        void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
            note("scene " + Engine::Enums::ToString(sceneType) + SceneArgsText(args));
            scene.LoadScene(sceneType, std::move(args));
        }
        void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneLoadParam param, Tamsine::SceneArgs args) override {
            // Both overloads write the same line; `param` does not show in it.
            note("scene " + Engine::Enums::ToString(sceneType) + SceneArgsText(args));
            scene.LoadScene(sceneType, param, std::move(args));
        }
        // From here on calls are passed through without a line in the log.
        Engine::Task<void> AddSceneAsync(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
            return scene.AddSceneAsync(sceneType, std::move(args));
        }
        Engine::Task<void> AddSceneAsync(std::string sceneName, Tamsine::SceneArgs args) override {
            return scene.AddSceneAsync(std::move(sceneName), std::move(args));
        }
        Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType sceneType) override { return scene.UnloadSceneAsync(sceneType); }
        Engine::Task<void> UnloadSceneAsync(std::string sceneName) override {
            return scene.UnloadSceneAsync(std::move(sceneName));
        }
        bool ExistAdditiveScene(Tamsine::SceneType sceneType) const override { return scene.ExistAdditiveScene(sceneType); }
        void SchemeAction(const std::string& scheme) override { scene.SchemeAction(scheme); }

    private:
        Tamsine::SceneHandler& scene;
        Note note;
    };

    // Built on four null arguments, with the load overridden to report success at once, so that no
    // master data is fetched.
    class QuietMaster final : public Tamsine::MasterHandler {
    public:
        QuietMaster() : MasterHandler(nullptr, nullptr, nullptr, nullptr) {}
        Engine::Task<bool> LoadAsync(Engine::CancellationToken) override { co_return true; }
    };

    class Provider final : public Tamsine::PartialApplicationProvider {
    public:
        explicit Provider(ErrorDialogRig& rig) : rig(rig) {}
        // Looked up on every call, not kept: the provider is built before the switcher, which
        // takes the provider in its own constructor. Until then this is null.
        Tamsine::ISceneHandler* Scene() override { return rig.switcher.get(); }
        Tamsine::LayerHandler* Layer() override { return rig.layers.Handler(); }
        Tamsine::MasterHandler* Master() override { return &master; }

    private:
        ErrorDialogRig& rig;
        QuietMaster master;
    };

    class EmptyScene final : public Tamsine::SceneHandler::FrameworkScene {
    public:
        void SetRig(ErrorDialogRig* owner, Tamsine::SceneType sceneType) {
            rig = owner;
            type = sceneType;
        }

    protected:
        void SetParameter(std::shared_ptr<Brivel::Stopwatch>, Tamsine::IApplicationProvider*) override {}
        Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
            // Logs what reached the scene, while `reactions` holds what was asked for. A load by
            // `GoTo` therefore shows up only here.
            if (rig) rig->loads.push_back(Engine::Enums::ToString(type) + SceneArgsText(args));
            co_return true;
        }
        Engine::Task<void> Unload() override { co_return; }

    private:
        ErrorDialogRig* rig = nullptr;
        Tamsine::SceneType type = Tamsine::SceneType::Unknown;
    };

    // Entries are not removed from `dialogs`, so an index keeps its meaning. `ref` turns null when
    // the dialog is destroyed, while `view` outlives it.
    struct Seen {
        Engine::ObjectRef<Tamsine::UI::DialogLayer> ref;
        std::optional<DialogView> view;
        bool closing = false;
    };

    static LocalServer::ServerOptions ServerOptionsOfRig() {
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        return options;
    }
    // Starts the server, whose port the session's one record then names.
    static std::shared_ptr<const Tamsine::ServerConfiguration> ConfigurationOf(LocalServer::Server& server) {
        server.Start();
        nlohmann::json record{{"name", "local"},
                              {"api", "http://" + server.grpcTarget()},
                              {"secure", false},
                              {"asset", server.httpBaseUrl() + "/asset/"}};
        // The record is written out and parsed again by FromJson, so its keys must be the ones
        // that format uses.
        nlohmann::json root{{"servers", nlohmann::json::array({record})}};
        return std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));
    }
    static Tamsine::NetworkSessionSettings SettingsOf(std::chrono::milliseconds limit) {
        Tamsine::NetworkSessionSettings settings;
        settings.requestTimeLimit = limit;
        return settings;
    }

    static std::string DialogPath() {
        return std::string(Tamsine::SubLayerTypeExtension::ToResourcePath(Tamsine::SubLayerType::Dialog));
    }
    // The common dialog's two label colours get palette entries of their own, so that a label
    // tells which kind of button it is. The layer facade has registered the template by now.
    void MarkDialogColours() {
        // Kept before the rig's palette takes its place, for the destructor to make active again.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("error-dialog");
        palette->SetColor(PositiveColourId, Engine::Color{0.9f, 0.1f, 0.1f, 1});
        palette->SetColor(NegativeColourId, Engine::Color{0.1f, 0.1f, 0.9f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        // Has to be looked up before the new registration to get the original. This member and the
        // lambda both keep it alive.
        dialogTemplate = Engine::Templates::Find(DialogPath());
        if (!dialogTemplate) return;
        Engine::Templates::Register(DialogPath(), [original = dialogTemplate](Engine::Transform* parent) {
            // The original builder does the whole work; only the two colour ids of the finished
            // dialog are changed. A null root is handed on as it is.
            Engine::GameObject* root = original->builder(parent);
            if (auto* dialog = root ? root->GetComponent<Tamsine::UI::DialogLayer>() : nullptr) {
                dialog->positiveColor.id = PositiveColourId;
                dialog->negativeColor.id = NegativeColourId;
            }
            return root;
        });
    }

    void Record(const std::string& line) {
        // Addresses opened before this line go ahead of it, so the list keeps the order of events.
        CatchUpBrowser();
        reactions.push_back(line);
    }
    // The addresses the browser opened since last looked, as reactions.
    void CatchUpBrowser() {
        const auto& opened = Engine::Platform::Browser::Instance().Opened();
        // `browserSeen` counts the addresses already logged: with 2 seen and 3 opened, only
        // opened[2] is added.
        for (; browserSeen < opened.size(); ++browserSeen) reactions.push_back("url " + opened[browserSeen]);
    }

    void OnDialogAdded(const Engine::Rx::Observable<bool>& closing) {
        // The new dialog is the topmost of its layer, and the only one the rig has not seen.
        Tamsine::UI::DialogLayer* added = nullptr;
        // The announcement brings only the closing stream, not the dialog, so the dialog is found
        // by comparing the top of both layers with the ids seen before.
        for (Tamsine::LayerType layer : {Tamsine::LayerType::System, Tamsine::LayerType::Front}) {
            Tamsine::UI::DialogLayer* top =
                layers.Handler()->GetFirst<Tamsine::UI::DialogLayer>(layer, Tamsine::SubLayerType::Dialog);
            if (top && !known.contains(top->GetId())) added = top;
        }
        if (!added) return;
        known.insert(added->GetId());
        const std::size_t index = dialogs.size();
        dialogs.push_back(Seen{Engine::ObjectRef<Tamsine::UI::DialogLayer>(added), std::nullopt, false});
        // Captures the index, not a reference to the entry, because a growing vector would leave
        // such a reference dangling.
        subscriptions.Add(closing.Subscribe([this, index](bool started) {
            if (!started) return;
            dialogs[index].closing = true;
            // Read now, while the dialog is still there, since `ViewOf` does not read a closing
            // one again.
            if (Tamsine::UI::DialogLayer* dialog = dialogs[index].ref.Get()) dialogs[index].view = Read(*dialog);
            // "closed" is logged only for a close that began outside of `Press`.
            if (!pressing) Record("closed");
        }));
    }

    static DialogView Read(Tamsine::UI::DialogLayer& dialog) {
        DialogView view;
        view.layer = dialog.Key();
        if (auto* title = dialog.title.Get()) view.title = title->text();
        if (auto* body = dialog.message.Get()) view.body = body->text();
        for (Tamsine::UI::ExButton* button : ButtonsOf(dialog)) {
            auto* label = button->GetComponentInChildren<Engine::Text>(true);
            view.labels.push_back(label ? label->text() : std::string());
            // Works because MarkDialogColours gives the two kinds different colours: (0.9, 0.1,
            // 0.1) for positive and (0.1, 0.1, 0.9) for negative. A button without a label counts
            // as not positive.
            view.positive.push_back(label && label->color() == dialog.positiveColor.Color());
        }
        return view;
    }

    static constexpr const char* PositiveColourId = "error-dialog-positive";
    static constexpr const char* NegativeColourId = "error-dialog-negative";

    Provider provider;
    std::shared_ptr<const Engine::Detail::TemplateSource> dialogTemplate;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
    std::unique_ptr<RecordingSceneHandler> recordingScenes;
    Engine::CompositeDisposable subscriptions;
    std::vector<Seen> dialogs;
    // Ids stay here after their dialogs close, so an older dialog that is on top again is not
    // taken for a new one.
    std::set<std::int32_t> known;
    std::vector<std::string> reactions;
    std::vector<std::string> loads;
    std::size_t browserSeen = 0;
    bool pressing = false;
};

}  // namespace Tools
