#include "tools/socialprobe/SocialScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/UserModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/OpenScreens.h"
#include "tools/ProbeCalls.h"
#include "tools/RpcCallLines.h"
#include "tools/socialprobe/OwnLayer.h"
#include "tools/uikit-probe/ScriptWords.h"

namespace SocialProbe {

using UikitProbe::Arity;
using UikitProbe::Malformed;

namespace {

// How long a frame waits, in the machine's time, for what is in flight.
constexpr double SettleLimitSeconds = 5;
// After something moved, how long a frame waits for more to come back over loopback.
constexpr double QuietSeconds = 0.03;
// Each failed call is an entry of the call script: a bound that keeps a script line small.
constexpr int MaxFailedCalls = 10000;
// The most frames the start-up's splash takes to come.
constexpr int SplashFrameLimit = 120;

// A developer warning without the coloured tag the app's log puts in front.
std::string WarningText(const std::string& message) {
    constexpr std::string_view tagEnd = "</color>: ";
    if (!message.starts_with("<color=")) return message;
    const auto end = message.find(tagEnd);
    return end == std::string::npos ? message : message.substr(end + tagEnd.size());
}

const char* MenuName(Tamsine::UI::OverlayMenuType type) {
    switch (type) {
        case Tamsine::UI::OverlayMenuType::UnFollow:
            return "UnFollow";
        case Tamsine::UI::OverlayMenuType::JoiningFanClub:
            return "JoiningFanClub";
        case Tamsine::UI::OverlayMenuType::Pending:
            return "Pending";
    }
    return "?";
}

}  // namespace

SocialScene::SocialScene(UikitProbe::Harness& harness, const Arguments& arguments) : harness(harness) {
    server = std::make_unique<LocalServer::Server>(LocalServer::ServerOptions{});
    server->Start();
    const auto uids = LocalServer::ApplySeedFile(*server, arguments.seed);
    if (uids.empty()) throw UikitProbe::UsageError{"the seed has no account to sign in as"};
    selfUid = uids.front();

    configuration = Tools::LoopbackConfiguration(*server);
    app = Tools::StartApplication(root, configuration, unaryCalls);
    auto& user = *app->UserModel();
    // The sign-in's replies are pumped without a frame.
    Tools::SignInUserModel(user, selfUid, [this](auto done) {
        if (!this->harness.Clock().PumpUntil(done, SettleLimitSeconds))
            throw Engine::InvalidOperationException("the sign-in did not end");
    });
    selfMid = user.AccountEntity.Mid();
    if (selfMid.empty()) throw UikitProbe::UsageError{"the seed's first account has no mid"};

    // No scene takes the start-up splash down here: it goes before the script's first frame (the
    // frames it takes to come are not the script's), so nothing the script shows is under it.
    Tamsine::LayerHandler& layers = *app->Layer();
    for (int i = 0; i < SplashFrameLimit && !layers.Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i) {
        Settle();
        this->harness.Clock().Advance(UikitProbe::Harness::FrameSeconds);
    }
    layers.ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});

    Tamsine::UI::UserListView::RegisterTemplates();
    auto* network = &app->NetworkEntity();
    // As the home model and the home scene build them.
    followModel = std::make_unique<Tamsine::FollowList::Model>(
        [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); },
        user.AccountEntity, user.FollowEntity, user.UserFanEntity);
    followPresenter = std::make_unique<Tamsine::FollowList::Presenter>(Engine::Guid::NewGuid(), *app->Layer(), *followModel);
    followPresenter->SelectObs()
        .Subscribe([this](const std::string& mid) { this->harness.Event("select " + mid); })
        .AddTo(subscriptions);
    followPresenter->OpenFanListObs()
        .Subscribe([this](Engine::Rx::Unit) { this->harness.Event("openfanlist"); })
        .AddTo(subscriptions);
    // Developer warnings of the app's own code are the script's to see.
    Engine::Debug::SetLogHandler([this](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning && printing)
            this->harness.Event("warn " + UikitProbe::Text(WarningText(message)));
        else
            ReportFailure(type, message, nullptr);
    });

    Settle();
    printedCalls = server->rpcScript().CallCount();
    printing = true;
    harness.SetFrameHook([this] { AfterFrame(); });
}

void SocialScene::ReportFailure(Engine::LogType type, const std::string& message, const Engine::Object*) {
    if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
        std::fprintf(stderr, "socialprobe: %s\n", message.c_str());
}

SocialScene::~SocialScene() {
    harness.SetFrameHook({});
    printing = false;
    // Teardown's reports must not reach a scene that is going.
    Engine::Debug::SetLogHandler(&SocialScene::ReportFailure);
    subscriptions.Dispose();
    ownLayer.reset();
    if (followPresenter) followPresenter->Dispose();
    followPresenter.reset();
    if (followModel) followModel->Dispose();
    followModel.reset();
    server->rpcScript().StopHolding();
    if (app) app->Dispose();
    app.reset();
    server->Shutdown();
}

std::optional<int> SocialScene::Command(const std::vector<std::string>& words) {
    stirred = true;
    if (auto frames = ServerCommand(words)) return frames;
    if (auto frames = LayerCommand(words)) return frames;
    return FollowCommand(words);
}

void SocialScene::OnBack() { app->Layer()->OnBack(); }

// --- server

std::optional<int> SocialScene::ServerCommand(const std::vector<std::string>& words) {
    if (words[0] != "server") return std::nullopt;
    if (words.size() < 3) Malformed("server takes fail METHOD N, hold METHOD or release METHOD");
    const std::string& what = words[1];
    const auto path = Tools::MethodPathOf(words[2]);
    if (!path) Malformed("server " + what + " takes the name of one RPC (GetFollowList, Follow, ...): " + words[2]);
    auto& script = server->rpcScript();
    if (what == "fail") {
        Arity(words, 3, 3);
        const int count = UikitProbe::ParseInt(words[3], "failed calls", 1, MaxFailedCalls);
        for (int i = 0; i < count; ++i)
            script.Enqueue(*path, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "socialprobe"});
    } else if (what == "hold") {
        Arity(words, 2, 2);
        LocalServer::RpcOutcome outcome;
        outcome.hold = true;
        script.Enqueue(*path, outcome);
    } else if (what == "release") {
        Arity(words, 2, 2);
        if (!script.Release(*path)) Malformed("server release: no call of " + words[2] + " is held or to be held");
    } else {
        Malformed("server takes fail METHOD N, hold METHOD or release METHOD: " + what);
    }
    return 1;
}

// --- frames

void SocialScene::AfterFrame() {
    Settle();
    PollScreens();
}

bool SocialScene::CallsInFlight() const {
    // A held call waits for the script; the frames go on meanwhile.
    return unaryCalls.Live() > static_cast<int>(server->rpcScript().HeldCount());
}

void SocialScene::Settle() {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration<double>(SettleLimitSeconds);
    // A command may have reached the server already: its answer may be on the way.
    bool moved = std::exchange(stirred, false);
    for (;;) {
        Engine::MainThread::Drain();
        PrintUnaryCalls();
        const double left = duration<double>(deadline - steady_clock::now()).count();
        if (left <= 0) break;
        if (CallsInFlight()) {
            moved = true;
            Engine::MainThread::WaitForWork(std::min(left, 0.05));
            continue;
        }
        if (!moved) break;
        moved = false;
        if (!Engine::MainThread::WaitForWork(std::min(left, QuietSeconds)) && !CallsInFlight()) break;
    }
    PrintUnaryCalls();
}

void SocialScene::PrintUnaryCalls() {
    if (!printing || server->rpcScript().CallCount() <= printedCalls) return;
    const auto calls = server->rpcScript().Calls();
    for (; printedCalls < calls.size(); ++printedCalls) {
        const auto& call = calls[printedCalls];
        // A call is recorded before its request has arrived: it prints once the request is there.
        if (!call.request && unaryCalls.Live() > 0) return;
        harness.Event(Tools::UnaryCallLine(call));
    }
}

void SocialScene::PollScreens() {
    std::set<std::int32_t> seen;
    Tamsine::LayerHandler& layers = *app->Layer();
    for (auto* toast : Tools::OpenScreens<Tamsine::UI::TopToastLayer>(layers)) {
        const std::string message = toast->messageText ? toast->messageText->text() : std::string();
        // A toast prints once its message is set.
        if (message.empty()) continue;
        seen.insert(toast->GetInstanceID());
        if (!shownScreens.contains(toast->GetInstanceID()))
            harness.Event("toast top " + UikitProbe::Text(message) + " " + UikitProbe::Number(toast->CloseSeconds()));
    }
    for (auto* menu : Tools::OpenScreens<Tamsine::UI::OverlayMenu>(layers)) {
        for (const auto& view : menu->views) {
            if (!view.view || !view.view->activeSelf()) continue;
            seen.insert(menu->GetInstanceID());
            if (!shownScreens.contains(menu->GetInstanceID())) harness.Event(std::string("menu ") + MenuName(view.type));
            break;
        }
    }
    shownScreens = std::move(seen);
}

template <class T>
T SocialScene::Await(const std::string& what, Engine::Task<T> task) {
    AwaitFrames(what, [&] { return task.IsCompleted(); });
    return task.Result();
}

void SocialScene::AwaitQuiet(const std::string& what) {
    harness.RunFrames(1);
    AwaitFrames(what, [this] {
        if (CallsInFlight()) return false;
        return server->rpcScript().HeldCount() > 0 || !FollowListsLoading();
    });
}

template Tamsine::UI::UserListView* SocialScene::Await<Tamsine::UI::UserListView*>(
    const std::string&, Engine::Task<Tamsine::UI::UserListView*>);

}  // namespace SocialProbe
