// postprobe: the app's base post list and the feeds under the test clock, against an in-process seeded local
// server, signed in as the seed's first account, driven by a script on stdin.
//
//   postprobe --seed FILE [--master DIR] [--content DIR] [--banned-gif ID,...] [--pin-limit N] [--no-session] < SCRIPT
//
// Frames are 1/60 s; each command runs to its end (its calls answered and handled) before the
// next line is read. Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a
// malformed line.

#include <google/protobuf/util/json_util.h>
#include <grpcpp/support/client_interceptor.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/master/BannedGiphyRepository.h"
#include "app/master/MasterHandler.h"
#include "app/master/SettingRepository.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeSceneParam.h"
#include "app/post/FavoritePostModel.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/Model.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/TrendPostModel.h"
#include "app/post/FeedPage.h"
#include "app/post/PublishOptionExtension.h"
#include "app/avatar/AvatarCreator.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "tools/ProbeCalls.h"
#include "tools/RpcCallLines.h"
#include "localserver/SeedFile.h"
#include "localserver/SocialStore.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/LoopbackApplication.h"
#include "tools/UnaryCallCounter.h"
#include "tools/postprobe/CollabCommands.h"
#include "tools/postprobe/GridCommands.h"
#include "tools/postprobe/ViewerCommands.h"

namespace {

// main swaps the %VIEWER% marker for the usage lines of the viewer, collab and grid commands. It
// looks the marker up by this exact text, and replace throws when the position is not found, so
// the marker has to stay in the text for --help to work.
constexpr const char* Usage =
    "usage: postprobe --seed FILE [--master DIR] [--content DIR] [--banned-gif ID,...] [--pin-limit N]\n"
    "                 [--no-session] < SCRIPT\n"
    "\n"
    "Runs the app's post list (the base list, whose paging does nothing) and the feeds, on one shared\n"
    "post-event stream, under the test clock (frames of 1/60 s) against an in-process local server\n"
    "seeded from FILE (master tables from DIR), signed in as the seed's first account, with the\n"
    "preference store and local database of PLUMETTA_DATA. --banned-gif fills the banned GIF master\n"
    "with those GIF ids (a sticker's id is its GIF address); --pin-limit fills the settings master\n"
    "with that pin limit (any int32; 0 reads as the default); --no-session gives the lists no server\n"
    "client. --content DIR (an avatar-content generate folder, served on loopback) dresses the viewer's\n"
    "picture rig. Every command runs to its end. Commands, one per line:\n"
    "  convert JSON                one pb.PostInfo in protobuf JSON, converted, not listed ->\n"
    "                              post ID type TYPE origin OID thumbs N count C pinned B likes L liked B\n"
    "                              options MASHUP MIX rental B self B shop B, then per picture\n"
    "                              thumb ID banned B avatars A,... origin A,... deco CAT:ID,... blur N\n"
    "                              filter F rental B ('-' for an empty list or filter)\n"
    "  add JSON [top] [shift]      lists the converted post -> added ID | added none\n"
    "  print                       -> list ID,... | list -\n"
    "  scope open NAME | scope close NAME   an ignore-view-update scope kept as NAME\n"
    "  event delete ID | event block MID | event unfav ID | event rename MID AVATARID NAME\n"
    "  names ID                    -> names ID A:NAME,... over all pictures\n"
    "  like ID | unlike ID         switches the post's like toggle (nothing when it already is)\n"
    "  quickundo ID                likes and takes it back in the same frame\n"
    "  pin ID | unpin ID | delete ID (-> delete RESULT) | morepics INDEX\n"
    "  state ID                    -> state ID likes L liked B pinned B thumbs N more B\n"
    "  pincount                    -> pincount N\n"
    "  counter                     -> counter N (the stored ViewLike1st count)\n"
    "  canrelation OPTION none | canrelation OPTION FOLLOWS FOLLOWED FANSTATUS -> canrelation B\n"
    "                              (OPTION any int32; FOLLOWS, FOLLOWED 0/1; FANSTATUS a status number)\n"
    "  edgecolor FILE.png          -> header R G B A, footer R G B A (four decimals)\n"
    "  shot FILE.png               the screen as drawn now (750x1334, texts drawn) -> shot FILE\n"
    "  server fail METHOD          the next call of the RPC METHOD (DeletePost, Follow, ...; of the\n"
    "                              service that has it) answers UNAVAILABLE\n"
    "Events: count N (each value of the list's post count, from the start), removed ID,\n"
    "message TEXT, track EVENT.\n"
    "%VIEWER%"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

// 3000 frames are 50 seconds of test time. Until gives up with an error at this limit, while
// Settle just stops waiting.
constexpr int SettleFrameLimit = 3000;
constexpr double FrameSeconds = 1.0 / 60;
// Passed to the clock's PumpUntil in Frame, where open calls are waited for before test time
// moves.
constexpr double DrainWaitSeconds = 5;

// Not derived from std::exception, so handlers for the standard types let it through. main relies
// on this: its std::runtime_error handler around the Probe does not touch a UsageError, which goes
// on to the script runner.
struct UsageError {
    std::string message;
};

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// Joins with commas and gives "-" for no parts, so an output line keeps its number of words. {"a",
// "b"} gives "a,b" and {} gives "-".
std::string Joined(const std::vector<std::string>& parts) {
    if (parts.empty()) return "-";
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

// Text that is no number, a number too big for long long, trailing characters and a value outside
// low to high all end in the same UsageError. With the range 0 to 3 for SORT, "4" gives "SORT
// takes a whole number from 0 to 3: 4".
long long ParseInteger(const std::string& text, long long low, long long high, const char* what) {
    // stoll throws on text without digits and on overflow. Both are dropped here so that control
    // falls through to the one UsageError below.
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first character it cannot use, so the used length must cover the
        // whole text: "12x" parses as 12 with used 2 of 3 and is refused.
        if (used == text.size() && value >= low && value <= high) return value;
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

// Turns protobuf JSON into a message or throws a UsageError. The parser runs with its default
// options, under which a field name the message does not have is an error too, so a misspelt field
// does not pass unnoticed.
pb::PostInfo ParsePost(const std::string& json) {
    pb::PostInfo post;
    // Blank text is refused before the parser sees it, so a command without its JSON gets the same
    // error as malformed JSON.
    if (json.find_first_not_of(" \t") == std::string::npos ||
        !google::protobuf::util::JsonStringToMessage(json, &post).ok())
        throw UsageError{"not a pb.PostInfo in JSON: " + json};
    return post;
}

// The part of a command line after its first word.
std::string RestOf(const std::string& line, const std::string& command) {
    // The command is the line's first word, so the first match is the command itself. The raw line
    // is cut, not rebuilt from the words, because spaces inside JSON strings must survive.
    const auto at = line.find(command);
    return line.substr(at + command.size());
}

// An empty string or list means the option was not given; main takes no empty value for an option.
// The pin limit is optional instead, because 0 is a value a script may ask for and differs from
// leaving the settings master unfilled.
struct Arguments {
    std::string seedFile;
    std::string contentFolder;
    std::string masterFolder;
    std::vector<std::string> bannedGifs;
    std::optional<std::int32_t> pinLimit;
    bool noSession = false;
};

// The base list with paging that does nothing.
class ProbeList final : public Tamsine::Post::Model {
public:
    using Model::Model;
    // Called with each event before the base class handles it. It may be empty, in which case
    // nothing is printed; Probe sets it after construction, so events sent by the constructor
    // would not be printed.
    std::function<void(Tamsine::UserEvent)> onTrack;

protected:
    // Completes at once without touching the list, so that its contents depend on the script's
    // add, delete and event commands and not on loaded pages.
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override { co_return; }
    // Reports the event and then passes it on. Without the second call the base class would no
    // longer do its own work for the event, and what the probe shows would differ from the app.
    void SendUserEvent(Tamsine::UserEvent userEvent) override {
        if (onTrack) onTrack(userEvent);
        Model::SendUserEvent(userEvent);
    }
};

// Owns the server, the application, the lists and the command groups for a whole run. The
// constructor builds them in order of need, Run executes one line, and the destructor takes them
// down by hand because many hold raw pointers or references to one another.
class Probe {
public:
    // Starts the server first, then the application, signs in, and only then builds the lists,
    // which take pointers into the signed-in user's models and the local database. From SignIn on
    // it runs frames, so whatever Frame uses must exist by then.
    explicit Probe(const Arguments& arguments) {
        // The reference screen the viewer is laid out and shot on.
        Engine::Screen::SetResolution(750, 1334);
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        LocalServer::ServerOptions options;
        // The server reads its time from the same clock object that SyncServerClock sets after
        // each frame, so server times follow test time.
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        // Loaded before the server starts, so the tables are in place before the application can
        // ask for them.
        if (!arguments.masterFolder.empty()) server->master().LoadFolder(arguments.masterFolder);
        server->Start();
        // Gives the ids of the seed's accounts. The first one is signed in, and an empty result
        // leaves no one to sign in as, which counts as a bad argument.
        const auto uids = LocalServer::ApplySeedFile(*server, arguments.seedFile);
        if (uids.empty()) throw UsageError{"the seed has no account to sign in as"};

        configuration = Tools::LoopbackConfiguration(*server);
        // The counter goes to the application so that Idle can later tell whether calls are still
        // in flight.
        app = Tools::StartApplication(root, configuration, unaryCalls);
        // Both masters are filled before sign-in and before the lists exist, so no list works with
        // the unfilled values first.
        FillBannedGifs(arguments.bannedGifs);
        if (arguments.pinLimit) FillPinLimit(*arguments.pinLimit);
        SignIn(uids.front());
        // No scene takes the start-up splash down here; the viewer is shot without it.
        for (int i = 0; i < 120 && !app->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frame();
        // The loop above waits for the splash to appear, at most 120 frames or 2 seconds, and
        // leaves early once it is there. Removing it without that wait could come too soon and
        // leave a splash that shows up later over the viewer.
        app->Layer()->ForceRemove(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash});

        // Opened before the viewer commands are built, so the picture rig finds its content
        // managers already set.
        if (!arguments.contentFolder.empty()) OpenContent(arguments.contentFolder);

        auto& user = *app->UserModel();
        auto* network = &app->NetworkEntity();
        Tamsine::Post::Model::ClientGetter getClient;
        // With --no-session the getter stays empty, which is how the lists are told that there is
        // no server client. Otherwise the client is looked up at each use, not kept from the time
        // of construction.
        if (!arguments.noSession) getClient = [network] { return network->GetClientEntity(); };
        // The base list and all the feeds get the same events subject, so an event sent into it by
        // one of them or by the event command goes out on the stream they share. They also get
        // pointers into the application and must be gone before it is.
        list = std::make_unique<ProbeList>(&user.FollowEntity, &user.UserFanEntity, &user.FavoritePostEntity,
                                           &user.AccountEntity, getClient, events, app->LocalDbAccessor(),
                                           &app->LocalDbAccessor()->TrackEventCountAccessor(), app->Master(),
                                           [](const std::string& text) { std::cout << "message " << text << '\n'; });
        list->onTrack = [](Tamsine::UserEvent userEvent) {
            std::cout << "track " << Engine::Enums::ToString(userEvent) << '\n';
        };
        // The feed's type is deduced from the unique_ptr passed in, so one lambda builds each
        // model with this constructor signature. Messages of all feeds print alike, without the
        // feed's name.
        const auto makeFeed = [&]<class Feed>(std::unique_ptr<Feed>& feed) {
            feed = std::make_unique<Feed>(&user.FollowEntity, &user.UserFanEntity, &user.FavoritePostEntity,
                                          &user.AccountEntity, getClient, events, app->LocalDbAccessor(),
                                          &app->LocalDbAccessor()->TrackEventCountAccessor(), app->Master(),
                                          [](const std::string& text) { std::cout << "message " << text << '\n'; });
        };
        auto* db = app->LocalDbAccessor();
        // Built apart from makeFeed because its constructor takes two more accessors in front: the
        // history of viewed posts and the stored like counts of own posts.
        home = std::make_unique<Tamsine::Post::HomePostModel>(
            &db->ViewedPostIdsHistory(), &db->SelfPostLikeCountAccessor(), &user.FollowEntity, &user.UserFanEntity,
            &user.FavoritePostEntity, &user.AccountEntity, getClient, events, db, &db->TrackEventCountAccessor(),
            app->Master(), [](const std::string& text) { std::cout << "message " << text << '\n'; });
        makeFeed(favorites);
        makeFeed(hashtags);
        makeFeed(collabs);
        makeFeed(arrivals);
        makeFeed(trend);
        makeFeed(one);
        // Kept for the server fav and unfav commands, which act in the store as this account.
        uid = uids.front();
        // Held as a member, so the property the subscription listens to lives as long as the probe
        // does.
        count = list->PostGroupInfosCountRp();
        subscriptions.Add(count.Subscribe([](std::int32_t value) { std::cout << "count " << value << '\n'; }));
        // The viewer commands reach the probe through callbacks: a feed lookup, a way to run
        // frames until things are quiet, and an error reporter that throws UsageError. They need
        // to know neither Probe nor its error type.
        viewer = std::make_unique<PostProbe::ViewerCommands>(
            *app->Layer(), user.FollowEntity, [this](const std::string& name) { return FeedNamed(name); },
            [this] { Settle(); }, [](const std::string& message) { throw UsageError{message}; });
        // The collab commands need the user's own avatar model, so a sign-in that left no profile
        // is a failure of the application and not of the arguments.
        auto* self = user.ProfileEntity.MyselfClientUserModel();
        if (!self) throw Engine::InvalidOperationException("the signed-in user has no profile");
        collab = std::make_unique<PostProbe::CollabCommands>(
            *app->Layer(), *viewer, self->Basic().Avatar(), &app->LocalDbAccessor()->CoordPostSettingAccessor(),
            [this] { Settle(); }, [](const std::string& message) { throw UsageError{message}; });
        // The viewer and the collab commands need each other. The collab commands take the viewer
        // in their constructor, and the viewer gets its parts and its screen printer afterwards,
        // once both exist.
        viewer->SetParts(collab->Parts(app->Master()));
        viewer->SetScreenPrinter([this] { collab->PrintScreens(); });
        // Holds on to the viewer, the favorites and the collab feed, so it has to be built after
        // them and released before them.
        grids = std::make_unique<PostProbe::GridCommands>(
            *app->Layer(), *viewer, [this](const std::string& name) { return FeedNamed(name); }, *favorites, *collabs,
            user.FollowEntity, [this] { Settle(); }, [](const std::string& message) { throw UsageError{message}; });
        subscriptions.Add(list->PostRemovedObservable().Subscribe(
            [](const Tamsine::Post::Model::PostInfoPtr& post) { std::cout << "removed " << post->postId << '\n'; }));
        // Lets the start-up work finish, so its calls and output do not mix with those of the
        // first command.
        Settle();
        // Moves the print position past the calls made so far. Without this the first command
        // would print the calls of start-up and sign-in as its own.
        printedCalls.printed = server->rpcScript().CallCount();
    }

    // Releases users before the things they use: command groups, subscriptions, feeds, the
    // application, the content and at last the server. The order is written out because the links
    // between them are raw pointers and references.
    ~Probe() {
        // The grids refer to the viewer, and the viewer holds parts made by the collab commands,
        // hence grids, viewer, collab.
        grids.reset();
        viewer.reset();
        collab.reset();
        // Ended before the lists go, so that taking them down prints no further count or removed
        // lines.
        subscriptions.Dispose();
        scopes.clear();
        // The feeds are disposed together while all of them still exist, and freed one by one
        // after that.
        for (Tamsine::Post::Model* feed : Feeds()) feed->Dispose();
        home.reset();
        favorites.reset();
        hashtags.reset();
        collabs.reset();
        arrivals.reset();
        trend.reset();
        one.reset();
        list.reset();
        // The application comes after all the lists, since they hold pointers into its user model,
        // local database and master handler.
        app->Dispose();
        app.reset();
        // Set only when --content was given. The creators keep static pointers to the content's
        // assets and items, so these are cleared before the content itself is freed.
        if (content) {
            Tamsine::Post::PostAtelierCreator::SetManager(nullptr, nullptr);
            Tamsine::RoomCreator::SetManager(nullptr, nullptr);
            Tamsine::AvatarCreator::SetManager(nullptr, nullptr, nullptr);
            content.reset();
        }
        // The server goes down last, so the application's client still has its other end while it
        // is being disposed.
        server->Shutdown();
    }

    // Runs one script line whose words are not empty. The probe's own commands are tried first,
    // then RunFeed, then the collab, grid and viewer groups. The groups return whether they took
    // the line, so a name may be shared: a later handler sees only what the earlier ones declined.
    // A command that throws skips the settling and printing at the end.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        // Counts the words after the command, so argumentsAre(1) wants two words in all.
        const auto argumentsAre = [&](std::size_t n) {
            if (words.size() != n + 1)
                throw UsageError{Tools::ArgumentCountMessage(command, n)};
        };
        if (command == "convert") {
            // Shows the result of the conversion only; the post does not enter the list, so state
            // or like cannot find it afterwards.
            const auto post = list->GetPostInfo(ParsePost(RestOf(line, command)));
            PrintPost(*post);
        } else if (command == "add") {
            // Gets the raw rest of the line, because splitting into words would break JSON that
            // contains spaces.
            RunAdd(RestOf(line, command));
        } else if (command == "print" && words.size() == 1) {
            // Reached by print alone. With a feed's name the word count is 2, and the line goes on
            // to RunFeed.
            std::vector<std::string> ids;
            for (const auto& post : list->PostInfos()) ids.push_back(post->postId);
            std::cout << "list " << Joined(ids) << '\n';
        } else if (command == "scope") {
            argumentsAre(2);
            if (words[1] == "open") {
                // Checked before opening, because emplace keeps the old entry under a taken name
                // and the newly opened scope would have no name to close it by.
                if (scopes.count(words[2])) throw UsageError{"scope " + words[2] + " is open already"};
                scopes.emplace(words[2], list->IgnoreViewUpdateScope());
            } else if (words[1] == "close") {
                const auto found = scopes.find(words[2]);
                if (found == scopes.end()) throw UsageError{"no open scope " + words[2]};
                // Copied out and erased before disposal, so the name is free again even if the
                // updates released by Dispose throw.
                auto scope = found->second;
                scopes.erase(found);
                scope.Dispose();
            } else {
                throw UsageError{"scope takes open NAME or close NAME"};
            }
        } else if (command == "event") {
            RunEvent(words);
        } else if (command == "names") {
            argumentsAre(1);
            std::vector<std::string> names;
            // Goes picture by picture, own avatars before those of the origin post, and prints
            // duplicates as they come. Avatars 12 and 7 named Foo and Bar give "12:Foo,7:Bar".
            for (const auto& picture : Post(words[1])->thumbInfos.Value())
                for (const auto* avatars : {&picture->postThumbAvatarInfos, &picture->originPostThumbAvatarInfos})
                    for (const auto& avatar : *avatars)
                        names.push_back(std::to_string(avatar.avatarId) + ":" + avatar.avatarName.Value());
            std::cout << "names " << words[1] << ' ' << Joined(names) << '\n';
        } else if (command == "like" || command == "unlike" || command == "quickundo") {
            argumentsAre(1);
            const auto& like = Post(words[1])->likeModel;
            // A converted post may have no like toggle, for which the state command prints liked
            // false; switching it is an error.
            if (!like) throw UsageError{words[1] + " has no like toggle"};
            if (command == "quickundo") {
                // No frame runs between the two calls, so both happen at the same test time and
                // before any answer can arrive.
                like->SetIsOn(true);
                like->SetIsOn(false);
            } else {
                like->SetIsOn(command == "like");
            }
        } else if (command == "pin" || command == "unpin") {
            argumentsAre(1);
            // The coroutine has to be kept in a variable and driven by Until, since nothing moves
            // on the test clock unless frames are run.
            Engine::Task<void> pinning = command == "pin" ? list->AddPinPost(words[1]) : list->RemovePinPost(words[1]);
            Until([&] { return pinning.IsCompleted(); });
            // There is no value to read here; Result is called for the failure the task may carry,
            // so that a failed pin does not pass as done.
            pinning.Result();
        } else if (command == "delete") {
            argumentsAre(1);
            Engine::Task<pb::DeletePostResponse::ResultType> deleting = list->DeletePostAsync(words[1]);
            Until([&] { return deleting.IsCompleted(); });
            // Prints the enum's name and not its number, so a refusal by the server reads as a
            // normal result line and the script goes on.
            std::cout << "delete " << pb::DeletePostResponse::ResultType_Name(deleting.Result()) << '\n';
        } else if (command == "morepics") {
            argumentsAre(1);
            Engine::Task<void> loading =
                list->MoreLoadHorizontalAsync(static_cast<int>(ParseInteger(words[1], INT32_MIN, INT32_MAX, "morepics")));
            Until([&] { return loading.IsCompleted(); });
            loading.Result();
        } else if (command == "state") {
            argumentsAre(1);
            const auto post = Post(words[1]);
            // The number of thumbs is that of the pictures held now, so it can be compared before
            // and after morepics; "more" tells whether the post has further ones to load.
            std::cout << "state " << post->postId << " likes " << post->likeCount.Value() << " liked "
                      << TextOfBool(post->likeModel && post->likeModel->IsOn().Value()) << " pinned "
                      << TextOfBool(post->isPinned.Value()) << " thumbs " << post->thumbInfos.Value().size() << " more "
                      << TextOfBool(post->hasMoreThumb) << '\n';
        } else if (command == "pincount") {
            argumentsAre(0);
            std::cout << "pincount " << app->UserModel()->AccountEntity.PostPinCountProperty().Value() << '\n';
        } else if (command == "counter") {
            argumentsAre(0);
            std::cout << "counter "
                      << app->LocalDbAccessor()->TrackEventCountAccessor().GetCount(Tamsine::UserEvent::ViewLike1st)
                      << '\n';
        } else if (command == "canrelation") {
            RunCanRelation(words);
        } else if (command == "edgecolor") {
            argumentsAre(1);
            RunEdgeColor(words[1]);
        } else if (command == "shot") {
            argumentsAre(1);
            // The native texts' pictures come a few a frame.
            for (int i = 0; i < 60; ++i) Frame();
            // Sixty frames, 1 second of test time, have passed by now. The screen is then drawn
            // once explicitly, so the picture written next shows the state after them.
            Engine::CameraRenderer::RenderFrame();
            if (!Engine::Screenshot::WritePng(words[1])) throw Engine::IOException("the screen could not be written to " + words[1]);
            const std::string& file = words[1];
            // The file is written under the full name, but the line drops a trailing ".png":
            // "out/a.png" prints "shot out/a".
            std::cout << "shot " << (file.ends_with(".png") ? file.substr(0, file.size() - 4) : file) << '\n';
        } else if (RunFeed(words)) {
        } else if (collab->Run(words)) {
        } else if (grids->Run(words)) {
        } else if (viewer->Run(words)) {
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Waits for what the command set off beyond its own task, such as answers and their
        // handling, before the calls are printed. In the other order a late call would appear
        // under the next command.
        Settle();
        PrintSent();
    }

private:
    // Gives null for an unknown name and leaves the error to the caller. The base list has no name
    // here, so the viewer and grid commands can open feeds but not that list.
    Tamsine::Post::Model* FeedNamed(const std::string& name) const {
        if (name == "home") return home.get();
        if (name == "fav") return favorites.get();
        if (name == "tag") return hashtags.get();
        if (name == "collab") return collabs.get();
        if (name == "new") return arrivals.get();
        if (name == "trend") return trend.get();
        if (name == "one") return one.get();
        return nullptr;
    }

    // The feeds without the base list, in the form the destructor needs to dispose them in one
    // loop.
    std::vector<Tamsine::Post::Model*> Feeds() const {
        return {home.get(), favorites.get(), hashtags.get(), collabs.get(), arrivals.get(), trend.get(), one.get()};
    }

    // The cursor remembers how far the server's call log has been printed, so a command shows the
    // calls made since the last one.
    void PrintSent() {
        Tools::PrintSentCalls(server->rpcScript(), printedCalls);
    }

    // Runs frames until the task is done and hands back its result. It serves tasks with and
    // without a value, since returning a void expression is allowed in a template for void.
    template <class T>
    T Wait(Engine::Task<T> task) {
        Until([&] { return task.IsCompleted(); });
        return task.Result();
    }

    // Tells init from more and refuses other words. It is evaluated as an argument of the load, so
    // a wrong word stops the command before the load starts.
    static bool IsInit(const std::string& word) {
        if (word != "init" && word != "more") throw UsageError{"takes init or more: " + word};
        return word == "init";
    }

    // Output direction: an empty value is printed as "-" so that it stays visible as a word.
    static std::string OrDash(const std::string& text) { return text.empty() ? std::string("-") : text; }
    // Input direction of the same convention: a script cannot write an empty word, so "-" stands
    // for one.
    static std::string FromDash(const std::string& text) { return text == "-" ? std::string() : text; }

    // The wire post the server holds, or a bare own solo post of that id.
    std::shared_ptr<const pb::PostInfo> PostOfServer(const std::string& id) {
        const auto mid = app->UserModel()->AccountEntity.Mid();
        // Asks for the post as the signed-in user sees it. The local server's copy is preferred;
        // the bare one below is for ids it does not hold.
        if (auto post = server->posts().PostFor(mid, id)) return std::make_shared<const pb::PostInfo>(std::move(*post));
        pb::PostInfo post;
        post.set_post_id(id);
        // The picture's profile carries the signed-in user's mid, which is what makes the bare
        // post an own one.
        post.add_image_list()->mutable_solo_v2()->mutable_profile()->set_mid(mid);
        return std::make_shared<const pb::PostInfo>(std::move(post));
    }

    // Matches on both the command and its number of words, and returns false without side effects
    // if nothing fits. A wrong number of words therefore falls through to the other groups and may
    // end as "not a command", while a wrong word within a match throws its own message.
    bool RunFeed(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        // The words after the command. It hides the member of the same name within this method.
        const auto count = words.size() - 1;
        using Tamsine::Home::VisitType;
        if (command == "home" && (count == 2 || (count == 3 && words[3] == "self"))) {
            // The last arm throws in place of giving a value, which the conditional operator
            // allows, so kind is never left without a valid choice.
            const auto kind = words[1] == "recommend"  ? VisitType::Recommend
                              : words[1] == "timeline" ? VisitType::Timeline
                              : words[1] == "other"    ? VisitType::FreeWord
                                                       : throw UsageError{"home takes recommend, timeline or other"};
            // A refused argument is printed as a result line, so a script can show it and carry
            // on. Other exceptions, including the UsageError of IsInit, leave the command.
            try {
                Wait(home->LoadListAsync(kind, IsInit(words[2]), count == 3));
            } catch (const Engine::ArgumentOutOfRangeException& error) {
                std::cout << "error ArgumentOutOfRange " << error.ParamName() << '\n';
            }
        } else if (command == "viewed" && count == 1) {
            home->AddViewedList(words[1]);
        } else if (command == "history" && count == 0) {
            std::cout << "history " << Joined(app->LocalDbAccessor()->ViewedPostIdsHistory().GetAll()) << '\n';
        } else if (command == "fromcoord" && count >= 1) {
            RunFromCoord(words);
        } else if (command == "prevlike" && count == 1) {
            // Starts at 0, so the line has a defined number to print even when no earlier count is
            // found.
            std::int64_t previous = 0;
            const bool found = home->TryGetPreviousLikeCount(words[1], previous);
            std::cout << "prevlike " << words[1] << ' ' << TextOfBool(found) << ' ' << previous << '\n';
        } else if (command == "fav" && count == 1) {
            if (words[1] == "init")
                Wait(favorites->Init());
            else if (words[1] == "more")
                Wait(favorites->MoreLoadAsync());
            else if (words[1] == "reload")
                Wait(favorites->ReloadAsync());
            else
                throw UsageError{"fav takes init, more or reload"};
        } else if (command == "tag" && count == 3) {
            // The range is checked before the cast, so the request carries a sort number from 0 to
            // 3.
            const auto sort = static_cast<pb::SearchPostRequest::SortType>(ParseInteger(words[2], 0, 3, "SORT"));
            Wait(hashtags->LoadAsync(words[1], sort, IsInit(words[3])));
        } else if (command == "collab" && count == 3) {
            const auto filter = static_cast<pb::GetCollabListRequest::FilterType>(ParseInteger(words[2], 0, 2, "FILTER"));
            Wait(collabs->LoadAsync(words[1], filter, IsInit(words[3])));
        } else if (command == "new" && count == 1) {
            Wait(arrivals->LoadAsync(IsInit(words[1])));
        } else if (command == "trend" && count == 1) {
            Wait(trend->LoadAsync(IsInit(words[1])));
        } else if (command == "one" && count == 1) {
            const auto post = Wait(one->LoadPostAsync(words[1]));
            // The load may end without a post, which prints "one none" and is no error.
            std::cout << "one " << (post ? post->postId : std::string("none")) << '\n';
        } else if (command == "print" && count == 1) {
            PrintFeed(words[1]);
        } else if (command == "server" && count == 2 && (words[1] == "fav" || words[1] == "unfav")) {
            // Writes straight into the server's store as the signed-in account. No call is made by
            // the application, so this stands for a change from elsewhere that a feed meets when
            // it next loads.
            if (words[1] == "fav")
                server->social().Favorite(uid, words[2]);
            else
                server->social().Unfavorite(uid, words[2]);
        } else if (command == "server" && count == 2 && words[1] == "fail") {
            FailNextCall(words[2]);
        } else {
            return false;
        }
        return true;
    }

    // Resolves the short method name to its full RPC path and queues one failing outcome for that
    // path. A name that does not resolve is an error at once, which keeps a typing mistake from
    // looking like a call that succeeded.
    void FailNextCall(const std::string& method) {
        const auto path = Tools::MethodPathOf(method);
        if (!path) throw UsageError{"server fail takes the name of one RPC (DeletePost, Follow, ...): " + method};
        server->rpcScript().Enqueue(*path, LocalServer::RpcOutcome{grpc::StatusCode::UNAVAILABLE, "postprobe"});
    }

    // Builds the scene parameters the home screen would get on coming back, runs the load and
    // prints the two values it returns. At most one parameter is put in, and "none" leaves the
    // list empty.
    void RunFromCoord(const std::vector<std::string>& words) {
        namespace Home = Tamsine::Home;
        Tamsine::Post::HomePostModel::SceneArgs args;
        const auto& kind = words[1];
        // The branches check the word count with the kind. The last one is inverted: it throws
        // unless the line is exactly "fromcoord none". For "fromcoord return - S1" the post id
        // becomes empty and the shop id is "S1".
        if (kind == "return" && words.size() == 4)
            args.emplace_back(Home::HomeSceneParam::ReturnFromCoordParamKey,
                              Home::ReturnFromCoordParam{FromDash(words[2]), FromDash(words[3])});
        else if (kind == "solo" && words.size() == 3)
            args.emplace_back(Home::HomeSceneParam::SoloPostFinishedParamKey,
                              Home::SoloPostFinishedParam{PostOfServer(words[2])});
        else if (kind == "collab" && words.size() == 3)
            args.emplace_back(Home::HomeSceneParam::CollabFinishedParamKey,
                              Home::CollabFinishedParam{"", "", false, PostOfServer(words[2])});
        else if (kind != "none" || words.size() != 2)
            throw UsageError{"fromcoord takes return POSTID SHOPID, solo POSTID, collab POSTID or none"};
        // Loads as the recommend list whatever the kind. The command itself has no choice of list.
        const auto [toast, shop] = Wait(home->LoadListFromCoordAsync(args, Tamsine::Home::VisitType::Recommend));
        std::cout << "fromcoord toast " << TextOfBool(toast) << " shop " << OrDash(shop) << '\n';
    }

    // Prints two lines: the listed ids, then whether more can load, the cursor and the total. The
    // cursor comes from the feed's own offset where it exposes one and otherwise from the last
    // listed id; total stays 0 except for collab.
    void PrintFeed(const std::string& name) {
        Tamsine::Post::Model* feed = nullptr;
        std::string cursor;
        bool more = false;
        std::int32_t total = 0;
        if (name == "home") {
            feed = home.get();
            // Taken from the list itself, so it changes when posts are removed from the end of it.
            cursor = Tamsine::Post::FeedPage::LastListedId(*feed);
        } else if (name == "fav") {
            feed = favorites.get();
            cursor = favorites->OffsetId();
            // Two conditions must hold for this feed, so its value is worked out here and left
            // alone further down.
            more = favorites->CanMoreLoad() && favorites->HasNext();
        } else if (name == "tag") {
            feed = hashtags.get();
            cursor = hashtags->OffsetId();
        } else if (name == "collab") {
            feed = collabs.get();
            cursor = Tamsine::Post::FeedPage::LastListedId(*feed);
            total = collabs->TotalCollabCount().Value();
        } else if (name == "new") {
            feed = arrivals.get();
            cursor = arrivals->OffsetId();
        } else if (name == "trend") {
            feed = trend.get();
            cursor = std::to_string(trend->CurrentOffsetRank());
        } else if (name == "one") {
            // This feed holds no paging position, so the cursor stays empty and prints as "-".
            feed = one.get();
        } else {
            throw UsageError{"print takes home, fav, tag, collab, new, trend or one"};
        }
        // Favorites are skipped because their value was set above and would be overwritten by the
        // weaker check.
        if (name != "fav") more = feed->CanMoreLoad();
        std::vector<std::string> ids;
        for (const auto& post : feed->PostInfos()) ids.push_back(post->postId);
        std::cout << name << ' ' << Joined(ids) << '\n';
        std::cout << name << " more " << TextOfBool(more) << " cursor " << OrDash(cursor) << " total " << total << '\n';
    }

    // The viewer's rig dresses its avatars and builds its rooms from this avatar content.
    void OpenContent(const std::string& folder) {
        // A folder that cannot be opened is reported as a bad argument. A manifest that fails to
        // load afterwards counts as a failure of the application instead.
        contentSource.Take("--content", folder);
        try {
            contentSource.Open();
        } catch (const Tools::AvatarContentSource::OpenError& error) {
            throw UsageError{error.message};
        }
        // Shares the probe's clock. Once this is set, Frame moves time through the session and no
        // longer advances the clock itself.
        content = std::make_unique<Tools::ContentSession>(clock, contentSource.base());
        if (!content->LoadManifest()) throw Engine::InvalidOperationException("the content at " + folder + " did not load");
        auto* items = contentSource.items();
        // The creators take raw pointers and keep them beyond this call, so the destructor has to
        // clear these three managers before the content is freed.
        Tamsine::AvatarCreator::SetManager(&content->asset(), nullptr, items);
        Tamsine::RoomCreator::SetManager(&content->asset(), items);
        Tamsine::Post::PostAtelierCreator::SetManager(items, &content->asset().PostFilter());
    }

    void FillBannedGifs(const std::vector<std::string>& ids) {
        // Without ids the master is left as it is, not overwritten with an empty table.
        if (ids.empty()) return;
        // The master handler gives out an interface type; filling needs the concrete repository.
        // The pointer form of the cast gives null on a mismatch, which is reported below.
        auto* banned = dynamic_cast<Tamsine::Master::BannedGiphyRepository*>(&app->Master()->BannedGiphy());
        if (!banned) throw Engine::InvalidOperationException("the banned GIF master cannot be filled");
        pb::MasterData table;
        table.set_name(Tamsine::Master::BannedGiphyMasterKind::Key);
        table.set_checksum("postprobe");
        for (const auto& id : ids) table.mutable_banned_giphy()->add_data_list()->set_giphy_id(id);
        banned->Update(std::move(table));
    }

    // Puts one value into the settings table and hands it over in the same way as the banned GIFs.
    // The limit goes in unchanged, 0 and negative numbers included.
    void FillPinLimit(std::int32_t limit) {
        auto* settings = dynamic_cast<Tamsine::Master::SettingRepository*>(&app->Master()->Setting());
        if (!settings) throw Engine::InvalidOperationException("the settings master cannot be filled");
        pb::MasterData table;
        table.set_name("SettingMaster");
        table.set_checksum("postprobe");
        table.mutable_setting()->set_max_post_pin_count(limit);
        settings->Update(std::move(table));
    }

    void SignIn(const std::string& uid) {
        // Sign-in makes server calls that complete only while frames run, so it is given Until as
        // its way of waiting.
        Tools::SignInUserModel(*app->UserModel(), uid, [this](auto done) { Until(done); });
    }

    // Looks in the base list alone, so a post that is only in a feed is not found. It does not
    // return null: an unknown id throws, and callers use the result directly.
    Tamsine::Post::Model::PostInfoPtr Post(const std::string& id) const {
        auto post = list->FindPostInfo(id);
        if (!post) throw UsageError{"no listed post " + id};
        return post;
    }

    void RunAdd(const std::string& rest) {
        // The flags follow the JSON object.
        const auto end = rest.rfind('}');
        // The last closing brace ends the JSON, since nested objects have braces of their own and
        // the flags have none. In {"postId":"p1"} top shift, what follows that brace splits into
        // the flags top and shift.
        if (end == std::string::npos) throw UsageError{"add takes JSON [top] [shift]"};
        bool top = false;
        bool shift = false;
        for (const auto& flag : Tools::Words(rest.substr(end + 1))) {
            if (flag == "top")
                top = true;
            else if (flag == "shift")
                shift = true;
            else
                throw UsageError{"add takes JSON [top] [shift]: " + flag};
        }
        const auto added = list->AddPostInfo(ParsePost(rest.substr(0, end + 1)), top, shift);
        // The list may decline a post, in which case there is no id and "none" is printed.
        std::cout << "added " << (added ? added->postId : std::string("none")) << '\n';
    }

    // Builds one event from the words and sends it into the shared stream, as other parts of the
    // app would. The fields that the kind does not use keep their defaults.
    void RunEvent(const std::vector<std::string>& words) {
        using PostEvent = Tamsine::Post::Model::PostEvent;
        // Empty when the command stands alone, so the checks below fail cleanly without reading a
        // word that is not there.
        const std::string kind = words.size() > 1 ? words[1] : std::string();
        PostEvent postEvent;
        if ((kind == "delete" || kind == "unfav") && words.size() == 3) {
            postEvent.OneOf = kind == "delete" ? PostEvent::OneOfCase::DeleteByPostId : PostEvent::OneOfCase::UnFavoritePost;
            postEvent.PostId = words[2];
        } else if (kind == "block" && words.size() == 3) {
            postEvent.OneOf = PostEvent::OneOfCase::DeleteByUserMid;
            postEvent.UserMid = words[2];
        } else if (kind == "rename" && words.size() == 5) {
            postEvent.OneOf = PostEvent::OneOfCase::RenameAvatarName;
            // The new name is a single word, as the line has been split at spaces. The avatar id
            // is read over the full 64-bit range.
            postEvent.RenameAvatarEvent.emplace(words[2], ParseInteger(words[3], INT64_MIN, INT64_MAX, "rename"), words[4]);
        } else {
            throw UsageError{"event takes delete ID, block MID, unfav ID or rename MID AVATARID NAME"};
        }
        // The base list and the feeds were all given this subject, so one event command goes out
        // to all of them.
        events.OnNext(postEvent);
    }

    // Checks the publish option against no owner or against an owner made up from the numbers. It
    // takes three or five words in all; three are accepted only with "none" as the last.
    void RunCanRelation(const std::vector<std::string>& words) {
        if (words.size() != 3 && words.size() != 5)
            throw UsageError{"canrelation takes OPTION none or OPTION FOLLOWS FOLLOWED FANSTATUS"};
        // The cast takes any int32, so option numbers outside the named ones can be tried as well.
        const auto option = static_cast<pb::MixMashUpPublishOption::Enum>(
            ParseInteger(words[1], INT32_MIN, INT32_MAX, "canrelation"));
        if (words.size() == 3) {
            if (words[2] != "none") throw UsageError{"canrelation takes OPTION none or OPTION FOLLOWS FOLLOWED FANSTATUS"};
            std::cout << "canrelation " << TextOfBool(Tamsine::Post::PublishOptionExtension::CanRelation(option, nullptr))
                      << '\n';
            return;
        }
        const bool follows = ParseInteger(words[2], 0, 1, "FOLLOWS") == 1;
        const bool followed = ParseInteger(words[3], 0, 1, "FOLLOWED") == 1;
        const auto fan = static_cast<pb::FanclubJoinStatus::Enum>(ParseInteger(words[4], INT32_MIN, INT32_MAX, "FANSTATUS"));
        // A stand-alone owner: nothing of the signed-in user's state changes.
        Tamsine::UserFollowModel ownFollows(nullptr, nullptr);
        Tamsine::UserFanModel ownFans(nullptr);
        // The two flags make four cases: 1 1 is FRIEND, 1 0 FOLLOWING, 0 1 FOLLOWER and 0 0
        // NO_RELATION, seen from the signed-in side.
        const auto relation = follows && followed ? pb::FollowRelation::FRIEND
                              : follows           ? pb::FollowRelation::FOLLOWING
                              : followed          ? pb::FollowRelation::FOLLOWER
                                                  : pb::FollowRelation::NO_RELATION;
        pb::UserProfileSummary profile;
        profile.set_mid("canrelation-owner");
        profile.set_fanclub_join_status(fan);
        // Both follow states are derived from the one relation, so they cannot contradict each
        // other. The owner points into ownFans and ownFollows, which are declared before it and so
        // outlive it.
        Tamsine::ClientUser::ClientUserModel owner(profile, &ownFans, ownFollows.AddFollowingInfo(profile.mid(), relation),
                                                   ownFollows.AddFollowedInfo(profile.mid(), relation), false);
        std::cout << "canrelation " << TextOfBool(Tamsine::Post::PublishOptionExtension::CanRelation(option, &owner))
                  << '\n';
        owner.Dispose();
    }

    // Decodes the picture and sets it as a thumbnail's texture, then prints the two edge colours
    // the thumbnail gives for it. A file that cannot be read or decoded is a usage error.
    void RunEdgeColor(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw UsageError{"cannot read " + file};
        // Read as raw bytes through stream buffer iterators, which skip no whitespace; formatted
        // reading would damage binary data.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto texture = Engine::Texture2D::Create(2, 2);
        if (!texture->LoadImage(bytes)) throw UsageError{"not a picture: " + file};
        Tamsine::Post::PostThumbInfo picture;
        // Has to come before the colours are read, as the thumbnail gets its picture only through
        // this property.
        picture.thumbTex.SetValue(std::make_shared<Tamsine::ThumbData>(texture));
        PrintColor("header", picture.HeaderColor().Value());
        PrintColor("footer", picture.FooterColor().Value());
    }

    // Four decimals are fixed, so equal colours print the same text: 0.5, 0, 1, 1 gives "header
    // 0.5000 0.0000 1.0000 1.0000". snprintf keeps the text within the buffer.
    static void PrintColor(const char* name, const Engine::Color& color) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.4f %.4f %.4f %.4f", name, color.r, color.g, color.b, color.a);
        std::cout << text << '\n';
    }

    // Prints one line for the post and one per picture, in picture order. "thumbs" is the number
    // of pictures held and "count" is the post's own figure, so the two may differ.
    static void PrintPost(const Tamsine::Post::PostInfo& post) {
        std::cout << "post " << post.postId << " type " << Engine::Enums::ToString(post.postType) << " origin "
                  << post.originPostId << " thumbs " << post.thumbInfos.Value().size() << " count " << post.thumbCount
                  << " pinned " << TextOfBool(post.isPinned.Value()) << " likes " << post.likeCount.Value() << " liked "
                  << TextOfBool(post.likeModel && post.likeModel->IsOn().Value()) << " options "
                  << static_cast<int>(post.mashupOption) << ' ' << static_cast<int>(post.mixOption) << " rental "
                  << TextOfBool(post.isRentalPost) << " self " << TextOfBool(post.IsSelfPost()) << " shop "
                  << TextOfBool(post.IsShopPost()) << '\n';
        for (const auto& picture : post.thumbInfos.Value()) {
            std::vector<std::string> own;
            std::vector<std::string> origin;
            std::vector<std::string> decos;
            // Own avatars and those of the origin post go into separate lists, so a remix shows
            // which picture part came from where.
            for (const auto& avatar : picture->postThumbAvatarInfos) own.push_back(std::to_string(avatar.avatarId));
            for (const auto& avatar : picture->originPostThumbAvatarInfos)
                origin.push_back(std::to_string(avatar.avatarId));
            // The category name comes before the id, since the id alone does not say what kind of
            // item it is.
            for (const auto& deco : picture->decoItems) decos.push_back(pb::ItemCategory_Name(deco.Category) + ":" + deco.Id);
            const auto& filter = picture->filterOptionData.FilterId();
            std::cout << "thumb " << picture->thumbId << " banned " << TextOfBool(picture->useBannedDeco) << " avatars "
                      << Joined(own) << " origin " << Joined(origin) << " deco " << Joined(decos) << " blur "
                      << static_cast<int>(picture->blurOptionData.BlurType()) << " filter "
                      << (filter.empty() ? std::string("-") : filter) << " rental " << TextOfBool(picture->IsRentalPost)
                      << '\n';
        }
    }

    // Converts wall ticks to Unix milliseconds. With ten million ticks a second the divisor is
    // 10,000, so 25,000 ticks past the epoch give 2 ms; the rest is dropped.
    void SyncServerClock() {
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    // Both counts are needed: a call that has been answered is no longer live, but the handling of
    // its answer may still be queued for the main thread.
    bool Idle() const { return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0; }

    // One step of the test world: open calls are drained, time moves by one frame, and the
    // server's clock follows. Draining first ties an answer to the frame it was asked for in, not
    // to how fast the loopback happens to be.
    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, DrainWaitSeconds);
        // The content's loads answer from the network and the workers as well.
        if (content)
            content->Frame();
        else
            clock.Advance(FrameSeconds);
        // Comes after the step, so calls made from here on meet a server whose time matches the
        // app's.
        SyncServerClock();
    }

    // Runs frames until done() holds. The condition is tested before the first frame, so a task
    // that is already complete costs no test time. It is called many times and must have no side
    // effects.
    template <class Done>
    void Until(Done done) {
        for (int i = 0; !done() && i < SettleFrameLimit; ++i) Frame();
        // Tested again, because the loop also ends at the frame limit and the last frame may just
        // have finished the work.
        if (!done()) throw Engine::InvalidOperationException("the command did not finish");
    }

    // Runs at least two frames even when nothing is pending: the first lets newly started work
    // come up, the last lets the models react to the final answers. Test time thus moves with
    // every settled command, which matters for scripts that depend on timing. Reaching the limit
    // is not an error here.
    void Settle() {
        Frame();
        for (int i = 0; i < SettleFrameLimit && !Idle(); ++i) Frame();
        Frame();
    }

    // Declared first and so destroyed last, since members go in reverse order and the content
    // session holds on to this clock.
    Engine::TestClock clock;
    Tools::AvatarContentSource contentSource;
    std::unique_ptr<Tools::ContentSession> content;
    // Texts are drawn, so a shot shows them as the app does.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    // Declared after the plugin it registers, so the registration ends before the plugin is
    // released.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // Shared with the server through its options; set by hand from the test clock after each
    // frame.
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    // Declared before the lists that are built on it, so it outlives them.
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> events;
    std::unique_ptr<ProbeList> list;
    std::unique_ptr<Tamsine::Post::HomePostModel> home;
    std::unique_ptr<Tamsine::Post::FavoritePostModel> favorites;
    std::unique_ptr<Tamsine::Post::HashTagPostModel> hashtags;
    std::unique_ptr<Tamsine::Post::MixListPostModel> collabs;
    std::unique_ptr<Tamsine::Post::NewArrivalPostModel> arrivals;
    std::unique_ptr<Tamsine::Post::TrendPostModel> trend;
    std::unique_ptr<Tamsine::Post::OnePostModel> one;
    std::unique_ptr<PostProbe::ViewerCommands> viewer;
    std::unique_ptr<PostProbe::CollabCommands> collab;
    std::unique_ptr<PostProbe::GridCommands> grids;
    std::string uid;
    // How many of the server's logged calls have been shown; the constructor sets it past the
    // start-up calls.
    Tools::SentCallCursor printedCalls;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> count;
    // Open scopes by script name. An entry leaves when its scope is closed, or at the end of the
    // run if the script never closes it.
    std::map<std::string, Engine::Disposable> scopes;
    Engine::CompositeDisposable subscriptions;
};

// Splits at commas and refuses empty ids, so "a,,b" and "a," are errors and not shorter lists.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::string current;
    // The comma added at the end makes the loop store the last id as well: "a,b" is read as "a,b,"
    // and gives a and b.
    for (char c : text + ",") {
        if (c != ',') {
            current.push_back(c);
            continue;
        }
        if (current.empty()) throw UsageError{"--banned-gif takes ID,...: " + text};
        ids.push_back(current);
        current.clear();
    }
    return ids;
}

}  // namespace

// Handles help and the arguments before any script line is read, then leaves the run to
// RunScriptLines, which gets a factory for the line handler. Bad arguments return 2 from here.
int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::string usage = Usage;
        // 8 is the length of the marker. The command groups supply their own lines, so the help
        // follows them without a change here.
        usage.replace(usage.find("%VIEWER%"), 8,
                      std::string(PostProbe::ViewerCommands::UsageLines) + PostProbe::CollabCommands::UsageLines +
                          PostProbe::GridCommands::UsageLines);
        std::cout << usage;
        return 0;
    }
    Arguments arguments;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            // An empty value counts as missing, so an option followed by "" is refused as
            // incomplete.
            const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
            if ((name == "--seed" || name == "--master") && hasValue) {
                (name == "--seed" ? arguments.seedFile : arguments.masterFolder) = argv[++i];
            } else if (name == "--content" && hasValue) {
                arguments.contentFolder = argv[++i];
            } else if (name == "--banned-gif" && hasValue) {
                // Given twice, the later list replaces the earlier one; they are not merged.
                arguments.bannedGifs = SplitIds(argv[++i]);
            } else if (name == "--pin-limit" && hasValue) {
                arguments.pinLimit = static_cast<std::int32_t>(ParseInteger(argv[++i], INT32_MIN, INT32_MAX, "--pin-limit"));
            } else if (name == "--no-session") {
                arguments.noSession = true;
            } else {
                throw UsageError{"unknown or incomplete argument '" + name + "' (see --help)"};
            }
        }
        // Checked after the loop, as the options may come in any order.
        if (arguments.seedFile.empty()) throw UsageError{"--seed FILE is required (see --help)"};
    } catch (const UsageError& error) {
        std::cerr << "postprobe: " << error.message << '\n';
        return 2;
    }
    // The probe is built inside the factory, so errors during its set-up reach the same handling
    // as errors of script lines.
    return Tools::RunScriptLines<UsageError>("postprobe", [&] {
        // Shared, because the handler returned below has to keep the probe alive after this
        // function ends.
        std::shared_ptr<Probe> probe;
        try {
            probe = std::make_shared<Probe>(arguments);
        } catch (const std::runtime_error& error) {
            // A seed the server refuses is a bad argument.
            if (std::string(error.what()).starts_with("seed: ")) throw UsageError{error.what()};
            // Other runtime errors are failures of the run and not of the arguments, so they pass
            // on unchanged.
            throw;
        }
        // Captures the pointer by value. The probe, and with it the server and the application, is
        // taken down when the last copy of this handler goes.
        return [probe](const std::vector<std::string>& words, const std::string& line) { probe->Run(words, line); };
    });
}
