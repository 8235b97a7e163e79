// shellprobe: the real application operator under the test clock, against an in-process local
// server, driven by a script on stdin.
//
//   shellprobe < SCRIPT
//
// The scenes are the app's: the home scene, and an empty scene under every other scene name. One
// command per line (blank lines and lines starting with # are skipped):
//   goto TYPE              load the scene and wait until its transition has ended
//   session                open a session on the server with a valid test token
//   focus lose|gain        the app loses or regains the focus
//   advance SECONDS        one frame of that many seconds
//   wakeup-answer N        the server's next wake-up answers result N
//   refresh-result N       the user model publishes token-refresh result N
//   provider-error N       the user model publishes identity-provider error N
//   favorite ID true|false a post was (un)favourited
//   favorite-limit         favouriting hit the limit
//   press N                button N of the top dialog; -1 closes it with the back key
//   wait                   runs frames until the server has answered everything and the app is quiet
// Events, one per line as they happen:
//   scene TYPE, dialog LAYER TITLE|BODY|BUTTON,BUTTON, toast TEXT SECONDS, focus KIND, badge-clear,
//   master-load, user-delete, rpc SERVICE.METHOD, url ADDRESS
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/config/ServerConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SceneType.h"
#include "app/home/HomeScene.h"
#include "app/login/LoginEvents.h"
#include "app/master/MasterHandler.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/user/UserModel.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PushMessaging.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/MessageBroker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/Server.h"
#include "framework/net/GrpcClient.h"
#include "tools/CallStartRecorder.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/StandInScenes.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* Usage =
    "usage: shellprobe < SCRIPT\n"
    "\n"
    "Runs the app's operator under the test clock against an in-process local server and prints what\n"
    "happens. Commands, one per line:\n"
    "  goto TYPE | session | focus lose|gain | advance SECONDS | wakeup-answer N | refresh-result N |\n"
    "  provider-error N | favorite ID true|false | favorite-limit | press N | wait\n"
    "Events: scene TYPE, dialog LAYER TITLE|BODY|BUTTON,BUTTON, toast TEXT SECONDS, focus KIND,\n"
    "badge-clear, master-load, user-delete, rpc SERVICE.METHOD, url ADDRESS.\n";

constexpr const char* ProbeToken = "shellprobe-test-token";
// The test token never expires on any clock the core may read (2100-01-01).
constexpr std::int64_t FarFutureMs = 4102444800000;
constexpr int GotoFrameLimit = 3000;
constexpr int WaitFrameLimit = 3000;
constexpr int QuietFrames = 45;

struct UsageError {
    std::string message;
};

// Prints events, each after the calls the server received since the last one, so that a call
// shows before what its answer causes.
class ProbePrinter {
public:
    void Attach(LocalServer::Server& server) { server_ = &server; }
    void Print(const std::string& line) {
        CatchUp();
        std::cout << line << '\n';
        ++printed;
    }
    void CatchUp() {
        const auto& journal = Engine::Platform::PushMessaging::Instance().Journal();
        for (; journalSeen < journal.size(); ++journalSeen)
            if (journal[journalSeen] == "CancelAllShown") Emit("badge-clear");
        const auto& opened = Engine::Platform::Browser::Instance().Opened();
        for (; urlsSeen < opened.size(); ++urlsSeen) Emit("url " + opened[urlsSeen]);
        if (!server_) return;
        const auto calls = server_->rpcScript().Calls();
        for (; callsSeen < calls.size(); ++callsSeen) {
            std::string method = calls[callsSeen].method;  // "/pb.AuthService/Wakeup"
            if (method.starts_with("/pb.")) method = method.substr(4);
            for (char& c : method)
                if (c == '/') c = '.';
            Emit("rpc " + method);
        }
    }
    // Starts the push journal where it is now.
    void SkipJournal() { journalSeen = Engine::Platform::PushMessaging::Instance().Journal().size(); }
    std::size_t printed = 0;

private:
    void Emit(const std::string& line) {
        std::cout << line << '\n';
        ++printed;
    }
    std::size_t journalSeen = 0;
    std::size_t urlsSeen = 0;
    LocalServer::Server* server_ = nullptr;
    std::size_t callsSeen = 0;
};

ProbePrinter& Printer() {
    static ProbePrinter printer;
    return printer;
}

class ProbeMaster final : public Tamsine::MasterHandler {
public:
    using MasterHandler::MasterHandler;
    Engine::Task<bool> LoadAsync(Engine::CancellationToken cancellation) override {
        Printer().Print("master-load");
        return MasterHandler::LoadAsync(cancellation);
    }
};

// Stands under every scene name no feature has built yet.
class ProbeScene final : public Tamsine::AbstractScene {
protected:
    void ApplicationFocus(Brivel::SceneManagement::AppFocusType type) override {
        Printer().Print("focus " + Engine::Enums::ToString(type));
    }
};

std::string TextOfSeconds(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

Tamsine::SceneType ParseSceneType(const std::string& text) {
    for (const auto& member : Engine::Enums::Members<Tamsine::SceneType>())
        if (member.value != Tamsine::SceneType::Unknown && member.name == text) return member.value;
    throw UsageError{"unknown scene type: " + text};
}

int ParseInteger(const std::string& text, long low, long high, const char* what) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= low && value <= high) return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

class Probe {
public:
    Probe() {
        LocalServer::ServerOptions options;
        options.testToken = ProbeToken;
        server = std::make_unique<LocalServer::Server>(options);
        server->rpcScript().SetCallLog([this](const std::string&, grpc::StatusCode) { ++answered; });
        server->Start();
        Printer().Attach(*server);

        Tamsine::Home::HomeScene::Register();
        Tools::RegisterStandInScenes<ProbeScene>(Tamsine::SceneType::Home);
        configuration = Tools::LoopbackConfiguration(*server);

        root = Engine::GameObject::Create("ApplicationManager");
        Engine::DontDestroyOnLoad(root.Get());
        Engine::Transform* canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform())->transform();
        Tamsine::ApplicationOperator::Options build;
        build.network.configureChannel = [this](Brivel::Net::GrpcChannelOptions& channel) {
            channel.interceptors.push_back(recorder.CreateFactory());
        };
        build.makeMaster = [](Tamsine::MasterHandler::ClientGetter getClient, Tamsine::LocalCacheLoader* localCache,
                              Tamsine::UserPrefs* localData, std::shared_ptr<const Tamsine::WebUrlConfiguration> webUrl) {
            return std::make_unique<ProbeMaster>(std::move(getClient), localCache, localData, std::move(webUrl));
        };
        app = std::make_unique<Tamsine::ApplicationOperator>(root.Get(), canvas, configuration, std::move(build));
        app->Initialize();
        dialogs.emplace(*app->Layer(), [](const std::string& line) { Printer().Print(line); });

        subscriptions.Add(app->SceneEntity().ChangedObservable().Skip(1).Subscribe([](Tamsine::SceneType type) {
            Printer().Print("scene " + Engine::Enums::ToString(type));
        }));
        subscriptions.Add(app->SceneEntity().OnLoadScene().Subscribe([this](Tamsine::SceneHandler::FrameworkScene* scene) {
            if (auto* home = dynamic_cast<Tamsine::Home::HomeScene*>(scene))
                subscriptions.Add(home->FocusObservable().Subscribe([](Brivel::SceneManagement::AppFocusType type) {
                    Printer().Print("focus " + Engine::Enums::ToString(type));
                }));
        }));
        subscriptions.Add(Engine::Rx::MessageBroker::Default()
                              .Receive<Tamsine::Login::Model::DeleteUserEvent>()
                              .Subscribe([](const Tamsine::Login::Model::DeleteUserEvent&) { Printer().Print("user-delete"); }));
        Printer().SkipJournal();
        Frame();
    }

    ~Probe() {
        subscriptions.Dispose();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        if (command == "goto" && words.size() == 2) {
            const Tamsine::SceneType type = ParseSceneType(words[1]);
            app->SceneEntity().LoadScene(type);
            for (int i = 0;; ++i) {
                if (app->SceneEntity().CurrentType() == type && !app->SceneEntity().TransitionRunning()) break;
                if (i >= GotoFrameLimit) throw Engine::InvalidOperationException("the scene " + words[1] + " was not reached");
                Frame();
            }
            // The probe signs nobody in, and a home load without the own profile keeps the splash,
            // which would take the back key: take it down as a signed-in home load does.
            if (type == Tamsine::SceneType::Home) {
                app->Layer()->RemoveAsync(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash}).Forget();
                for (int i = 0; i < 30; ++i) Frame();
            }
        } else if (command == "session" && words.size() == 1) {
            app->NetworkEntity().CreateSession(configuration.Server()->Default());
            pb::AccessToken token;
            token.set_token(ProbeToken);
            token.set_expire_at(FarFutureMs);
            app->UserModel()->Auth().UpdateAccessToken(token);
        } else if (command == "focus" && words.size() == 2 && (words[1] == "lose" || words[1] == "gain")) {
            app->ApplicationFocus(words[1] == "gain");
            Poll();
        } else if (command == "advance" && words.size() == 2) {
            auto seconds = Tools::ScriptNumber(words[1], 86400);
            if (!seconds || *seconds <= 0) throw UsageError{"advance takes seconds above 0, at most 86400: " + words[1]};
            clock.Advance(*seconds);
            Poll();
        } else if (command == "wakeup-answer" && words.size() == 2) {
            const int result = ParseInteger(words[1], 0, 1000, "wakeup-answer");
            server->auth().SetWakeupResult(static_cast<pb::WakeupResponse::ResultType>(result));
        } else if (command == "refresh-result" && words.size() == 2) {
            const int result = ParseInteger(words[1], 0, 1000, "refresh-result");
            app->UserModel()->Auth().PublishRefreshResult(static_cast<pb::RefreshAccessTokenResponse::ResultType>(result));
            Poll();
        } else if (command == "provider-error" && words.size() == 2) {
            app->UserModel()->Auth().PublishProviderError(ParseInteger(words[1], -1000000, 1000000, "provider-error"));
            Poll();
        } else if (command == "favorite" && words.size() == 3 && (words[2] == "true" || words[2] == "false")) {
            const int id = ParseInteger(words[1], 0, 2000000000, "favorite");
            app->UserModel()->FavoritePostEntity.NotifyFavorite(std::to_string(id), words[2] == "true");
            Poll();
        } else if (command == "favorite-limit" && words.size() == 1) {
            app->UserModel()->FavoritePostEntity.NotifyReachLimit();
            Poll();
        } else if (command == "press" && words.size() == 2) {
            const int index = ParseInteger(words[1], -1, 100, "press");
            auto open = Tamsine::DialogTrace::OpenDialogs(*app->Layer());
            if (open.empty()) throw Engine::InvalidOperationException("press: no dialog is open");
            if (index < 0)
                app->OnBack();
            else if (!Tamsine::DialogTrace::Press(*open.back().dialog, index))
                throw Engine::InvalidOperationException("press: the top dialog has no button " + words[1]);
            Poll();
        } else if (command == "wait" && words.size() == 1) {
            Wait();
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
    }

private:
    // One frame of 1/60 s with the server's answers that have arrived taken in first.
    void Frame() {
        clock.PumpUntil([] { return true; }, 0.002);
        clock.Advance();
        Poll();
    }

    void Wait() {
        std::size_t lastPrinted = Printer().printed;
        int quiet = 0;
        for (int i = 0; i < WaitFrameLimit; ++i) {
            clock.PumpUntil([] { return true; }, 0.01);
            clock.Advance();
            Poll();
            const bool serverIdle = recorder.LiveCalls() == 0 && answered.load() >= server->rpcScript().CallCount() &&
                                    !app->SceneEntity().TransitionRunning();
            quiet = (Printer().printed == lastPrinted && serverIdle) ? quiet + 1 : 0;
            lastPrinted = Printer().printed;
            if (quiet >= QuietFrames) return;
        }
    }

    void Poll() {
        Printer().CatchUp();
        dialogs->Poll();
        PollToasts();
    }

    void PollToasts() {
        Engine::RectTransform* front = app->Layer()->GetContentTransform(Tamsine::LayerType::Front);
        if (!front) return;
        for (auto* toast : front->GetComponentsInChildren<Tamsine::UI::TopToastLayer>(false)) {
            if (toast->Closed() || !toastsSeen.insert(toast->GetInstanceID()).second) continue;
            const std::string text = toast->messageText ? toast->messageText->text() : std::string();
            Printer().Print("toast " + text + " " + TextOfSeconds(toast->CloseSeconds()));
        }
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::unique_ptr<LocalServer::Server> server;
    std::atomic<std::size_t> answered{0};
    // The calls the app's channel holds, so that a wait also covers calls not yet received.
    Tools::CallStartRecorder recorder;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::optional<Tamsine::DialogTracer> dialogs;
    Engine::CompositeDisposable subscriptions;
    std::set<std::int32_t> toastsSeen;
};

}  // namespace

int main(int argc, char** argv) {
    return Tools::RunScriptProbe<Probe, UsageError>("shellprobe", Usage, argc, argv);
}
