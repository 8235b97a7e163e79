// homeprobe: the app's home scene, loaded by the app's scene switcher after a real sign-in, under
// the test clock, against an in-process seeded local server that serves an avatar-content tree,
// driven by a script on stdin; its header and footer are tapped and traced.
//
//   homeprobe --seed FILE [--master DIR] --content DIR [--start TIME] [--args ARG...]
//             [--temp KEY=VALUE]... [--pref KEY=VALUE]... < SCRIPT
//
// Frames are 1/60 s; each waits (at most 5 s) until no unary call is in flight and the posted work
// is drained, and every command runs to its end before the next line is read. Lines print as
// things happen. Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a
// malformed line.

#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerType.h"
#include "app/define/LocalSaveKey.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/notification/Presenter.h"
#include "app/home/HomeSceneParam.h"
#include "app/home/UiEvent.h"
#include "app/master/MasterHandler.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneLoadParam.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/ui/NativeText.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/ToolTime.h"
#include "tools/LoopbackApplication.h"
#include "tools/ProbeCalls.h"
#include "tools/UnaryCallCounter.h"
#include "tools/ViewerSwipe.h"
#include "tools/homeprobe/BarCommands.h"
#include "tools/homeprobe/LinkCommands.h"
#include "tools/homeprobe/ModelCommands.h"
#include "tools/homeprobe/NewPostCommands.h"

namespace {

// main fills each %NAME% marker when help is asked for, so a marker added here needs its own
// replace there. Taking one out here without dropping its replace makes that replace throw,
// because find then answers npos.
constexpr const char* Usage =
    "usage: homeprobe --seed FILE [--master DIR] --content DIR [--start TIME] [--args ARG...]\n"
    "                 [--temp KEY=VALUE]... [--pref KEY=VALUE]... [--draft JSON] [--saved-drafts N] < SCRIPT\n"
    "\n"
    "Loads the app's home scene with the app's scene switcher, as the app does after the title, under\n"
    "the test clock (frames of 1/60 s) against an in-process local server\n"
    "seeded from FILE, signed in as the seed's first account (an account whose sign-in answer has no\n"
    "profile has no own profile), with the preference store and local database of PLUMETTA_DATA. The\n"
    "server serves the avatar-content generate folder DIR (its tree as content, its master tables over\n"
    "those of --master DIR), and the app loads its manifest, the masters and the inventory before\n"
    "the scene. The scene's arguments, in order:\n"
    "  solo:POSTID                 a solo post result (the server's post, or a bare own post)\n"
    "  collab:POSTID               a mix result\n"
    "  return:POSTID:SHOPID        a return from the outfit scene (either part may be empty)\n"
    "  wrongtype:KEY               the key KEY with an int\n"
    "--temp and --pref set a value of the temporary store (TemporaryKey member name) or the preference\n"
    "store (LocalSaveKey member name) before the load: true, false or @FILE for the file's bytes.\n"
    "%DRAFTS%"
    "--start TIME is where the test clock and the server's clock start, an ISO 8601 UTC time such as\n"
    "2026-01-01T00:00:00Z (the default). The forced news of the sign-in answer wait for the news\n"
    "command. The browser and the store's review flow are stand-ins that note what they are given.\n"
    "The outfit scene is a stand-in that prints its load.\n"
    "Printed as it happens: load shop|secondtrial|feed|false, splash removed, toast TEXT,\n"
    "dialog BODY | LABEL,..., quit, send METHOD REQUEST (each call the server receives),\n"
    "open SUBLAYER LAYER (each screen opened), presenter NAME built, event TYPE ... (each post\n"
    "event: DeleteByPostId ID, DeleteByUserMid MID, UnFavoritePost ID, RenameAvatarName MID AVATARID\n"
    "NAME), prompt postcount N (each saved change of the review prompt's post count),\n"
    "%LINES%,\n%NEWPOSTLINES%,\n%LINKLINES%.\n"
    "Commands, one per line:\n"
    "  frames N | advance SECONDS  runs N frames | lets SECONDS pass (past a minute the clocks jump\n"
    "                              all but the last second); no frame more runs after them\n"
    "  unfocus | focus             the app loses | regains focus (Focus or FocusImmediately by the\n"
    "                              time away); no frame runs after unfocus, so the time away is\n"
    "                              what the commands before the focus let pass\n"
    "  back                        the device back key\n"
    "  press I                     button I of the topmost dialog\n"
    "%BARS%"
    "  get NAME                    a registry property -> get NAME #K (K numbers the objects in the\n"
    "                              order first got) | get NAME none\n"
    "  reload [ARG...]             the switcher loads the home scene again, with the scene arguments\n"
    "                              ARG as --args takes them (say, solo:POSTID for a return from a\n"
    "                              solo post)\n"
    "%MODEL%"
    "%NEWPOST%"
    "%LINKS%"
    "  swipe                       one swipe down in the main feed's viewer\n"
    "  temp KEY                    -> temp KEY true|false|bytes:N|none\n"
    "  shot FILE.png [FRAMES]      the screen as drawn after FRAMES frames (90, at most; fewer for a\n"
    "                              short-lived toast) (750x1334, texts drawn) -> shot FILE\n"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

// At 1/60 s a frame this is 50 seconds of test time. Until turns running out into a failure, while
// Settle and Press simply go on.
constexpr int SettleFrameLimit = 3000;
constexpr double FrameSeconds = 1.0 / 60;
constexpr double DrainWaitSeconds = 5;
// The native texts' pictures come a few a frame, and the post pictures after their downloads.
constexpr int ShotFrames = 90;

using UsageError = HomeProbe::UsageError;

// Keeps a traced text on one output line, so a reader can split the trace by lines: "a\r\nb" comes
// out as a, a backslash, n and b, with the carriage return dropped.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

// Reads the whole file for the @FILE form of a setting. A path that cannot be sized or opened
// counts as a bad argument, not as a failure of the app.
std::string ReadBytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The stores take small values; a huge file is a mistake.
    if (error || size > 16 * 1024 * 1024) throw UsageError{"cannot read " + path};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open has its fail bit set without the end-of-file bit, which is the
    // case this catches.
    if (!in.good() && !in.eof()) throw UsageError{"cannot read " + path};
    return bytes;
}

// A KEY=VALUE setting of the command line.
struct Setting {
    std::string key;
    std::string value;
};

// The command line after ParseArguments. An empty masterFolder means that only the content's
// tables are used, and draft is optional so that a missing --draft differs from any given text.
struct Arguments {
    std::string seedFile;
    std::string masterFolder;
    std::string contentFolder;
    std::vector<std::string> sceneArgs;
    std::vector<Setting> temps;
    std::vector<Setting> prefs;
    std::optional<std::string> draft;
    int savedDrafts = 0;
    std::int64_t startTicks = Engine::TestClock::DefaultWallTicks;
};

// --start's value: an ISO 8601 time in UTC ("Z"), within the clock's years.
std::int64_t ParseStart(const std::string& text) {
    const auto ticks = Tools::ParseUtcStartTicks(text);
    if (!ticks)
        throw UsageError{"--start takes an ISO 8601 UTC time from 1970 to 2260 such as 2026-01-01T00:00:00Z: " + text};
    return *ticks;
}

// Splits at the first equals sign, so "K=@a=b.bin" has the key K and the value "@a=b.bin".
Setting ParseSetting(const std::string& text, const char* flag) {
    const auto equals = text.find('=');
    // Refuses "KEY", "=true" and "KEY=" alike: both sides must have text.
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
        throw UsageError{std::string(flag) + " takes KEY=VALUE: " + text};
    Setting setting{text.substr(0, equals), text.substr(equals + 1)};
    // ApplySettings relies on this check: after it, a value that does not start with @ and is not
    // "true" can only be "false".
    if (setting.value != "true" && setting.value != "false" && !setting.value.starts_with("@"))
        throw UsageError{std::string(flag) + " takes true, false or @FILE: " + text};
    if (setting.value == "@") throw UsageError{std::string(flag) + " needs a file after @: " + text};
    return setting;
}

// A call's method as the send lines name it.
std::string MethodOfCall(const std::string& path) {
    // "/pb.PostService/GetPost" -> "PostService.GetPost"
    std::string method = path.starts_with("/pb.") ? path.substr(4) : path.substr(path.empty() ? 0 : 1);
    // A path outside the pb package loses only its first character above, so "/other.Service/Call"
    // ends as "other.Service.Call". An empty path stays empty.
    for (char& c : method)
        if (c == '/') c = '.';
    return method;
}

// Requests that carry credentials are never printed whole.
bool CarriesSecrets(const std::string& method) {
    // Expects a name that has been through MethodOfCall. The raw path "/pb.AuthService/..." would
    // not match the prefix, and its request would then be printed.
    return method.starts_with("AuthService.") && method != "AuthService.Wakeup";
}

std::string LoadEndName(Tamsine::Home::HomeScene::LoadEnd end) {
    using LoadEnd = Tamsine::Home::HomeScene::LoadEnd;
    switch (end) {
        case LoadEnd::Shop: return "shop";
        case LoadEnd::SecondTrial: return "secondtrial";
        case LoadEnd::Feed: return "feed";
        case LoadEnd::False: return "false";
    }
    // Reached only by a value outside the four cases; it gives the function an answer on every
    // path.
    return "false";
}

// The registry's properties by name, each answering the object it holds (or none).
using Property = std::function<const void*(Tamsine::Home::HomeScene&)>;

// Built once, on the first call. The entries hold no scene and take the current one as an
// argument, so the table stays valid when a reload replaces the scene.
const std::map<std::string, Property>& Properties() {
    using Tamsine::Home::HomeScene;
// The accessor's name is also the key that a script types after get. The answer is an untyped
// pointer because Get only tests it for null and compares it with the address it saw before.
#define HOMEPROBE_PROPERTY(name) {#name, [](HomeScene& scene) -> const void* { return scene.name(); }}
    static const std::map<std::string, Property> properties = {
        HOMEPROBE_PROPERTY(MainPostPresenter),
        HOMEPROBE_PROPERTY(HashTagPostPresenter),
        HOMEPROBE_PROPERTY(TrendPostPresenter),
        HOMEPROBE_PROPERTY(NewArrivalPostPresenter),
        HOMEPROBE_PROPERTY(MixListPostPresenter),
        HOMEPROBE_PROPERTY(FavoritePostPresenter),
        HOMEPROBE_PROPERTY(OnePostPresenter),
        HOMEPROBE_PROPERTY(ProfilePresenter),
        HOMEPROBE_PROPERTY(MyHomePresenter),
        HOMEPROBE_PROPERTY(PostSharingPresenter),
        HOMEPROBE_PROPERTY(PresentPresenter),
        HOMEPROBE_PROPERTY(UserSearchPresenter),
        HOMEPROBE_PROPERTY(NativeChatPresenter),
        HOMEPROBE_PROPERTY(StampPresenter),
        HOMEPROBE_PROPERTY(CommentPresenter),
        HOMEPROBE_PROPERTY(LikeListPresenter),
        HOMEPROBE_PROPERTY(FollowListPresenter),
        HOMEPROBE_PROPERTY(FanPresenter),
        HOMEPROBE_PROPERTY(TalkListPresenter),
        HOMEPROBE_PROPERTY(NotificationPresenter),
        HOMEPROBE_PROPERTY(SubMenuPresenter),
        HOMEPROBE_PROPERTY(NewPostPresenter),
        HOMEPROBE_PROPERTY(TicketPresenter),
        HOMEPROBE_PROPERTY(ItemShopPresenter),
        HOMEPROBE_PROPERTY(InventoryPresenter),
        HOMEPROBE_PROPERTY(GiftBoxPresenter),
        HOMEPROBE_PROPERTY(ChallengePresenter),
        HOMEPROBE_PROPERTY(AchievementAchievementPresenter),
        HOMEPROBE_PROPERTY(ReportPresenter),
        HOMEPROBE_PROPERTY(BlockListPresenter),
        HOMEPROBE_PROPERTY(SettingPresenter),
        HOMEPROBE_PROPERTY(AccountPresenter),
        HOMEPROBE_PROPERTY(TradePresenter),
        HOMEPROBE_PROPERTY(PostViewTutorialPresenter),
        HOMEPROBE_PROPERTY(PostCreateTutorialPresenter),
        HOMEPROBE_PROPERTY(ShopTutorialPresenter),
        HOMEPROBE_PROPERTY(MyAvatarProfileEditPresenter),
        HOMEPROBE_PROPERTY(CoordUsingListPresenter),
        HOMEPROBE_PROPERTY(ThumbnailDownloadPresenter),
        HOMEPROBE_PROPERTY(CoordAvatarSelectPresenter),
        HOMEPROBE_PROPERTY(ThumbFactory),
        HOMEPROBE_PROPERTY(AvatarInfoService),
    };
#undef HOMEPROBE_PROPERTY
    return properties;
}

// The master tables of --master with the content's over them, in a folder of their own.
class MasterFolder {
public:
    // Copies the .json files directly inside each folder and leaves subfolders out. The tables are
    // copied, so neither source folder is changed.
    MasterFolder(const std::string& master, const std::filesystem::path& contentMaster) {
        // The process id and the clock reading in the name keep two runs at the same time out of
        // each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("homeprobe-master-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder);
        // The order decides who wins: the content's folder comes second and overwrites. If both
        // have items.json, the merged folder holds the content's.
        for (const std::filesystem::path& from : {std::filesystem::path(master), contentMaster}) {
            // --master may be left out, which arrives here as an empty path.
            if (from.empty()) continue;
            std::error_code error;
            if (!std::filesystem::is_directory(from, error)) throw UsageError{from.string() + " is not a folder"};
            for (const auto& entry : std::filesystem::directory_iterator(from))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The error code overload is used because a destructor must not throw when a file cannot be
    // removed.
    ~MasterFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    MasterFolder(const MasterFolder&) = delete;
    MasterFolder& operator=(const MasterFolder&) = delete;

    std::filesystem::path folder;
};

// One whole run. The constructor starts the server and the app, signs in and loads the home scene;
// Run then plays one script line at a time. Time moves through Frame, apart from the long jumps of
// Advance, and after each step Poll compares the app with what was seen before and prints the
// differences. Subscriptions print what happens in between. Both go through Print, which first
// writes the calls the server has received, so the trace keeps its order.
class Probe {
public:
    // The steps depend on one another: clocks, folders, server, seed, app, sign-in, settings,
    // command groups, subscriptions, load. Bad input raises UsageError, and an app that does not
    // get through its start raises an engine exception.
    explicit Probe(const Arguments& arguments) : clock(arguments.startTicks) {
        // The server's clock starts where the test clock does.
        SyncServerClock();
        Engine::Screen::SetResolution(750, 1334);
        // Drawn only for a shot: nothing else of the home scene reads the screen.
        Engine::CameraRenderer::Install(false);
        Engine::CanvasDrawSource::Install();

        const std::filesystem::path content = arguments.contentFolder;
        std::error_code error;
        // Both subfolders are needed: tree is what the server hands out as files, and master holds
        // the tables laid over those of --master.
        if (!std::filesystem::is_directory(content / "tree", error) || !std::filesystem::is_directory(content / "master", error))
            throw UsageError{arguments.contentFolder + " is not an avatar-content generate folder"};
        // The merged folder must exist before the server loads its tables from it a few lines
        // down.
        masters.emplace(arguments.masterFolder, content / "master");

        LocalServer::ServerOptions options;
        // The server shares this clock object with the probe, so each SyncServerClock moves the
        // server's time too.
        options.clock = serverClock;
        options.staticRoot = content / "tree";
        server = std::make_unique<LocalServer::Server>(options);
        // Loaded before the server starts, so the first request already finds the merged tables.
        server->master().LoadFolder(masters->folder);
        server->Start();
        std::vector<std::string> uids;
        // A seed file that cannot be applied is the caller's mistake, so its runtime_error is
        // turned into a UsageError and ends with exit code 2.
        try {
            uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
        } catch (const std::runtime_error& failure) {
            throw UsageError{failure.what()};
        }
        // The sign-in below takes the first uid, which an empty list does not have.
        if (uids.empty()) throw UsageError{"the seed has no account to sign in as"};

        configuration = Tools::LoopbackContentConfiguration(*server);
        Tamsine::Home::HomeScene::Register();
        app = Tools::StartApplication(root, configuration, unaryCalls);
        SignIn(uids.front());
        // The scripts decide when the sign-in answer's forced news show.
        auto& news = app->UserModel()->NewsEntity;
        // The copy has to come before the Clear. The news command later registers the news again
        // from this copy.
        forcedNews.assign(news.Pending().begin(), news.Pending().end());
        news.Clear();
        // Placed after the sign-in and before the scene load, so the load already meets the values
        // the caller asked for.
        ApplySettings(arguments);
        HomeProbe::NewPostCommands::WriteDrafts(*app, arguments.draft, arguments.savedDrafts, [this] {
            // Saved drafts are told apart by their times.
            for (int i = 0; i < 2; ++i) Frame();
        });

        // The count at the start is the baseline; PollPrompt reports only what differs from it.
        promptCount = StoredPostCount();
        // The command groups do not own the frame loop or the output. They get Settle, Until and
        // Print as callbacks, so their waits run the same frames and their lines fall into the
        // same order as the probe's own.
        modelCommands = std::make_unique<HomeProbe::ModelCommands>(
            *app, [this] { Settle(); }, [this](const std::string& line) { Print(line); });
        barCommands = std::make_unique<HomeProbe::BarCommands>(
            *app, [this](const std::function<bool()>& done) { Until(done); }, [this] { Settle(); },
            [this](const std::string& line) { Print(line); });
        newPostCommands = std::make_unique<HomeProbe::NewPostCommands>(
            *app,
            [this](const std::function<bool()>& done, int limit) {
                // Unlike Until, this wait has a limit set by its caller and ends quietly when the
                // limit is reached.
                for (int i = 0; i < limit && !done(); ++i) Frame();
            },
            [this] { Settle(); }, [this](const std::string& line) { Print(line); });
        newPostCommands->RegisterCoordScene();
        linkCommands = std::make_unique<HomeProbe::LinkCommands>(
            *app, [this](const std::function<bool()>& done) { Until(done); },
            [this](const std::string& line) { Print(line); });
        // Has to come after the command groups are made, because Found hands them the scene, and
        // before LoadScene, because Found learns of the scene from its load. Subscribed later, the
        // first load line would be missed.
        Subscribe();
        // What the sign-in did is not the scene's: the trace starts with the scene's load.
        callsSeen.printed = server->rpcScript().CallCount();
        // Until this is set, Print and PrintSent write nothing, though the polls of the sign-in
        // frames still take note of what they see.
        tracing = true;
        app->SceneEntity().LoadScene(Tamsine::SceneType::Home, Tamsine::SceneLoadParam(), MakeSceneArgs(arguments.sceneArgs));
        // The type alone does not say that the switch is over, so the end of the transition is
        // awaited as well.
        Until([this] { return app->SceneEntity().CurrentType() == Tamsine::SceneType::Home &&
                              !app->SceneEntity().TransitionRunning(); });
        Settle();
    }

    // Takes things down against the order of their making: the command groups, which were given
    // the app and callbacks into this object, then the subscriptions, then the app. The server
    // stops last, so the app is not left talking to one that has gone.
    ~Probe() {
        linkCommands.reset();
        newPostCommands.reset();
        barCommands.reset();
        modelCommands.reset();
        eventSubscription.Dispose();
        subscriptions.Dispose();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // Plays one script line; words must hold at least the command. The frames, advance and unfocus
    // commands return early because the time they let pass has to be exact. The others fall
    // through to Settle, which runs at least two more frames.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        // The count leaves out the command word itself, so argumentsAre(1) wants two words.
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 1)
                throw UsageError{Tools::ArgumentCountMessage(command, count)};
        };
        if (command == "frames") {
            argumentsAre(1);
            const auto frames = Tools::ScriptNumber(words[1], 1000000);
            // ScriptNumber also takes fractions, so "frames 1.5" has to be refused here and not
            // cut down to 1.
            if (!frames || *frames != std::floor(*frames)) throw UsageError{"frames takes a whole number: " + words[1]};
            for (long i = 0; i < static_cast<long>(*frames); ++i) Frame();
            // Its frames are the time it was asked for.
            DrainWithoutFrames();
            return;
        } else if (command == "advance") {
            argumentsAre(1);
            Advance(words[1]);
            DrainWithoutFrames();
            return;
        } else if (command == "unfocus") {
            argumentsAre(0);
            // The time away starts now and the next command measures it: no frame runs between.
            app->ApplicationFocus(false);
            DrainWithoutFrames();
            return;
        } else if (command == "focus") {
            argumentsAre(0);
            // Goes on to Settle, unlike unfocus, so whatever the app starts on its return is
            // traced before the next line is read.
            app->ApplicationFocus(true);
        } else if (command == "back") {
            argumentsAre(0);
            app->OnBack();
        } else if (command == "press") {
            argumentsAre(1);
            Press(words[1]);
        } else if (command == "get") {
            argumentsAre(1);
            Get(words[1]);
        } else if (command == "reload") {
            // A bare reload gives an empty list, which is a plain load without scene arguments.
            Reload(MakeSceneArgs({words.begin() + 1, words.end()}));
        } else if (command == "news") {
            argumentsAre(0);
            app->UserModel()->NewsEntity.RegisterForcePopNews(forcedNews);
            // Without a post result, as after a load that brought none.
            Scene().ProcessPostLoadingLayer(false).Forget();
        } else if (command == "swipe") {
            argumentsAre(0);
            Swipe();
        } else if (command == "temp") {
            argumentsAre(1);
            PrintTemp(words[1]);
        } else if (command == "shot") {
            if (words.size() != 2 && words.size() != 3) throw UsageError{"shot takes FILE.png [FRAMES]"};
            int frames = ShotFrames;
            if (words.size() == 3) {
                // The upper limit is the default itself, so a script can only ask for fewer
                // frames: "shot a.png 30" is taken and "shot a.png 91" is not.
                const auto count = Tools::ScriptNumber(words[2], ShotFrames);
                // Zero passes ScriptNumber's range, but a shot needs at least one frame.
                if (!count || *count != std::floor(*count) || *count < 1)
                    throw UsageError{"shot takes 1 to " + std::to_string(ShotFrames) + " frames: " + words[2]};
                frames = static_cast<int>(*count);
            }
            Shot(words[1], frames);
        } else if (barCommands && barCommands->Run(words, Scene())) {
        } else if (modelCommands && modelCommands->Run(words, Scene())) {
        } else if (newPostCommands && newPostCommands->Run(words, Scene())) {
        } else if (linkCommands && linkCommands->Run(words, line, Scene())) {
        } else {
            // The four command groups were asked in turn above, and each answers whether the line
            // was its own. Only a line that all of them declined comes here, so a new command in a
            // group needs no change in this chain.
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Brings the effects of the command into the trace before the next line is read.
        Settle();
        // A scene load the command started runs to its end.
        if (app->SceneEntity().TransitionRunning()) {
            Until([this] { return !app->SceneEntity().TransitionRunning(); });
            Settle();
        }
    }

private:
    using SceneArgs = Brivel::SceneManagement::SceneArgs;

    // Starts the load and waits for its end; Run settles afterwards.
    void Reload(SceneArgs args) {
        // A count, not a flag, tells this load's end from the earlier ones: with one load ended
        // before, the wait is over once loadsEnded is 2.
        const auto loadsBefore = loadsEnded;
        app->SceneEntity().LoadScene(Tamsine::SceneType::Home, Tamsine::SceneLoadParam(), std::move(args));
        // The second condition ends the wait when the switcher has stopped and nothing is in
        // flight, even though no load end was reported.
        Until([&] { return loadsEnded > loadsBefore || (!app->SceneEntity().TransitionRunning() && Idle()); });
    }

    // Turns KIND:REST texts into scene arguments, in the order given. It needs a finished sign-in,
    // since solo and collab look up their post for the signed-in user.
    SceneArgs MakeSceneArgs(const std::vector<std::string>& texts) {
        namespace Home = Tamsine::Home;
        SceneArgs args;
        for (const auto& text : texts) {
            const auto colon = text.find(':');
            // Without a colon the whole text becomes the kind and rest stays empty. Each branch
            // below refuses that, so "solo" alone ends as a usage error.
            const std::string kind = text.substr(0, colon);
            const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
            if (kind == "solo" && colon != std::string::npos && !rest.empty()) {
                args.emplace_back(Home::HomeSceneParam::SoloPostFinishedParamKey, Home::SoloPostFinishedParam{PostOfServer(rest)});
            } else if (kind == "collab" && colon != std::string::npos && !rest.empty()) {
                args.emplace_back(Home::HomeSceneParam::CollabFinishedParamKey,
                                  Home::CollabFinishedParam{"", "", false, PostOfServer(rest)});
            } else if (kind == "return" && rest.find(':') != std::string::npos) {
                // Splits at the next colon and allows an empty part on either side: "return:P1:"
                // has the post P1 and no shop, "return::S2" has only the shop. Further colons stay
                // in the second part.
                const auto split = rest.find(':');
                args.emplace_back(Home::HomeSceneParam::ReturnFromCoordParamKey,
                                  Home::ReturnFromCoordParam{rest.substr(0, split), rest.substr(split + 1)});
            } else if (kind == "wrongtype" && !rest.empty()) {
                // The key is used as typed. If it is the key of a real parameter, the scene finds
                // an int where it expects that parameter's type.
                args.emplace_back(rest, std::any(1));
            } else {
                throw UsageError{"--args takes solo:POSTID, collab:POSTID, return:POSTID:SHOPID or wrongtype:KEY: " + text};
            }
        }
        return args;
    }

    // The wire post the server holds for the signed-in user, or a bare own solo post of that id.
    std::shared_ptr<const pb::PostInfo> PostOfServer(const std::string& id) {
        // The lookup is made for this user, and the same id also marks the bare post below as the
        // user's own.
        const auto mid = app->UserModel()->AccountEntity.Mid();
        if (auto post = server->posts().PostFor(mid, id)) return std::make_shared<const pb::PostInfo>(std::move(*post));
        pb::PostInfo post;
        post.set_post_id(id);
        // One solo image whose profile carries the user's id is all that the bare post has besides
        // its post id.
        post.add_image_list()->mutable_solo_v2()->mutable_profile()->set_mid(mid);
        return std::make_shared<const pb::PostInfo>(std::move(post));
    }

    // As the title does before it goes home: the sign-in, then the manifest, the masters and the
    // inventory.
    void SignIn(const std::string& uid) {
        // The steps run one after another, each pumped by frames until its task completes. A step
        // that does not complete in SettleFrameLimit frames ends the run through Until.
        auto& user = *app->UserModel();
        // A uid that the app already has is kept; the seed's uid fills in only an empty one.
        if (user.Auth().Uid().empty()) user.Auth().UpdateUid(uid);
        Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
            user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
        Until([&] { return signing.IsCompleted(); });
        const auto [result, code] = signing.Result();
        // An answer without a profile signs in (the tokens are taken) but the user model reports
        // NONE: the account then has no own profile, which the scene's load has to meet.
        const bool withoutProfile = result == pb::SignInResponse::NONE && code == 0;
        // NONE passes only together with code 0. NONE with another code, and any other result, is
        // a failed sign-in.
        if (result != pb::SignInResponse::SUCCESS && !withoutProfile)
            throw Engine::InvalidOperationException("sign-in failed: " + pb::SignInResponse::ResultType_Name(result));
        Engine::Task<bool> manifest = app->Asset()->LoadManifestAsync();
        Until([&] { return manifest.IsCompleted(); });
        if (!manifest.Result()) throw Engine::InvalidOperationException("the content manifest did not load");
        Engine::Task<bool> loading = app->Master()->LoadAsync({});
        Until([&] { return loading.IsCompleted(); });
        if (!loading.Result()) throw Engine::InvalidOperationException("the masters did not load");
        Engine::Task<void> inventory = user.InventoryEntity.LoadAsync();
        Until([&] { return inventory.IsCompleted(); });
        inventory.Result();
    }

    // Keys are parsed by their enum names, and an unknown name is a usage error. A value starting
    // with @ is stored as a string of the file's bytes, any other as a bool.
    void ApplySettings(const Arguments& arguments) {
        for (const auto& temp : arguments.temps) {
            const auto key = Engine::Enums::Parse<Tamsine::TemporaryKey>(temp.key);
            // None parses as a name but does not stand for a stored value, so it is refused like
            // an unknown one.
            if (!key || *key == Tamsine::TemporaryKey::None) throw UsageError{"--temp takes a TemporaryKey name: " + temp.key};
            if (temp.value.starts_with("@"))
                app->TemporaryData()->Add(*key, ReadBytes(temp.value.substr(1)));
            else
                app->TemporaryData()->Add(*key, temp.value == "true");
        }
        for (const auto& pref : arguments.prefs) {
            // There is no None check as for the temporary keys: whatever name parses is taken.
            const auto key = Engine::Enums::Parse<Tamsine::LocalSaveKey>(pref.key);
            if (!key) throw UsageError{"--pref takes a LocalSaveKey name: " + pref.key};
            if (pref.value.starts_with("@"))
                app->LocalData()->SetString(*key, ReadBytes(pref.value.substr(1)));
            else
                app->LocalData()->SetBool(*key, pref.value == "true");
        }
    }

    // Holds the subscriptions that last for the whole run. The one to the model's events is kept
    // apart, because it changes with each scene load.
    void Subscribe() {
        subscriptions.Add(Engine::SceneManager::sceneLoaded().Subscribe(
            [this](const std::pair<Engine::Scene, Engine::LoadSceneMode>& loaded) { Found(loaded.first); }));
        subscriptions.Add(app->SceneEntity().OnUnloadScene().Subscribe([this](Tamsine::SceneHandler::FrameworkScene*) {
            // The model goes with the load: the next one may sit where it was.
            eventSubscription.Dispose();
            // PollEvents compares addresses only. With the old pointer left here, a new model at
            // the same address would get no subscription.
            eventModel = nullptr;
            if (barCommands) barCommands->Forget();
            if (newPostCommands) newPostCommands->Forget();
        }));
        subscriptions.Add(app->ApplicationQuitObservable().Subscribe([this](Engine::Rx::Unit) { Print("quit"); }));
    }

    // The home scene's object, as its scene file loads and before the switcher loads the scene.
    void Found(Engine::Scene scene) {
        // Runs for each scene that loads, so most of the work is passing over objects that are not
        // a home scene.
        for (Engine::GameObject* object : scene.GetRootGameObjects()) {
            auto* home = object->GetComponent<Tamsine::Home::HomeScene>();
            // The scene already held is passed over too; a second subscription would print its
            // lines twice.
            if (!home || home == homeScene.Get()) continue;
            homeScene = Engine::ObjectRef<Tamsine::Home::HomeScene>(home);
            subscriptions.Add(home->LoadEndObservable().Subscribe([this](Tamsine::Home::HomeScene::LoadEnd end) {
                // Reload waits on this count, so it must go up for every kind of end, the false
                // one included.
                ++loadsEnded;
                Print("load " + LoadEndName(end));
            }));
            subscriptions.Add(home->PresenterBuiltObservable().Subscribe([this](const std::string& name) {
                // Marks the name so that the next get gives a new number, even if the new
                // presenter has the old one's address.
                stale.insert(name);
                Print("presenter " + name + " built");
                if (name == "MyHomePresenter" && barCommands) barCommands->PresenterBuilt();
            }));
            if (barCommands) subscriptions.Add(barCommands->WatchScene(*home));
            if (newPostCommands) subscriptions.Add(newPostCommands->WatchScene(*home));
            if (linkCommands) subscriptions.Add(linkCommands->WatchScene(*home));
        }
    }

    // Asks the reference anew on each call, since a reload replaces the scene object. Do not keep
    // the result across frames; fetch it again, as the lambda in Swipe does.
    Tamsine::Home::HomeScene& Scene() {
        auto* scene = homeScene.Get();
        if (!scene) throw Engine::InvalidOperationException("the home scene is gone");
        return *scene;
    }

    void Get(const std::string& name) {
        const auto found = Properties().find(name);
        if (found == Properties().end()) throw UsageError{"get takes a registry property name: " + name};
        const void* object = found->second(Scene());
        // Polling between the accessor and the answer puts whatever the accessor set off into the
        // trace ahead of the get line.
        Poll();
        if (!object) {
            Print("get " + name + " none");
            return;
        }
        // A build since the last get is a new object, wherever it sits.
        auto& known = numbers[name];
        // Numbers run over all names. A first get of one name prints #1, another name #2, the
        // first again #1, and after a rebuild #3. The erase stands first so that it always runs;
        // behind the comparison it could be skipped, and the mark left over would give the same
        // object a second number.
        if (stale.erase(name) || known.first != object) known = {object, ++lastNumber};
        Print("get " + name + " #" + std::to_string(known.second));
    }

    // Waits for moving dialogs before choosing one, and gives up that wait after SettleFrameLimit
    // frames without an error.
    void Press(const std::string& text) {
        const auto index = Tools::ScriptNumber(text, 100);
        if (!index || *index != std::floor(*index)) throw UsageError{"press takes a button number: " + text};
        // As a user waits for the dialogs to stop moving: one that is still closing is not the
        // one on top.
        for (int i = 0; i < SettleFrameLimit && DialogsMoving(); ++i) Frame();
        // The last entry is taken as the topmost dialog.
        const auto open = Tamsine::DialogTrace::OpenDialogs(*app->Layer());
        if (open.empty()) throw UsageError{"no dialog is open"};
        // The press itself tells whether the button exists, so a number past the last button is a
        // usage error.
        if (!Tamsine::DialogTrace::Press(*open.back().dialog, static_cast<int>(*index)))
            throw UsageError{"the dialog has no button " + text};
    }

    bool DialogsMoving() {
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer()))
            if (open.dialog->ShowPlaying()) return true;
        return false;
    }

    void Swipe() {
        // Checked first so that a scene without the feed gets its own message, apart from that of
        // a viewer that is not open.
        auto* main = Scene().MainPostPresenter();
        if (!main) throw UsageError{"the home scene has no main feed now"};
        // The lambda looks up the scene and its presenter on each call and answers null if either
        // has gone, so no pointer is carried from one call to the next.
        if (!Tools::SwipeViewer([this] {
                auto* current = homeScene.Get() ? homeScene->MainPostPresenter() : nullptr;
                return current ? current->PostView() : nullptr;
            },
                                Tools::ViewerPageTravel, false))
            throw UsageError{"the main feed's viewer is not open"};
    }

    // The type under a key is not asked for but tried: bool first, then string. A wrong guess
    // raises InvalidCastException, and a value of neither type prints as "value".
    void PrintTemp(const std::string& name) {
        const auto key = Engine::Enums::Parse<Tamsine::TemporaryKey>(name);
        if (!key || *key == Tamsine::TemporaryKey::None) throw UsageError{"temp takes a TemporaryKey name: " + name};
        auto& temporary = *app->TemporaryData();
        if (!temporary.ContainsKey(*key)) {
            Print("temp " + name + " none");
            return;
        }
        try {
            Print("temp " + name + (temporary.Get<bool>(*key) ? " true" : " false"));
            return;
        } catch (const Engine::InvalidCastException&) {
        }
        try {
            Print("temp " + name + " bytes:" + std::to_string(temporary.Get<std::string>(*key).size()));
        } catch (const Engine::InvalidCastException&) {
            Print("temp " + name + " value");
        }
    }

    // The frames run first, so that texts and pictures still on their way can arrive, and then one
    // frame is drawn by hand, since the renderer was installed without drawing by itself.
    void Shot(const std::string& file, int frames) {
        if (!file.ends_with(".png")) throw UsageError{"shot takes FILE.png: " + file};
        for (int i = 0; i < frames; ++i) Frame();
        Engine::CameraRenderer::RenderFrame();
        if (!Engine::Screenshot::WritePng(file)) throw Engine::IOException("the screen could not be written to " + file);
        // The printed name is without its ending: "out/a.png" gives "shot out/a".
        Print("shot " + file.substr(0, file.size() - 4));
    }

    // Three ranges: "advance 60" runs 3600 frames; "advance 90" makes one frame of 89 s and then
    // 60 normal ones; "advance 7200" jumps 7199 s without a frame and then runs 60.
    void Advance(const std::string& text) {
        const auto seconds = Tools::ScriptNumber(text, 86400 * 366);
        if (!seconds) throw UsageError{"advance takes seconds from 0 to a year: " + text};
        // Up to a minute runs frame by frame; a longer wait jumps all but its last second.
        const double jumped = *seconds > 60 ? *seconds - 1 : 0;
        // The limit applies to the jumped part, so 3601 seconds still go as one long frame of
        // 3600.
        if (jumped > 3600) {
            // Days jump the clocks without a frame, as when the app sleeps: one frame a day long
            // takes minutes to run.
            clock.AdvanceRealTime(jumped);
            // The server's clock and the app's time streams follow before the poll, in the order
            // Frame uses, so nothing is traced with the clocks apart.
            SyncServerClock();
            Tamsine::TimeUtility::Update();
            Poll();
        } else if (jumped > 0) {
            // Within the hour one long frame carries the wait, so the screens' timers see it.
            clock.Advance(jumped);
            SyncServerClock();
            Tamsine::TimeUtility::Update();
            Poll();
        }
        // Rounding, not cutting, keeps a quotient such as 59.9999 at 60 frames. Half a frame is
        // the limit: 0.05 s gives 3 frames and 0.005 s gives none.
        const auto frames = static_cast<long>(std::llround((*seconds - jumped) / FrameSeconds));
        for (long frame = 0; frame < frames; ++frame) Frame();
    }

    // The way that lines other than the sent calls take to the output.
    void Print(const std::string& line) {
        if (!tracing) return;
        // Calls that the server already has go before the line, so a request shows ahead of what
        // followed it. PrintSent writes to the stream directly; going through Print, the two would
        // call each other without end.
        PrintSent();
        std::cout << line << '\n';
    }

    void PrintSent() {
        if (!tracing) return;
        const auto calls = server->rpcScript().Calls();
        for (; callsSeen.printed < calls.size(); ++callsSeen.printed) {
            const auto& call = calls[callsSeen.printed];
            // Leaving without moving the cursor keeps this call and those after it for a later
            // pass, so the calls still print in their order.
            if (Tools::HoldBackForRequest(call, callsSeen)) return;
            const std::string method = MethodOfCall(call.method);
            std::string text = call.request ? call.request->ShortDebugString() : std::string();
            // Replaces the text whole, after the method's name is known; the send line itself
            // still shows that the call was made. A request without any text prints as {}.
            if (CarriesSecrets(method)) text = "(hidden)";
            std::cout << "send " << method << ' ' << (text.empty() ? "{}" : OneLine(text)) << '\n';
        }
    }

    // What changed since the last frame: calls, screens, the splash, toasts, dialogs, post events,
    // the review prompt's count.
    void Poll() {
        // Runs after each frame, after a drain or a long jump, and inside get. The checks for null
        // further down matter during the sign-in, when frames already run but no command group
        // exists yet.
        PrintSent();
        PollScreens();
        PollDialogs();
        PollEvents();
        PollPrompt();
        if (barCommands) barCommands->Poll(homeScene.Get());
        if (newPostCommands) newPostCommands->Poll(homeScene.Get());
        if (linkCommands) linkCommands->Poll();
    }

    void PollScreens() {
        auto& layers = *app->Layer();
        for (Tamsine::LayerType layer : layers.LayerTypes()) {
            Engine::RectTransform* content = layers.GetContentTransform(layer);
            // A layer without a content transform has no screens to look through.
            if (!content) continue;
            for (Engine::Transform* child : content->children()) {
                auto* screen = child->GetComponent<Tamsine::AbstractSubLayer>();
                // A screen is reported the first time its id is seen. Ids are noted while tracing
                // is off as well, so a screen opened during the sign-in does not show up later as
                // new.
                if (!screen || !screensSeen.insert(screen->GetId()).second) continue;
                Print("open " + Engine::Enums::ToString(screen->SubKey()) + " " + Engine::Enums::ToString(screen->Key()));
                PrintToast(*screen);
            }
        }
        const bool splash = layers.Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash);
        // Only the change from shown to gone is printed; a splash that was not seen by an earlier
        // poll gives no line.
        if (splashShown && !splash) Print("splash removed");
        splashShown = splash;
    }

    // Toasts are screens too, so their text is read once, when the screen is first seen. A toast
    // without a text object prints an empty text.
    void PrintToast(Tamsine::AbstractSubLayer& screen) {
        if (auto* top = dynamic_cast<Tamsine::UI::TopToastLayer*>(&screen)) {
            Print("toast " + OneLine(top->messageText ? top->messageText->text() : std::string()));
        } else if (auto* bottom = dynamic_cast<Tamsine::UI::BottomToastLayer*>(&screen)) {
            Print("toast " + OneLine(bottom->messageText ? bottom->messageText->text() : std::string()));
        }
    }

    void PollDialogs() {
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*app->Layer())) {
            // As with the screens, each id is reported once, so a dialog that stays open for many
            // frames gives one line.
            if (!dialogsSeen.insert(open.dialog->GetId()).second) continue;
            // "TITLE|BODY|LABEL,LABEL"; a title goes before the body.
            const std::string described = Tamsine::DialogTrace::Describe(*open.dialog);
            // The outer two bars are the separators, so a bar inside the body stays in the body.
            // "Sale|Buy it?|Yes,No" prints "dialog Sale Buy it? | Yes,No", and "|Done|OK" prints
            // "dialog Done | OK".
            const auto first = described.find('|');
            const auto last = described.rfind('|');
            const std::string title = described.substr(0, first);
            const std::string body = first == last ? std::string() : described.substr(first + 1, last - first - 1);
            Print("dialog " + (title.empty() ? std::string() : title + " ") + body + " | " + described.substr(last + 1));
        }
    }

    void PollEvents() {
        // Frames run before the command groups are made, and the subscription below needs this
        // one.
        if (!modelCommands) return;
        auto* scene = homeScene.Get();
        auto* model = scene ? scene->Model() : nullptr;
        // In nearly every frame the model is the same and nothing is to be done. A change, also to
        // no model at all, first ends the old subscription, so events do not print twice.
        if (model == eventModel) return;
        eventSubscription.Dispose();
        eventModel = model;
        if (model) eventSubscription = modelCommands->SubscribeEvents(*model);
    }

    // The review prompt's count as stored; none before the document exists.
    std::optional<std::int32_t> StoredPostCount() {
        auto& prompts = app->LocalDbAccessor()->PromptDataAccessor();
        // Goes to the stored collection itself, so the result can be held against the copy that
        // the accessor has in hand.
        auto stored = prompts.getCollection().Query().First();
        if (!stored) return std::nullopt;
        return stored->ReviewData.PostCount;
    }

    void PollPrompt() {
        // The accessor holds the document it saves; while it holds none nothing was saved.
        auto& prompts = app->LocalDbAccessor()->PromptDataAccessor();
        if (!prompts.IsHeld()) return;
        const auto count = prompts.GetReviewData()->PostCount;
        if (promptCount == count) return;
        // A document made on its first read starts at 0; only a saved change counts.
        if (!promptCount && count == 0) {
            promptCount = 0;
            return;
        }
        // Saved with the step that changed it, in the same frame.
        const auto stored = StoredPostCount();
        // A count that is changed but not yet stored is left for a later poll: with 3 in hand and
        // 2 stored nothing prints, and promptCount stays as it was, so the line comes once 3 is
        // stored.
        if (stored != count) return;
        promptCount = count;
        Print("prompt postcount " + std::to_string(count));
    }

    // Converts the app's wall ticks to milliseconds since the Unix epoch; one second past the
    // epoch gives 1000. Each move of the test clock has to be followed by this call, or the
    // server's times fall behind the app's.
    void SyncServerClock() {
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Four kinds of work count as open: unary calls, work posted to the main thread, the thread
    // pool and downloads. An asset handler without an HTTP client has no downloads to wait for.
    bool Idle() const {
        const auto& http = app->Asset()->HttpClient();
        return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0 && Engine::ThreadPool::IsIdle() &&
               (!http || http->PendingCount() == 0);
    }

    // The notification screen waits frames before its tabs load, which no call shows.
    bool NoticesOpening() {
        Tamsine::Home::HomeScene* scene = homeScene.Get();
        Tamsine::Notification::Presenter* notices = scene ? scene->NotificationPresenter() : nullptr;
        return notices && notices->IsOpening();
    }

    // Work in flight is drained before time moves, so answers arrive at the same test time on a
    // fast and on a slow machine. The wait is bounded by DrainWaitSeconds; after that the frame
    // runs anyway.
    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        clock.Advance(FrameSeconds);
        SyncServerClock();
        // The app's manager ticks the clock streams (the minute tick and the like) every frame.
        Tamsine::TimeUtility::Update();
        Poll();
    }

    // Tests the condition before the first frame, so one that already holds costs no time. The
    // second test after the loop accepts a condition that came true in the very last frame.
    template <class Done>
    void Until(Done done) {
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        if (!done()) throw Engine::InvalidOperationException("the command did not finish");
    }

    // What other threads owe the main loop, handed over while game time stands still.
    void DrainWithoutFrames() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        Poll();
        // Each command ends with a flush here or in Settle, so a program reading the output
        // through a pipe gets a command's lines without waiting for the buffer to fill.
        std::cout.flush();
    }

    // The first frame lets the command take effect, as its work may start only then; the loop runs
    // until nothing is open, and the last frame lets the results reach the screen and the trace.
    // It does not fail when the limit is reached.
    void Settle() {
        Frame();
        for (int i = 0; i < SettleFrameLimit && (!Idle() || NoticesOpening()); ++i) Frame();
        Frame();
        std::cout.flush();
    }

    // Members are destroyed from the bottom up. The clock stands first, so it is there before and
    // after everything that runs on it.
    Engine::TestClock clock;
    // Texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Declared after the plugin it registers, since it is initialised from it and has to go before
    // it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // Optional because the folder is made only after the content folder has been checked.
    std::optional<MasterFolder> masters;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    // The app gets this counter at its start and Idle reads it. It stands above app, so it
    // outlives it.
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    // Set by Found. It is empty before the first load, so whatever polls with it has to cope with
    // null.
    Engine::ObjectRef<Tamsine::Home::HomeScene> homeScene;
    std::unique_ptr<HomeProbe::ModelCommands> modelCommands;
    std::unique_ptr<HomeProbe::BarCommands> barCommands;
    std::unique_ptr<HomeProbe::NewPostCommands> newPostCommands;
    std::unique_ptr<HomeProbe::LinkCommands> linkCommands;
    // The sign-in answer's forced news, held back for the news command.
    std::vector<pb::NewsInfo> forcedNews;
    Engine::CompositeDisposable subscriptions;
    Engine::Disposable eventSubscription;
    Tamsine::Home::HomeModel* eventModel = nullptr;
    // How far PrintSent has got in the server's list of calls.
    Tools::SentCallCursor callsSeen;
    bool tracing = false;
    // Ids and not addresses, because a new screen may be placed where a closed one was.
    std::set<std::int32_t> screensSeen;
    std::set<std::int32_t> dialogsSeen;
    bool splashShown = false;
    // The last count reported or taken as the baseline; empty while no document is known.
    std::optional<std::int32_t> promptCount;
    std::size_t loadsEnded = 0;
    // Property name -> the object last got and its number; names built again since.
    std::map<std::string, std::pair<const void*, int>> numbers;
    std::set<std::string> stale;
    // Shared by all names and never reset, so a number is not given to two objects.
    int lastNumber = 0;
};

// Later --seed, --master, --content, --start, --draft and --saved-drafts options replace earlier
// ones, while --args, --temp and --pref add up.
Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // An empty argument does not count as a value, so --seed "" is reported as incomplete.
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        // Takes everything up to the next word that starts with two dashes, possibly nothing. The
        // texts are checked only in MakeSceneArgs, after the sign-in.
        if (name == "--args") {
            while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) arguments.sceneArgs.push_back(argv[++i]);
        } else if ((name == "--seed" || name == "--master" || name == "--content") && hasValue) {
            (name == "--seed" ? arguments.seedFile : name == "--master" ? arguments.masterFolder : arguments.contentFolder) =
                argv[++i];
        } else if (name == "--start" && hasValue) {
            arguments.startTicks = ParseStart(argv[++i]);
        } else if (name == "--draft" && hasValue) {
            arguments.draft = argv[++i];
        } else if (name == "--saved-drafts" && hasValue) {
            arguments.savedDrafts = HomeProbe::NewPostCommands::ParseSavedDrafts(argv[++i]);
        } else if ((name == "--temp" || name == "--pref") && hasValue) {
            (name == "--temp" ? arguments.temps : arguments.prefs).push_back(ParseSetting(argv[++i], name.c_str()));
        } else {
            // An option without its value also ends here, because the branches above ask for
            // hasValue.
            throw UsageError{"unknown or incomplete argument '" + name + "' (see --help)"};
        }
    }
    if (arguments.seedFile.empty()) throw UsageError{"--seed FILE is required (see --help)"};
    if (arguments.contentFolder.empty()) throw UsageError{"--content DIR is required (see --help)"};
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the parsing, so help works without the required options.
    if (Tools::AsksForHelp(argc, argv)) {
        std::string usage = Usage;
        // The number is the length of the marker, both percent signs included: "%LINES%" has 7
        // characters. Change the two together.
        usage.replace(usage.find("%LINES%"), 7, HomeProbe::BarCommands::PrintedLines);
        usage.replace(usage.find("%BARS%"), 6, HomeProbe::BarCommands::UsageLines);
        usage.replace(usage.find("%MODEL%"), 7, HomeProbe::ModelCommands::UsageLines);
        usage.replace(usage.find("%NEWPOST%"), 9, HomeProbe::NewPostCommands::UsageLines);
        usage.replace(usage.find("%NEWPOSTLINES%"), 14, HomeProbe::NewPostCommands::PrintedLines);
        usage.replace(usage.find("%DRAFTS%"), 8, HomeProbe::NewPostCommands::OptionLines);
        usage.replace(usage.find("%LINKS%"), 7, HomeProbe::LinkCommands::UsageLines);
        usage.replace(usage.find("%LINKLINES%"), 11, HomeProbe::LinkCommands::PrintedLines);
        std::cout << usage;
        return 0;
    }
    Arguments arguments;
    try {
        arguments = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "homeprobe: " << error.message << '\n';
        return 2;
    }
    // Takes a function that builds the probe and returns the handler for the lines. Building it in
    // there, and not before, puts errors of the start in the same hands as errors of a command.
    return Tools::RunScriptLines<UsageError>("homeprobe", [&] {
        // The returned handler owns the probe. A shared pointer lets the handler be copied, and
        // the probe is taken down when the last copy goes.
        auto probe = std::make_shared<Probe>(arguments);
        return [probe](const std::vector<std::string>& words, const std::string& line) { probe->Run(words, line); };
    });
}
