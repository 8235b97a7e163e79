// userprobe: the app's real user model under the test clock, against an in-process seeded local
// server, driven by a script on stdin.
//
//   userprobe --seed FILE [--master DIR] < SCRIPT
//
// The preference store and local database are those of PLUMETTA_DATA; a sign-in without a stored
// guest signs in the first seeded account. The clock starts at
// 2026-01-01T00:00:00Z and the server keeps time on it. One command per line (blank lines and
// lines starting with # are skipped); after each one frames run until no call is in flight and
// no posted work waits:
//   signin                 -> signin RESULT CODE
//   master                 -> master true|false
//   state                  -> state mid=M lang=L userid=U pins=N trial=B avatars=ID,...
//   wallet                 -> wallet PAID FREE TOTAL
//   tickets                -> tickets TOTAL, then type NAME COUNT SOONEST per entry
//   ticket-ids TYPE N      -> ids ID,...
//   news                   -> news ID|none
//   inventory              -> inventory ok|error CODE
//   upsert ID N            -> upsert ID COUNT NEW
//   possess ID             -> the number
//   exist-wish             -> true|false
//   fcm TOKEN | clear | userdelete | advance SECONDS
// Events as the main loop sees them: rpc SERVICE.METHOD, toast TEXT SECONDS,
// dialog LAYER TITLE|BODY|BUTTON,..., reminder TYPE TITLE|MESSAGE SECONDS, event DeleteUserEvent,
// event ChangeUserEvent KEY.
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <atomic>
#include <chrono>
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
#include "app/master/MasterHandler.h"
#include "app/scenes/login/LoginModel.h"
#include "app/ui/TopToastLayer.h"
#include "app/user/UserModel.h"
#include "app/notification/LocalPushService.h"
#include "app/notification/PushService.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/PushMessaging.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/MessageBroker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/net/GrpcClient.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/CallStartRecorder.h"
#include "tools/ToolSupport.h"

namespace {

constexpr const char* Usage =
    "usage: userprobe --seed FILE [--master DIR] < SCRIPT\n"
    "\n"
    "Runs the app's user model under the test clock against an in-process local server seeded from\n"
    "FILE (master tables from DIR) and prints what happens. Commands, one per line:\n"
    "  signin | master | state | wallet | tickets | ticket-ids TYPE N | news | inventory | upsert ID N |\n"
    "  possess ID | exist-wish | fcm TOKEN | clear | userdelete | advance SECONDS\n"
    "Events: rpc SERVICE.METHOD, toast TEXT SECONDS, dialog LAYER TITLE|BODY|BUTTON,...,\n"
    "reminder TYPE TITLE|MESSAGE SECONDS, event DeleteUserEvent, event ChangeUserEvent KEY.\n";

constexpr int SettleFrameLimit = 3000;
constexpr double FrameSeconds = 1.0 / 60;
constexpr double DrainWaitSeconds = 5;

struct UsageError {
    std::string message;
};

std::string OneLine(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

std::string TextOfNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

int ParseCount(const std::string& text, int low, int high, const char* what) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= low && value <= high) return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

pb::ShopTicketType::Enum ParseTicketType(const std::string& text) {
    pb::ShopTicketType::Enum type{};
    if (!pb::ShopTicketType::Enum_Parse(text, &type) || type == pb::ShopTicketType::NONE)
        throw UsageError{"unknown ticket type: " + text};
    return type;
}

struct Arguments {
    std::string seedFile;
    std::string masterFolder;
};

class Probe {
public:
    explicit Probe(const Arguments& arguments) {
        LocalServer::ServerOptions options;
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        server->rpcScript().SetCallLog([this](const std::string&, grpc::StatusCode) { ++answered; });
        if (!arguments.masterFolder.empty()) server->master().LoadFolder(arguments.masterFolder);
        server->Start();
        seededUids = LocalServer::ApplySeedFile(*server, arguments.seedFile);

        configuration = Tamsine::ApplicationConfiguration::Load();
        if (!configuration.Server() || configuration.Server()->List().empty())
            throw Engine::InvalidOperationException("the configuration has no server record");
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            configuration.Server()->WithDefaultAddresses("http://" + server->grpcTarget(), server->httpBaseUrl())));

        root = Engine::GameObject::Create("ApplicationManager");
        Engine::DontDestroyOnLoad(root.Get());
        Engine::Transform* canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform())->transform();
        Tamsine::ApplicationOperator::Options build;
        build.network.configureChannel = [this](Brivel::Net::GrpcChannelOptions& channel) {
            channel.interceptors.push_back(recorder.CreateFactory());
        };
        app = std::make_unique<Tamsine::ApplicationOperator>(root.Get(), canvas, configuration, std::move(build));
        app->Initialize();
        app->NetworkEntity().CreateSession(configuration.Server()->Default());
        dialogs.emplace(*app->Layer(), [this](const std::string& line) { Print(line); });
        auto& broker = Engine::Rx::MessageBroker::Default();
        subscriptions.Add(broker.Receive<Tamsine::Login::Model::DeleteUserEvent>().Subscribe(
            [this](const Tamsine::Login::Model::DeleteUserEvent&) { Print("event DeleteUserEvent"); }));
        subscriptions.Add(broker.Receive<Tamsine::Login::Model::ChangeUserEvent>().Subscribe(
            [this](const Tamsine::Login::Model::ChangeUserEvent& e) { Print("event ChangeUserEvent " + e.UserKey); }));
        remindersSeen = Engine::Platform::PushMessaging::Instance().Scheduled().size();
        Settle();
    }

    ~Probe() {
        subscriptions.Dispose();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        auto& user = *app->UserModel();
        if (command == "signin" && words.size() == 1) {
            // Without a stored guest the first seeded account signs in.
            if (user.Auth().Uid().empty() && !seededUids.empty()) user.Auth().UpdateUid(seededUids.front());
            Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
                user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
            Until([&] { return signing.IsCompleted(); });
            const auto [result, code] = signing.Result();
            Print("signin " + pb::SignInResponse::ResultType_Name(result) + " " + std::to_string(code));
        } else if (command == "master" && words.size() == 1) {
            Engine::Task<bool> loading = app->Master()->LoadAsync();
            Until([&] { return loading.IsCompleted(); });
            Print(std::string("master ") + (loading.Result() ? "true" : "false"));
        } else if (command == "state" && words.size() == 1) {
            std::string avatars;
            for (const auto& avatar : user.ProfileEntity.OwnAvatars())
                avatars += (avatars.empty() ? "" : ",") + std::to_string(avatar->AvatarId());
            Print("state mid=" + user.AccountEntity.Mid() + " lang=" + user.AccountEntity.LangProperty().Value() +
                  " userid=" + user.AccountEntity.UserId() +
                  " pins=" + std::to_string(user.AccountEntity.PostPinCountProperty().Value()) +
                  " trial=" + (user.AccountEntity.InitialTrialProperty().Value() ? "true" : "false") +
                  " avatars=" + avatars);
        } else if (command == "wallet" && words.size() == 1) {
            Print("wallet " + user.WalletEntity.PaidPrimaryCoin().Value().ToString() + " " +
                  user.WalletEntity.FreePrimaryCoin().Value().ToString() + " " + user.WalletEntity.GetTotalCoin().ToString());
        } else if (command == "tickets" && words.size() == 1) {
            Print("tickets " + std::to_string(user.TicketEntity.GetTotalTicketCount()));
            for (const auto& [type, count, soonest] : user.TicketEntity.GetTicketCountMap())
                Print("type " + pb::ShopTicketType::Enum_Name(type) + " " + std::to_string(count) + " " +
                      std::to_string(soonest));
        } else if (command == "ticket-ids" && words.size() == 3) {
            const auto type = ParseTicketType(words[1]);
            const int count = ParseCount(words[2], 0, 1000000, "ticket-ids");
            std::string ids;
            for (const auto& id : user.TicketEntity.GetValidTicketIds(type, count)) ids += (ids.empty() ? "" : ",") + id;
            Print("ids " + ids);
        } else if (command == "news" && words.size() == 1) {
            pb::NewsInfo news;
            Print("news " + (user.NewsEntity.TryDequeueForcePopNews(news) ? news.id() : std::string("none")));
        } else if (command == "inventory" && words.size() == 1) {
            Engine::Task<void> loading = user.InventoryEntity.LoadAsync();
            Until([&] { return loading.IsCompleted(); });
            try {
                loading.Result();
                Print("inventory ok");
            } catch (const std::exception& error) {
                Print("inventory error " + OneLine(error.what()));
            }
        } else if (command == "upsert" && words.size() == 3) {
            const int count = ParseCount(words[2], -1000000, 1000000, "upsert");
            const auto record = user.InventoryEntity.Upsert(words[1], count);
            Print("upsert " + words[1] + " " + std::to_string(record ? record->Count.Value() : -1) + " " +
                  (record && record->IsNew ? "true" : "false"));
        } else if (command == "possess" && words.size() == 2) {
            Print(std::to_string(user.InventoryEntity.PossessCount(words[1])));
        } else if (command == "exist-wish" && words.size() == 1) {
            Print(user.WishEntity.ExistWish().Value() ? "true" : "false");
        } else if (command == "fcm" && words.size() == 2) {
            user.UpdateFcmToken(words[1]);
        } else if (command == "clear" && words.size() == 1) {
            user.Clear();
        } else if (command == "userdelete" && words.size() == 1) {
            user.UserDelete();
        } else if (command == "advance" && words.size() == 2) {
            auto seconds = Tools::ScriptNumber(words[1], 86400 * 366);
            if (!seconds || *seconds < 0) throw UsageError{"advance takes seconds from 0: " + words[1]};
            clock.Advance(*seconds);
            SyncServerClock();
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        Settle();
    }

private:
    void Print(const std::string& line) {
        CatchUp();
        std::cout << line << '\n';
    }
    // The calls the server received and the reminders scheduled since the last line.
    void CatchUp() {
        const auto calls = server->rpcScript().Calls();
        for (; callsSeen < calls.size(); ++callsSeen) {
            std::string method = calls[callsSeen].method;  // "/pb.AuthService/SignIn"
            if (method.starts_with("/pb.")) method = method.substr(4);
            for (char& c : method)
                if (c == '/') c = '.';
            std::cout << "rpc " << method << '\n';
        }
        const auto& scheduled = Engine::Platform::PushMessaging::Instance().Scheduled();
        if (scheduled.size() < remindersSeen) remindersSeen = 0;
        for (; remindersSeen < scheduled.size(); ++remindersSeen) {
            const auto& n = scheduled[remindersSeen];
            const auto ahead = static_cast<long long>((n.fireTime - Engine::DateTime::Now()).TotalSeconds());
            std::cout << "reminder " << Engine::Enums::ToString(app->Push()->Local().TypeOfSchedule(n.id)) << ' ' << OneLine(n.title) << '|' << OneLine(n.body) << ' ' << ahead << '\n';
        }
    }

    void SyncServerClock() {
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // A unary call is in flight: the open activity stream never ends and does not count.
    bool Busy() {
        return recorder.LiveCalls() > static_cast<int>(server->notifyStreams().OpenCount());
    }

    // One frame of 1/60 s, after waiting (at most 5 s) until no call is in flight and the
    // answers that arrived are taken in.
    void Frame() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(DrainWaitSeconds);
        while (Busy() && std::chrono::steady_clock::now() < giveUp) clock.PumpUntil([] { return true; }, 0.002);
        clock.PumpUntil([] { return true; }, 0.002);
        clock.Advance(FrameSeconds);
        SyncServerClock();
        Poll();
    }

    template <class Done>
    void Until(Done done) {
        for (int i = 0; !done(); ++i) {
            if (i >= SettleFrameLimit) throw Engine::InvalidOperationException("no result in time");
            Frame();
        }
    }

    void Settle() {
        Frame();
        for (int i = 0; i < SettleFrameLimit && Busy(); ++i) Frame();
        Poll();
    }

    void Poll() {
        CatchUp();
        dialogs->Poll();
        Engine::RectTransform* front = app->Layer()->GetContentTransform(Tamsine::LayerType::Front);
        if (!front) return;
        for (auto* toast : front->GetComponentsInChildren<Tamsine::UI::TopToastLayer>(false)) {
            if (toast->Closed() || !toastsSeen.insert(toast->GetInstanceID()).second) continue;
            const std::string text = toast->messageText ? toast->messageText->text() : std::string();
            Print("toast " + OneLine(text) + " " + TextOfNumber(toast->CloseSeconds()));
        }
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    std::atomic<std::size_t> answered{0};
    Tools::CallStartRecorder recorder;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::optional<Tamsine::DialogTracer> dialogs;
    Engine::CompositeDisposable subscriptions;
    std::set<std::int32_t> toastsSeen;
    std::size_t callsSeen = 0;
    std::size_t remindersSeen = 0;
    std::vector<std::string> seededUids;
};

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if ((name == "--seed" || name == "--master") && i + 1 < argc && argv[i + 1][0] != '\0') {
            (name == "--seed" ? arguments.seedFile : arguments.masterFolder) = argv[++i];
            continue;
        }
        std::cerr << "userprobe: unknown or incomplete argument '" << name << "' (see --help)\n";
        return 2;
    }
    if (arguments.seedFile.empty()) {
        std::cerr << "userprobe: --seed FILE is required (see --help)\n";
        return 2;
    }
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
            std::cerr << "userprobe: " << message << '\n';
    });
    int lineNumber = 0;
    try {
        Probe probe(arguments);
        std::string line;
        while (std::getline(std::cin, line)) {
            ++lineNumber;
            const std::vector<std::string> words = Tools::Words(line);
            if (words.empty() || words[0].starts_with('#')) continue;
            probe.Run(words);
        }
    } catch (const UsageError& error) {
        std::cout.flush();
        std::cerr << "userprobe: line " << lineNumber << ": " << error.message << '\n';
        return 2;
    } catch (const Engine::Exception& error) {
        std::cout.flush();
        std::cerr << "userprobe: line " << lineNumber << ": " << error.Message() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "userprobe: line " << lineNumber << ": " << error.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return 0;
}
