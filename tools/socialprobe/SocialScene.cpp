#include "tools/socialprobe/SocialScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include "app/application/ApplicationOperator.h"
#include "app/master/MasterHandler.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserModel.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "app/usersearch/Model.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/NativeTextService.h"
#include "localserver/HashTagStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialServiceHandlers.h"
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

// How the profile's link opener begins its warning of an address it refuses.
constexpr std::string_view LinkRefusedWarning = "profile link refused";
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

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw Engine::IOException("cannot write " + path.string());
}

}  // namespace

SocialScene::SocialScene(UikitProbe::Harness& harness, const Arguments& arguments)
    : harness(harness), storeFolder(arguments.store) {
    // The server's clock runs with the frames from the test clock's start, so the times it stamps
    // and the app's server-synchronised now agree with a seed's times.
    LocalServer::ServerOptions options;
    options.clock = serverClock;
    server = std::make_unique<LocalServer::Server>(options);
    if (!arguments.master.empty()) {
        try {
            server->master().LoadFolder(arguments.master);
        } catch (const std::runtime_error& error) {
            throw UikitProbe::UsageError{std::string("--master: ") + error.what()};
        }
    }
    server->http().SetRequestLog([this](const std::string& method, const std::string& path, int status) {
        if (method != "PUT" || status != 200) return;
        {
            std::lock_guard lock(putMutex);
            takenPuts.push_back(path);
        }
        Engine::MainThread::Post([] {});
    });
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
    // The tag campaigns the hashtag service reads come from the server's master tables.
    if (!arguments.master.empty()) {
        Engine::Task<bool> loading = app->Master()->LoadAsync();
        if (!this->harness.Clock().PumpUntil([&loading] { return loading.IsCompleted(); }, SettleLimitSeconds) ||
            !loading.Result())
            throw Engine::InvalidOperationException("the master tables did not load");
    }

    // No scene takes the start-up splash down here: it goes before the script's first frame (the
    // frames it takes to come are not the script's), so nothing the script shows is under it.
    Tamsine::LayerHandler& layers = *app->Layer();
    for (int i = 0; i < SplashFrameLimit && !layers.Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i) {
        Settle();
        this->harness.Clock().Advance(UikitProbe::Harness::FrameSeconds);
    }
    layers.ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});

    // The dialogs' texts are native texts: without the service they are neither measured nor drawn.
    Brivel::UI::NativeTextService::Init({UikitProbe::Harness::ReferenceWidth, UikitProbe::Harness::ReferenceHeight});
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
    // As the home model builds it: the own profile writable, pictures through the app's uploader.
    auto* own = user.ProfileEntity.MyselfClientUser();
    if (!own) throw UikitProbe::UsageError{"the seed's first account has no profile of its own"};
    profileModel = std::make_unique<Tamsine::Profile::ProfilePostModel>(
        [network] { return network->GetClientEntity(); }, &own->BasicModel(), &user.FollowEntity,
        &user.UserFanEntity, &user.FavoritePostEntity, app->AwsFileUploader(), &user.AccountEntity,
        postEvents, app->LocalDbAccessor(),
        &app->LocalDbAccessor()->TrackEventCountAccessor(), app->Master(),
        [this](const std::string& text) { this->harness.Event("message " + UikitProbe::Text(text)); });
    // The profile presenter as the home scene builds it, with the signed-in user's avatars.
    Tamsine::UI::Profile::ProfileView::RegisterTemplates();
    // The post viewer and the grids the profile switches with, as the home scene registers them.
    Tamsine::UI::PostView::RegisterTemplate();
    Tamsine::UI::PostThumbListView::RegisterTemplate();
    Tamsine::UI::PostMixListView::RegisterTemplate();
    thumbs = std::make_unique<Tamsine::ThumbTextureFactory>("socialprobe", false, 3);
    avatarService = std::make_unique<Tamsine::AvatarInfoService>("socialprobe", own->BasicModel().avatar);
    avatarEdit = std::make_unique<Tamsine::MyAvatarProfileEditModel>(
        [network]() { return std::shared_ptr<Brivel::Net::IGrpcClient>(network->GetClientEntity()); },
        own->BasicModel().avatar);
    profilePresenter = std::make_unique<ProfilePresenter>(Engine::Guid::NewGuid(), layers, app->Master(), *profileModel,
                                                          *thumbs, nullptr, app->Audio(), user.FollowEntity, nullptr,
                                                          nullptr, *avatarService, *avatarEdit);
    WatchProfileStreams();
    BuildBlocking();
    BuildFans();
    BuildSearch();
    Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent event, std::string_view) {
        if (printing) this->harness.Event("track " + Engine::Enums::ToString(event));
    });
    // Developer warnings of the app's own code are the script's to see.
    Engine::Debug::SetLogHandler([this](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning && printing) {
            const std::string warning = WarningText(message);
            this->harness.Event("warn " + UikitProbe::Text(warning));
            // The refusal leaves the address out; the link pressed last is the one refused.
            if (warning.starts_with(LinkRefusedWarning)) this->harness.Event("browser refused " + UikitProbe::Text(pressedLink));
        } else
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
    Tamsine::UserEventTracker::SetEventObserver({});
    subscriptions.Dispose();
    DisposeSearch();
    DisposeFans();
    DisposeBlocking();
    ownLayer.reset();
    if (profilePresenter) profilePresenter->Dispose();
    profilePresenter.reset();
    if (profileModel) profileModel->Dispose();
    profileModel.reset();
    avatarEdit.reset();
    avatarService.reset();
    thumbs.reset();
    if (followPresenter) followPresenter->Dispose();
    followPresenter.reset();
    if (followModel) followModel->Dispose();
    followModel.reset();
    server->rpcScript().StopHolding();
    Brivel::UI::NativeTextService::Dispose();
    if (app) app->Dispose();
    app.reset();
    server->Shutdown();
}

std::optional<int> SocialScene::Command(const std::vector<std::string>& words) {
    stirred = true;
    if (auto frames = ServerCommand(words)) return frames;
    if (auto frames = LayerCommand(words)) return frames;
    if (auto frames = EditCommand(words)) return frames;
    if (auto frames = ProfileCommand(words)) return frames;
    if (auto frames = EditScreenCommand(words)) return frames;
    if (auto frames = BlockCommand(words)) return frames;
    if (auto frames = FanCommand(words)) return frames;
    if (auto frames = SearchCommand(words)) return frames;
    return FollowCommand(words);
}

void SocialScene::OnBack() { app->Layer()->OnBack(); }

// --- server

std::optional<int> SocialScene::ServerCommand(const std::vector<std::string>& words) {
    if (words[0] != "server") return std::nullopt;
    if (words.size() < 3) Malformed("server takes fail METHOD N, hold METHOD, release METHOD or answer METHOD JSON");
    const std::string& what = words[1];
    if (what == "answer") {
        Arity(words, 3, 3);
        ForceAnswer(words[2], words[3]);
        return 1;
    }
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
        Malformed("server takes fail METHOD N, hold METHOD, release METHOD or answer METHOD JSON: " + what);
    }
    return 1;
}

void SocialScene::ForceAnswer(const std::string& method, const std::string& json) {
    const auto path = Tools::MethodPathOf(method);
    if (!path) Malformed("server answer takes the name of one RPC (GetProfile, UpdateName, ...): " + method);
    // Only these handlers look for a forced reply: any other would keep it queued for ever.
    const bool answerable = (path->starts_with("/pb.ProfileService/") && *path != "/pb.ProfileService/GetLoginStatus") ||
                            *path == LocalServer::PostServiceHandler::GetPostListMethod;
    if (!answerable) Malformed("server answer: " + method + " answers only as the server does");
    std::string fullName = path->substr(1);  // "pb.ProfileService.GetProfile"
    std::replace(fullName.begin(), fullName.end(), '/', '.');
    const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMethodByName(fullName);
    if (!descriptor) Malformed("server answer: no method " + method);
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor->output_type());
    std::shared_ptr<google::protobuf::Message> reply(prototype->New());
    const std::string text = json.starts_with('"') ? UikitProbe::ParseText(json, "reply") : json;
    const auto parsed = google::protobuf::util::JsonStringToMessage(text, reply.get());
    if (!parsed.ok()) {
        // The parser's message runs over lines; its first says what is wrong.
        const std::string why(parsed.message());
        Malformed("server answer: not a " + descriptor->output_type()->name() + " in JSON: " + why.substr(0, why.find('\n')));
    }
    server->rpcScript().ForceNextReply(*path, std::move(reply));
}

// --- frames

void SocialScene::AfterFrame() {
    serverClock->SetUnixMilliseconds(LocalServer::ManualServerClock::DefaultUnixMilliseconds +
                                     std::llround(harness.FramesRun() * 1000.0 * UikitProbe::Harness::FrameSeconds));
    Brivel::UI::NativeTextService::Update(Engine::Time::frameCount());
    Settle();
    StoreUploads();
    PollScreens();
}

void SocialScene::StoreUploads() {
    std::vector<std::string> paths;
    {
        std::lock_guard lock(putMutex);
        paths.swap(takenPuts);
    }
    if (storeFolder.empty()) return;
    for (const auto& path : paths) {
        // A later PUT to the same path may have replaced it; what is kept is what was taken.
        const auto stored = server->http().Upload(path);
        if (!stored) continue;
        const std::string number = std::to_string(++putsStored);
        WriteFile(storeFolder / (number + ".bin"), stored->body);
        WriteFile(storeFolder / (number + ".type"), stored->contentType);
    }
}

bool SocialScene::CallsInFlight() const {
    // A held call waits for the script, a delayed hashtag answer for the server's clock; the frames
    // go on meanwhile.
    return unaryCalls.Live() > static_cast<int>(server->rpcScript().HeldCount() + server->hashTags().Waiting());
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
    PollBlockScreens(seen);
    PollProfileScreens(seen);
    PollEditScreens(seen);
    shownScreens = std::move(seen);
}

void SocialScene::AwaitQuiet(const std::string& what) {
    harness.RunFrames(1);
    AwaitFrames(what, [this] {
        if (CallsInFlight()) return false;
        return server->rpcScript().HeldCount() > 0 || !FollowListsLoading();
    });
}


}  // namespace SocialProbe
