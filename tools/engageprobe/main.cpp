// engageprobe: the app's engagement features (notifications, challenges, presents, settings) with
// their real models, presenters and views on the layer facade, against an in-process local server
// seeded from a file, under the test clock, driven by a script on stdin.
//
//   engageprobe --seed FILE [--master DIR] [--weburls FILE] [--tz ±HH:MM] [--start TIME] [--screen W H]
//               [--signed-out]
//
// See Usage for the lines. Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or
// a malformed line.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneHandler.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformStandIns.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "framework/net/RequestArgs.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/auth.pb.h"
#include "tools/JsonText.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/LoopbackFrames.h"
#include "tools/RpcCallLines.h"
#include "tools/SeededProbe.h"
#include "tools/StandInScenes.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/UnaryCallCounter.h"
#include "tools/engageprobe/AccountCommands.h"
#include "tools/engageprobe/ActivityCommands.h"
#include "tools/engageprobe/ChallengeCommands.h"
#include "tools/engageprobe/NewsCommands.h"
#include "tools/engageprobe/NoticeCommands.h"
#include "tools/engageprobe/ProbeContext.h"
#include "tools/engageprobe/PushCommands.h"
#include "tools/engageprobe/ScheduleCommands.h"

namespace {

using EngageProbe::BadLine;

// The general half of the help text. It stops right after the `server fail` line, so the command
// blocks Usage() appends next read as a continuation of the same command list.
constexpr const char* UsageHead =
    "usage: engageprobe --seed FILE [--master DIR] [--weburls FILE] [--tz ±HH:MM] [--start TIME]\n"
    "                   [--screen W H] [--signed-out] < SCRIPT\n"
    "\n"
    "Runs the app's engagement features with their real models and views (headless, on the layer\n"
    "facade, screen 750 x 1334 or --screen W H against the canvas reference 750 x 1334) against an\n"
    "in-process local server seeded from FILE (master tables from --master DIR), signed in as the\n"
    "seed's first account (--signed-out: no account signed in and nothing stored). The preference\n"
    "store and local database are those of PLUMETTA_DATA, a fresh temporary folder when it is unset.\n"
    "The test clock starts at 2026-01-01T00:00:00 UTC or --start TIME (UTC, YYYY-MM-DDTHH:MM:SS, a\n"
    "trailing Z allowed), and the server keeps time on it; a second run over the same PLUMETTA_DATA\n"
    "with a later --start is a later process. Local times are in the zone --tz (UTC by default).\n"
    "The app's web page addresses are the record in FILE of --weburls, {\"items\": [{\"pageType\":\n"
    "NAME, \"url\": ADDRESS}, ...]} with NAME a page kind (OfficialX, TermsOfService, ...), in place\n"
    "of the built-in one (by default the terms and privacy pages of the loopback server only).\n"
    "After each command frames of 1/60 s run until no unary call is in flight and no posted work\n"
    "remains, calls held by an open dialog excepted (a later press lets them end).\n"
    "\n"
    "Events, printed as they happen (TEXT is a JSON string):\n"
    "  rpc SERVICE.METHOD          each unary call the server receives, followed by\n"
    "  request JSON                its message in protobuf's JSON form (schema field names, enums by\n"
    "                              name, defaults included; tokens and passwords as \"***\")\n"
    "  dialog LAYER TITLE BODY [BUTTON,...]   each dialog opened (its buttons a JSON array)\n"
    "  toast TEXT SECONDS          each toast shown\n"
    "  open KIND LAYER | closed KIND   each screen opened and closed (KIND a SubLayerType member)\n"
    "  emit STREAM VALUE           each value of a shown view's outward stream (VALUE JSON, null for\n"
    "                              a unit)\n"
    "  scene TYPE                  each scene the app switches to\n"
    "  browser URL                 each address the browser is asked to open\n"
    "Commands, one per line:\n"
    "  advance SECONDS             lets SECONDS pass (past a minute the clocks jump all but the last\n"
    "                              second)\n"
    "  now                         -> now TIME (the test clock's local time, YYYY-MM-DDTHH:MM:SS)\n"
    "  press I                     button I (from 0) of the topmost dialog\n"
    "  backkey                     the device back key\n"
    "  server fail SERVICE.METHOD [N]   the next N calls (1 by default) answer UNAVAILABLE\n";

// Closes the help after the last feature's block, with the rules that hold for the whole script.
constexpr const char* UsageTail =
    "A TEXT argument is the rest of the line. Blank lines and lines starting with # are skipped.\n"
    "Exit 0 done, 1 the app failed, 2 a bad argument or line (one line on stderr).\n";

// Joins the shared head, the seven feature blocks and the tail. Nothing is put between the parts,
// so a block has to end with its own line break or the next one runs into its last line.
std::string Usage() {
    // Starting from a std::string makes the whole chain string concatenation, which two bare
    // character pointers would not allow.
    return std::string(UsageHead) + EngageProbe::AccountCommands::Usage() + EngageProbe::ActivityCommands::Usage() +
           EngageProbe::NewsCommands::Usage() + EngageProbe::ScheduleCommands::Usage() +
           EngageProbe::NoticeCommands::Usage() + EngageProbe::PushCommands::Usage() +
           EngageProbe::ChallengeCommands::Usage() + UsageTail;
}

// The command line once read: ReadArguments fills it and the Probe constructor reads it. The
// defaults are what a run gets when an option is left out.
struct Arguments {
    // Empty means not given, which ReadArguments refuses once the whole line is read.
    std::string seedFile;
    // Empty means a run without master tables: the server loads no folder, and the sign-in does
    // not load the tables on the app's side either.
    std::string masterFolder;
    // --weburls: the app's web pages in place of the built-in record.
    std::optional<Tamsine::WebUrlConfiguration> webUrls;
    // Offset of local time from UTC; `now` prints in this zone, while --start is read as UTC.
    Engine::TimeSpan offset = Engine::TimeSpan::Zero;
    std::int64_t startTicks = Engine::TestClock::DefaultWallTicks;
    int screenWidth = 750;
    int screenHeight = 1334;
    // Lets a seed without accounts through, but rejects a seed that links an account to the
    // provider's user.
    bool signedOut = false;
};

// Where the app's scene switches land: nothing loads, the probe prints the switch.
class EngageStandInScene final : public Tamsine::AbstractScene {};

// PLUMETTA_DATA, or a fresh folder of its own for the run, removed at the end.
class DataFolder {
public:
    // Puts the folder in the environment, so code that looks up PLUMETTA_DATA afterwards finds it.
    // It has to run before the app opens its storage, which is why Probe declares this object
    // first.
    DataFolder() {
        // A value from outside is left as it is, and `folder` stays empty to record that the
        // folder belongs to the caller.
        if (!Tools::Environment("PLUMETTA_DATA").empty()) return;
        // mkdtemp writes the final name over the six X in place, so the pattern has to be a
        // writable string and holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "engageprobe-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the app's data");
        folder = pattern;
        ::setenv("PLUMETTA_DATA", folder.c_str(), 1);
    }
    // Runs after the other members of Probe are gone, since members are destroyed in reverse order
    // of declaration; the storage is no longer in use by then.
    ~DataFolder() {
        // A folder named by the caller outlives the run, so that a later run can continue on its
        // data.
        if (folder.empty()) return;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do; a folder that cannot be removed just stays behind.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A second owner would remove the folder while the first still uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    // Non-empty exactly when this object created the folder and so has to remove it.
    std::filesystem::path folder;
};

// One run of the probe. The constructor brings up server, app, sign-in and feature commands in
// silence, then turns tracing on; Run carries out one script line at a time. Events reach the
// output in two ways: Poll compares the app's state with what was printed before, after each
// frame, while scene changes and push events arrive by callback.
class Probe {
public:
    explicit Probe(const Arguments& arguments) : clock(arguments.startTicks) {
        Tools::UseProbeZone(arguments.offset);
        // Brings the server's clock to the start time before the server exists, so seeding and
        // sign-in already happen at --start.
        pump.SyncServerClock();
        Engine::Screen::SetResolution(arguments.screenWidth, arguments.screenHeight);
        Engine::Platform::PlatformStandIns::Install();
        Tools::RegisterStandInScenes<EngageStandInScene>();

        LocalServer::ServerOptions options;
        // The very object the pump holds, so syncing the pump moves the server's time too.
        options.clock = serverClock;
        // The identity stand-in's ID tokens verify, so provider users sign in.
        options.idpSecret = Engine::Settings::Secret("IdpSecret");
        // Held by pointer because it can be built only once the clock and the options are ready.
        server = std::make_unique<LocalServer::Server>(options);
        std::vector<std::string> uids;
        std::vector<LocalServer::SeedLink> links;
        // A runtime_error from the master folder, the start or the seed becomes a BadLine, so the
        // run counts it as bad input and not as a failure of the app.
        try {
            // Master tables go in before the server starts and before the seed is applied.
            if (!arguments.masterFolder.empty()) server->master().LoadFolder(arguments.masterFolder);
            server->Start();
            uids = LocalServer::ApplySeedFile(*server, arguments.seedFile, &links);
        } catch (const std::runtime_error& failure) {
            throw BadLine{failure.what()};
        }
        // Guards the uids.front() calls below, which need at least one account. A signed-out run
        // may have none, and the link check then stops at `signedOut` before it looks at the list.
        if (uids.empty() && !arguments.signedOut) throw BadLine{"the seed has no account to sign in as"};
        // Only the account the run signs in as can hold the provider's user.
        for (const auto& link : links)
            if (arguments.signedOut || link.uid != uids.front())
                throw BadLine{"the seed links " + link.uid +
                              ": only the first account of a signed-in run can be linked"};

        // Needs the server running, since the configuration points the app at it.
        configuration = Tools::LoopbackConfiguration(*server);
        // This build's record names no web pages: the title's two get pages of the loopback server,
        // unless the run names its own.
        configuration.SetWebUrl(std::make_shared<const Tamsine::WebUrlConfiguration>(
            arguments.webUrls ? *arguments.webUrls
                              : Tamsine::WebUrlConfiguration(std::vector<Tamsine::WebUrlConfiguration::Item>{
                                    {Tamsine::WebUrlPage::TermsOfService, server->httpBaseUrl() + "/web/terms"},
                                    {Tamsine::WebUrlPage::PrivacyPolicy, server->httpBaseUrl() + "/web/privacy"}})));
        // The push switch of the configuration is a setting of the run, as the stand-ins' are.
        configuration.SetPushAvailable(Engine::Settings::GetBool("PushAvailable").value_or(true));
        // Listening before the operator builds the push service: the sign-in registers cached notices.
        pushEvents = std::make_unique<EngageProbe::PushEvents>([this](const std::string& line) {
            // Print first writes out the calls still pending, which keeps events in order. Before
            // tracing it would drop the line, so push events of the start-up are written directly.
            if (tracing) Print(line);
            else std::cout << line << '\n';
        });
        // `unaryCalls` is the counter the pump was built with; sharing it is how the pump learns
        // that the app's calls have ended.
        app = Tools::StartApplication(root, configuration, unaryCalls);
        // The link is made before the sign-in, with the pump running frames until the linking is
        // done.
        if (!links.empty())
            Tools::LinkSeededAccount(*app, *server, links.front(), [this](const auto& done) { pump.Until(done); });
        if (!arguments.signedOut) SignIn(uids.front(), !arguments.masterFolder.empty());
        Subscribe();

        // Carries references to the app and the server, and callbacks that capture this Probe; the
        // command objects built from it must be gone before any of these.
        EngageProbe::ProbeContext context{*app, *server, [this](const std::string& line) { Print(line); },
                                          [this](const std::function<bool()>& done) { pump.Until(done); }};
        // These three come before `notice`, which takes their models.
        activity = std::make_unique<EngageProbe::ActivityCommands>(context);
        news = std::make_unique<EngageProbe::NewsCommands>(context);
        schedule = std::make_unique<EngageProbe::ScheduleCommands>(context);
        // The notification screen shows the three models the commands above load.
        notice = std::make_unique<EngageProbe::NoticeCommands>(context, activity->Model(), news->Model(),
                                                               schedule->Model());
        // The three callbacks look `notice` up at the time of use. The destructor resets it before
        // the three command objects, and from then on they answer null.
        activity->UseScreenContent([this] { return notice ? notice->ScreenActivityList() : nullptr; });
        news->UseScreenContent([this] { return notice ? notice->ScreenNewsList() : nullptr; });
        schedule->UseScreenContent([this] { return notice ? notice->ScreenSchedule() : nullptr; });
        account = std::make_unique<EngageProbe::AccountCommands>(context);
        push = std::make_unique<EngageProbe::PushCommands>(context);
        challenge = std::make_unique<EngageProbe::ChallengeCommands>(context);
        // The title scene takes the splash away before any screen a script reaches.
        pump.Settle();
        app->Layer()->ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});
        pump.Settle();
        // What the sign-in did is the harness's own: the trace starts with the script.
        callsSeen = server->rpcScript().CallCount();
        // Dialogs still open from the start-up count as already printed. Screens get no such
        // baseline: one still open here is printed by the first traced Poll.
        dialogsSeen.clear();
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer())) dialogsSeen.insert(open.dialog->GetInstanceID());
        // Addresses opened during start-up are skipped in the same way.
        browserSeen = Engine::Platform::Browser::Instance().Opened().size();
        // Comes after the baselines are taken; switched on earlier, it would let Poll print what
        // the start-up did.
        tracing = true;
        pushEvents->Trace();
        pump.Settle();
    }

    // Takes things down in dependency order: commands before the app they refer to, and the app
    // before the server it talks to. The remaining members follow by themselves, the data folder
    // last.
    ~Probe() {
        // First of all, so that closing screens and dialogs leaves no lines in the output.
        tracing = false;
        pushEvents.reset();
        challenge.reset();
        push.reset();
        account.reset();
        // Before the models it shows.
        notice.reset();
        schedule.reset();
        news.reset();
        activity.reset();
        // Ends the scene subscription while the app is still whole, so its handler is not called
        // during the app's own teardown.
        subscriptions.Dispose();
        // The server is still up here, so calls the app makes or ends while it closes have their
        // peer.
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // Carries out one script line and lets the app come to rest. `words` must hold at least the
    // command. `line` goes along to the commands that take free text, because splitting into words
    // loses the original spacing. A line that throws skips the settling at the end.
    void Run(const EngageProbe::Words& words, const std::string& line) {
        const std::string& command = words[0];
        // The count leaves out the command itself: `press 0` has two words and passes
        // argumentsAre(1).
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 1) throw BadLine{Tools::ArgumentCountMessage(command, count)};
        };
        if (command == "advance") {
            argumentsAre(1);
            Advance(words[1]);
        } else if (command == "now") {
            argumentsAre(0);
            // The invariant culture keeps the format the same whatever the machine's language is.
            Print("now " + Engine::DateTime::Now().ToString("yyyy-MM-ddTHH:mm:ss", Engine::CultureInfo::InvariantCulture()));
        } else if (command == "press") {
            argumentsAre(1);
            Press(words[1]);
        } else if (command == "backkey") {
            argumentsAre(0);
            // Prints nothing itself; what the key closes or opens shows up through Poll in the
            // frames that follow.
            app->OnBack();
        } else if (command == "server") {
            Server(words);
        } else if (command == "activity") {
            activity->Run(words);
        } else if (command == "news") {
            news->Run(words);
        } else if (command == "schedule") {
            schedule->Run(words);
        } else if (command == "notice") {
            notice->RunNotice(words, line);
        } else if (command == "pop") {
            notice->RunPop(words);
        } else if (command == "pushdialog") {
            notice->RunPushDialog(words);
        } else if (command == "account") {
            account->Run(words);
        } else if (command == "idp") {
            account->RunIdp(words);
        } else if (command == "push") {
            push->RunPush(words, line);
        } else if (command == "local") {
            push->RunLocal(words, line);
        } else if (command == "challenge") {
            challenge->Run(words);
        } else {
            throw BadLine{"not a command: " + command + " (see --help)"};
        }
        // Runs the frames in which the command takes effect, so its events are printed before the
        // next line is carried out.
        pump.Settle();
    }

private:
    // Signs in and, with a master folder, loads the tables. Both failures throw an engine
    // exception and not a BadLine, because the script is not to blame.
    void SignIn(const std::string& uid, bool withMaster) {
        auto& user = *app->UserModel();
        // Set before the sign-in starts, since a guest's uid is what it signs in with.
        user.Auth().UpdateUid(uid);
        Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
            user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
        // The task advances only as frames run, so its result is read after the pump has seen it
        // complete.
        pump.Until([&] { return signing.IsCompleted(); });
        if (signing.Result().first != pb::SignInResponse::SUCCESS)
            throw Engine::InvalidOperationException("the seed's first account did not sign in: " +
                                                    pb::SignInResponse::ResultType_Name(signing.Result().first));
        if (!withMaster) return;
        Engine::Task<bool> master = app->Master()->LoadAsync();
        pump.Until([&] { return master.IsCompleted(); });
        if (!master.Result()) throw Engine::InvalidOperationException("the master tables did not load");
    }

    // Scene changes are pushed by the app, so they are printed at the moment of the switch and not
    // at the next Poll. The handler captures this Probe, which is why the destructor disposes
    // `subscriptions` before the app.
    void Subscribe() {
        subscriptions.Add(app->SceneEntity().ChangedObservable().Subscribe([this](Tamsine::SceneType type) {
            if (tracing) Print("scene " + Engine::Enums::ToString(type));
        }));
    }

    // Examples: `advance 2.5` jumps nothing and runs 150 frames; `advance 60` still runs all 3600;
    // `advance 90` jumps 89 seconds and runs the last one as 60 frames.
    void Advance(const std::string& text) {
        // The limit is 366 days, 31,622,400 seconds.
        const auto seconds = Tools::ScriptNumber(text, 86400 * 366);
        if (!seconds) throw BadLine{"advance takes seconds from 0 to a year: " + text};
        // Up to a minute runs frame by frame, so timers play as in the app; a longer wait jumps all
        // but its last second.
        const double jumped = *seconds > 60 ? *seconds - 1 : 0;
        if (jumped > 0) {
            // Test clock first, then the server's clock, then the app's own time, so that all
            // three agree when Poll looks at the result of the jump.
            clock.Advance(jumped);
            pump.SyncServerClock();
            Tamsine::TimeUtility::Update();
            Poll();
        }
        // Rounded because the quotient is rarely exact: 0.1 s may come out just under 6 frames,
        // and plain truncation would give 5. A wait under half a frame, such as 0.005 s, runs none
        // here.
        const auto frames = static_cast<long>(std::llround((*seconds - jumped) / Tools::LoopbackFrames::FrameSeconds));
        for (long frame = 0; frame < frames; ++frame) pump.Frame();
    }

    // Presses a button of the topmost dialog. Waiting, choosing and pressing are separate steps,
    // because a dialog still on its way out would otherwise take the press.
    void Press(const std::string& text) {
        // The upper bound only limits the number's form; whether the button exists is decided by
        // the dialog below.
        const auto index = Tools::ParseWholeBetween(text, 0, 100);
        if (!index) throw BadLine{"press takes a button number from 0: " + text};
        // As a user waits for the dialogs to stop moving: one still closing is not the one on top.
        for (int i = 0; i < Tools::LoopbackFrames::SettleFrameLimit && DialogsMoving(); ++i) pump.Frame();
        // Read after the wait, as the set of open dialogs may have changed meanwhile. The last
        // entry is taken as the topmost.
        const auto open = Tamsine::DialogTrace::OpenDialogs(*app->Layer());
        if (open.empty()) throw BadLine{"press: no dialog is open"};
        if (!Tamsine::DialogTrace::Press(*open.back().dialog, static_cast<int>(*index)))
            throw BadLine{"press: the dialog has no button " + text};
    }

    // One moving dialog is enough. With no dialog open it answers false, so Press goes straight on
    // to its own message.
    bool DialogsMoving() {
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer()))
            if (open.dialog->ShowPlaying()) return true;
        return false;
    }

    // `server fail SERVICE.METHOD` is three words and counts one call; a fourth word sets the
    // count.
    void Server(const EngageProbe::Words& words) {
        // The account commands get the line first, for the forms `answer`, `signup-limit` and
        // `signup-count`; false means the line is not theirs.
        if (account->RunServer(words)) return;
        if (words.size() < 3 || words.size() > 4 || words[1] != "fail")
            throw BadLine{"server takes fail SERVICE.METHOD [N], answer SERVICE.METHOD RESULT, signup-limit N or "
                          "signup-count N"};
        const auto path = Tools::UnaryMethodPathOf(words[2]);
        if (!path) throw BadLine{"server fail takes a unary method as SERVICE.METHOD: " + words[2]};
        std::int64_t count = 1;
        if (words.size() == 4) {
            const auto parsed = Tools::ParseWholeBetween(words[3], 1, 1000);
            if (!parsed) throw BadLine{"server fail takes a count from 1 to 1000: " + words[3]};
            count = *parsed;
        }
        // One queued outcome stands for one failing call, so a count of 3 queues three.
        for (std::int64_t i = 0; i < count; ++i)
            server->rpcScript().Enqueue(*path, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "engageprobe"});
    }

    // Writes out the calls received so far before the line itself, so that a call comes ahead of
    // the effect it led to.
    void Print(const std::string& line) {
        if (!tracing) return;
        PrintCalls();
        std::cout << line << '\n';
    }

    // The unary calls the server received since the last line, each with its message.
    void PrintCalls() {
        if (!tracing) return;
        // A snapshot: calls that arrive while this one is printed wait for the next pass.
        // `callsSeen` is a position in the list, so the list may only grow at its end.
        const auto calls = server->rpcScript().Calls();
        // The position moves on when a call is printed or skipped. The early return below leaves
        // it in place, so the same call is tried again at the next frame and calls stay in order.
        for (; callsSeen < calls.size(); ++callsSeen) {
            const auto& call = calls[callsSeen];
            const auto name = Tools::UnaryMethodNameOf(call.method);
            // A method without a unary name is passed over for good, as `continue` still moves the
            // position on.
            if (!name) continue;
            // The message comes with the call's record, a frame later at most; a call given up before
            // its message was sent has none, and must not hold back the lines after it.
            if (!call.request && framesWithoutRequest < RequestWaitFrames) return;
            // The next call in the list gets a full wait of its own.
            framesWithoutRequest = 0;
            std::cout << "rpc " << *name << '\n' << "request " << RequestLine(call.request.get()) << '\n';
        }
        // Reached when no call is waiting for its message, so the frames counted until now belong
        // to none.
        framesWithoutRequest = 0;
    }

    // A guest's uid is all it signs in with: it prints as a token does.
    static std::string RequestLine(const google::protobuf::Message* request) {
        // The case of a call whose message never came within the wait.
        if (!request) return "null";
        // An empty uid is left visible, since it hides nothing and tells that none was sent.
        if (const auto* signIn = dynamic_cast<const pb::SignInRequest*>(request); signIn && !signIn->uid().empty()) {
            // The mask goes on a copy, because the message belongs to the server's call record.
            pb::SignInRequest masked = *signIn;
            masked.set_uid("***");
            return Tools::RequestJson(masked);
        }
        return Tools::RequestJson(*request);
    }

    // What changed since the last frame.
    void Poll() {
        // Frames also run during start-up and sign-in, when several of the members below are still
        // null; this return keeps Poll away from them.
        if (!tracing) return;
        // Counts only while a call waits for its message: PrintCalls puts it back to 0 otherwise.
        ++framesWithoutRequest;
        // The fixed order here is the order of lines within one frame: calls, screens, dialogs,
        // browser, then the features. Changing it changes the output of existing scripts.
        PrintCalls();
        PollScreens();
        PollDialogs();
        PollBrowser();
        if (activity) activity->Poll();
        if (news) news->Poll();
        if (schedule) schedule->Poll();
        if (notice) notice->Poll();
        if (account) account->Poll();
        if (challenge) challenge->Poll();
    }

    // Compares the screens on the layers with those printed as open. The key is the screen's id
    // and not its kind, so two screens of one kind are followed separately.
    void PollScreens() {
        auto& layers = *app->Layer();
        // Ids found in this pass; what `openScreens` holds beyond them has gone.
        std::set<std::int32_t> present;
        for (Tamsine::LayerType layer : layers.LayerTypes()) {
            Engine::RectTransform* content = layers.GetContentTransform(layer);
            if (!content) continue;
            for (Engine::Transform* child : content->children()) {
                auto* screen = child->GetComponent<Tamsine::AbstractSubLayer>();
                // Other children of the layer are passed over. A screen that has closed counts as
                // gone even while its object still hangs there.
                if (!screen || screen->Closed()) continue;
                present.insert(screen->GetId());
                if (openScreens.contains(screen->GetId())) continue;
                const std::string kind = Engine::Enums::ToString(screen->SubKey());
                // The kind is stored as text because the screen itself can no longer be asked when
                // its `closed` line is due.
                openScreens[screen->GetId()] = kind;
                Print("open " + kind + " " + Engine::Enums::ToString(screen->Key()));
                // After the `open` line, so a toast's text follows the screen it belongs to.
                PrintToast(*screen);
            }
        }
        // Runs after the search for new screens, so when one replaces another within a frame,
        // `open` comes before `closed`. The iterator steps on only for a kept entry; erase already
        // answers the next one.
        for (auto it = openScreens.begin(); it != openScreens.end();) {
            if (present.contains(it->first)) {
                ++it;
                continue;
            }
            Print("closed " + it->second);
            it = openScreens.erase(it);
        }
    }

    void PollBrowser() {
        const auto& opened = Engine::Platform::Browser::Instance().Opened();
        for (; browserSeen < opened.size(); ++browserSeen) Print("browser " + opened[browserSeen]);
    }

    // Screens other than the two toast kinds print nothing here. A toast without a text widget
    // prints an empty string.
    void PrintToast(Tamsine::AbstractSubLayer& screen) {
        if (auto* top = dynamic_cast<Tamsine::UI::TopToastLayer*>(&screen)) {
            const std::string text = top->messageText ? top->messageText->text() : std::string();
            Print("toast " + Tools::JsonString(text) + " " + NumberText(top->CloseSeconds()));
        } else if (auto* bottom = dynamic_cast<Tamsine::UI::BottomToastLayer*>(&screen)) {
            const std::string text = bottom->messageText ? bottom->messageText->text() : std::string();
            Print("toast " + Tools::JsonString(text) + " " + NumberText(bottom->CloseSeconds()));
        }
    }

    static std::string NumberText(double value) {
        // A stream drops trailing zeros, so 3.0 prints as 3 and 2.5 as 2.5, where std::to_string
        // would give 3.000000.
        std::ostringstream out;
        out << value;
        return out.str();
    }

    void PollDialogs() {
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer())) {
            // insert reports whether the id is new, so a dialog is printed once. Ids stay in the
            // set after the dialog closes.
            if (!dialogsSeen.insert(open.dialog->GetInstanceID()).second) continue;
            const auto& dialog = *open.dialog;
            // The length tells whether a label is already in: at 1 there is just the bracket and
            // no comma is due. Labels OK and Cancel give ["OK","Cancel"].
            std::string buttons = "[";
            for (const auto& label : Tamsine::DialogTrace::ButtonLabels(dialog))
                buttons += (buttons.size() > 1 ? "," : "") + Tools::JsonString(label);
            buttons += "]";
            Print("dialog " + Engine::Enums::ToString(open.layer) + " " +
                  Tools::JsonString(dialog.title ? dialog.title->text() : std::string()) + " " +
                  Tools::JsonString(dialog.message ? dialog.message->text() : std::string()) + " " + buttons);
        }
    }

    // Must stay first: it sets PLUMETTA_DATA before the other members are built and removes the
    // folder after they are destroyed.
    DataFolder data;
    // Together with `serverClock` and `unaryCalls` it must be declared before `pump`, whose
    // initializer uses all three.
    Engine::TestClock clock;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    // Its callback runs Poll, which reaches members declared further down; `tracing` keeps it from
    // using them before they exist.
    Tools::LoopbackFrames pump{clock, unaryCalls, serverClock, [this] { Poll(); }};
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    // Declared before the command objects that refer to it, so it would outlive them even without
    // the explicit resets.
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::unique_ptr<EngageProbe::ActivityCommands> activity;
    std::unique_ptr<EngageProbe::NewsCommands> news;
    std::unique_ptr<EngageProbe::ScheduleCommands> schedule;
    std::unique_ptr<EngageProbe::NoticeCommands> notice;
    std::unique_ptr<EngageProbe::AccountCommands> account;
    std::unique_ptr<EngageProbe::PushEvents> pushEvents;
    std::unique_ptr<EngageProbe::PushCommands> push;
    std::unique_ptr<EngageProbe::ChallengeCommands> challenge;
    Engine::CompositeDisposable subscriptions;
    // Position of the first call not yet printed in the server's list.
    std::size_t callsSeen = 0;
    std::size_t browserSeen = 0;
    // In polls: 120 frames of 1/60 s are two seconds, after which the call is printed with
    // `request null`.
    static constexpr int RequestWaitFrames = 120;
    int framesWithoutRequest = 0;
    std::set<std::int32_t> dialogsSeen;
    // Screen id to the kind printed at its opening.
    std::map<std::int32_t, std::string> openScreens;
    bool tracing = false;
};

// --screen's side: a whole number of pixels.
std::optional<int> ParseSide(const std::string& text) {
    // The range is checked on the wide number, so the cast to int below works on a value from 1 to
    // MaxSize.
    const auto side = Tools::ParseWholeBetween(text, 1, Engine::Screen::MaxSize);
    if (!side) return std::nullopt;
    return static_cast<int>(*side);
}

// The record of --weburls, read strictly; the message says what is wrong with the file.
std::optional<Tamsine::WebUrlConfiguration> ReadWebUrls(const std::string& path, std::string& why) {
    // Binary mode hands the parser the file's bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "--weburls: cannot read '" + path + "'";
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep the compiler from reading the line as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto configuration = Tamsine::WebUrlConfiguration::FromJsonStrict(text, why);
    // The parser leaves its reason in `why`; the option and the path are put in front of it.
    if (!configuration) why = "--weburls: '" + path + "' " + why;
    return configuration;
}

// The command line into `arguments`; a bad one prints one line on stderr and answers false.
bool ReadArguments(int argc, char** argv, Arguments& arguments) {
    // Answers false so that a branch can report and leave in one statement.
    const auto bad = [](const std::string& why) {
        std::cerr << "engageprobe: " << why << '\n';
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // An empty value counts as a missing one, so `--seed ""` falls through to the last branch
        // and is reported as incomplete.
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (hasValue && (name == "--seed" || name == "--master")) {
            (name == "--seed" ? arguments.seedFile : arguments.masterFolder) = argv[++i];
        } else if (hasValue && name == "--weburls") {
            std::string why;
            arguments.webUrls = ReadWebUrls(argv[++i], why);
            if (!arguments.webUrls) return bad(why);
        } else if (hasValue && name == "--tz") {
            const auto offset = Tools::ParseZoneOffset(argv[++i]);
            // `i` already stands on the value here, so argv[i] is the text that was refused.
            if (!offset) return bad(std::string("--tz takes +HH:MM or -HH:MM up to 14 hours: '") + argv[i] + "'");
            arguments.offset = *offset;
        } else if (hasValue && name == "--start") {
            std::string text = argv[++i];
            // The parser is handed a text that ends in Z: 2026-01-01T00:00:00 has 19 characters
            // and gets one added, while a text with its own Z has 20 and goes in unchanged.
            const auto ticks = Tools::ParseUtcStartTicks(text.ends_with('Z') ? text : text + "Z");
            // The form `now` prints, or the same with its Z.
            if (!ticks || text.size() != (text.ends_with('Z') ? 20u : 19u))
                return bad("--start takes a UTC time YYYY-MM-DDTHH:MM:SS from 1970 to 2260: '" + text + "'");
            arguments.startTicks = *ticks;
        } else if (name == "--screen" && i + 2 < argc) {
            // Both sides are checked before either is stored, and `i` then steps over the two
            // values.
            const auto width = ParseSide(argv[i + 1]);
            const auto height = ParseSide(argv[i + 2]);
            if (!width || !height)
                return bad(std::string("--screen takes a width and a height in pixels from 1 to ") +
                           std::to_string(Engine::Screen::MaxSize) + ": '" + argv[i + 1] + " " + argv[i + 2] + "'");
            arguments.screenWidth = *width;
            arguments.screenHeight = *height;
            i += 2;
        } else if (name == "--signed-out") {
            arguments.signedOut = true;
        } else {
            return bad("unknown or incomplete argument '" + name + "' (see --help)");
        }
    }
    // Checked after the loop, so --seed may stand anywhere on the line.
    if (arguments.seedFile.empty()) return bad("--seed FILE is required (see --help)");
    return true;
}

}  // namespace

// Help is answered before the arguments are read, so it works without --seed. Bad arguments end
// the run with 2 before anything is set up.
int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage();
        return 0;
    }
    Arguments arguments;
    if (!ReadArguments(argc, argv, arguments)) return 2;
    return Tools::RunScriptLines<BadLine>("engageprobe", [&] {
        // The Probe is built inside the callable, so a BadLine from its constructor, such as a bad
        // seed, is thrown within RunScriptLines like one from a script line. The shared pointer
        // lets the handler be copied although Probe cannot be; the teardown runs when the last
        // copy goes.
        return [probe = std::make_shared<Probe>(arguments)](const EngageProbe::Words& words, const std::string& line) {
            probe->Run(words, line);
        };
    });
}
