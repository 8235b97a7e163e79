// userprobe: the app's real user model under the test clock, against an in-process seeded local
// server, driven by a script on stdin.
//
//   userprobe --seed FILE [--master DIR] < SCRIPT
//
// The preference store and local database are those of PLUMETTA_DATA; a sign-in without a stored
// guest signs in the first seeded account. The probe runs the real application operator, so the
// app's answers to the user model's messages run too (userdelete deletes the local database);
// --help says which. The clock starts at 2026-01-01T00:00:00Z and the server
// keeps time on it. Each frame of 1/60 s first waits (at most 5 s) until no unary call is in flight
// and the posted work is drained; after each command frames run until neither remains. The open
// activity stream is no unary call: it never holds a frame. Lines print as things happen: a
// command's own line when it completes, events as the main loop sees them.
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>
#include <grpcpp/support/client_interceptor.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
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
#include "app/ui/layer/TopToastLayer.h"
#include "app/network/GrpcActivityClient.h"
#include "app/user/UserModel.h"
#include "app/notification/push/LocalPushService.h"
#include "app/notification/PushService.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/PushMessaging.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/MessageBroker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/StatusCode.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ToolSupport.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackFrames.h"
#include "tools/UnaryCallCounter.h"

namespace {

constexpr const char* Usage =
    "usage: userprobe --seed FILE [--master DIR] < SCRIPT\n"
    "\n"
    "Runs the app's user model under the test clock (from 2026-01-01T00:00:00Z) against an in-process\n"
    "local server seeded from FILE (master tables from DIR), with the preference store and local\n"
    "database of PLUMETTA_DATA, and prints what happens. Commands, one per line:\n"
    "  signin                      -> signin RESULT CODE\n"
    "  master                      -> master true|false\n"
    "  state                       -> state mid=M lang=L userid=U pins=N trial=B avatars=ID,...\n"
    "  wallet                      -> wallet PAID FREE TOTAL\n"
    "  tickets                     -> tickets TOTAL, then type NAME COUNT SOONEST per type\n"
    "  ticket-ids TYPE N           -> ids ID,...\n"
    "  news                        -> news ID|none\n"
    "  inventory                   -> inventory ok|error CODE\n"
    "  upsert ID N                 -> upsert ID COUNT NEW\n"
    "  possess ID                  -> the count\n"
    "  items                       -> item ID COUNT per owned entry\n"
    "  exist-wish                  -> true|false\n"
    "  relation MID NAME           registers the following and followed relation (NO_RELATION,\n"
    "                              FOLLOWING, FOLLOWER, FRIEND)\n"
    "  favorite-register POST true|false\n"
    "  wish ID on|off | follow MID on|off | favorite POST on|off\n"
    "                              switches that toggle (a missing wish toggle is registered off)\n"
    "  fan join MID [follow] | fan leave MID -> fan RESULT\n"
    "  fan status MID              -> fan MID STATUS\n"
    "  report user MID REASON      -> report RESULT\n"
    "  summary JSON                sends a NotifySummary on the open activity stream and waits for\n"
    "                              it -> summary N,... (the nine counts) per change of the summary\n"
    "  badge-reset Activity|Shop|Chat\n"
    "  fcm TOKEN | clear | userdelete | advance SECONDS\n"
    "Events: rpc SERVICE.METHOD, toast TEXT SECONDS, dialog LAYER TITLE|BODY|BUTTON,...,\n"
    "reminder TYPE TITLE|MESSAGE SECONDS, wish-failed ID, favorite-limit, favorite POST true|false,\n"
    "badge TYPE true|false, event DeleteUserEvent, event ChangeUserEvent KEY.\n"
    "The app's own services are wired as in the app, and so are their answers to what the user\n"
    "model publishes: DeleteUserEvent (userdelete) deletes the per-user local database and clears\n"
    "the scheduled local notifications; ChangeUserEvent switches the local database to the new user\n"
    "key and clears the local notifications; a new account (a sign-up) deletes the local database.\n"
    "So point PLUMETTA_DATA at a scratch folder.\n"
    "Blank lines and lines starting with # are skipped. Exit 0 done, 1 the app failed, 2 a bad\n"
    "argument or line.\n";

// The same step the pump uses, so the number of frames that advance works out adds up to the time
// the clock really moves.
constexpr double FrameSeconds = Tools::LoopbackFrames::FrameSeconds;

// Thrown for a malformed argument of a command, usually before the command has touched the user
// model. main names this type to RunScriptLines, which keeps it apart from failures of the app.
struct UsageError {
    std::string message;
};

// Keeps an event on one output line: a line feed becomes a backslash and an n, a carriage return
// is dropped, so "a\r\nb" prints as a\nb. A backslash already in the text is not doubled.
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

// Stream formatting drops trailing zeros, so 3.0 prints as 3 and 2.5 as 2.5, where std::to_string
// would give 3.000000. It rounds to six significant digits.
std::string TextOfNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// Both bounds are inclusive. Text that is no number or overflows long makes std::stol throw; the
// empty handler lets that case fall through to the same error as a value out of range.
int ParseCount(const std::string& text, int low, int high, const char* what) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        // stol stops at the first character it cannot use, so "12x" gives 12 with used at 2;
        // comparing used with the length rejects it. As low and high are ints, a value that passes
        // the range test fits the cast.
        if (used == text.size() && value >= low && value <= high) return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    throw UsageError{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ": " + text};
}

// The match is exact and case-sensitive. A third word is an error and not taken as off, so a
// typing mistake cannot silently switch something.
bool ParseSwitch(const std::string& text, const char* on, const char* off, const char* what) {
    if (text == on) return true;
    if (text == off) return false;
    throw UsageError{std::string(what) + " takes " + on + " or " + off + ": " + text};
}

// A value of a schema enumeration by its name.
template <class Enum>
Enum ParseEnumName(const google::protobuf::EnumDescriptor* descriptor, const std::string& text, const char* what) {
    // The lookup goes by the value's own name as the schema spells it, including case, and gives
    // null for an unknown one. Enum must be the C++ type of this same descriptor, since the number
    // is cast without a further check.
    const auto* value = descriptor->FindValueByName(text);
    if (!value) throw UsageError{std::string("unknown ") + what + ": " + text};
    return static_cast<Enum>(value->number());
}

pb::ShopTicketType::Enum ParseTicketType(const std::string& text) {
    const auto type = ParseEnumName<pb::ShopTicketType::Enum>(pb::ShopTicketType::Enum_descriptor(), text, "ticket type");
    // NONE is a real name in the schema, so the lookup finds it; it is turned away here with the
    // same message as an unknown name.
    if (type == pb::ShopTicketType::NONE) throw UsageError{"unknown ticket type: " + text};
    return type;
}

// Used both for the badge subscriptions and for reading badge-reset, so a type added here is
// printed and can be reset by name.
constexpr pb::NotifyBadge::BadgeType ShownBadges[] = {pb::NotifyBadge::ACTIVITY, pb::NotifyBadge::SHOP,
                                                       pb::NotifyBadge::CHAT};

// Compares with BadgeName, which also makes the badge event lines, so a name copied from the
// output is accepted as it stands.
pb::NotifyBadge::BadgeType ParseBadge(const std::string& text) {
    for (auto type : ShownBadges)
        if (Tamsine::User::UserActivityModel::BadgeName(type) == text) return type;
    throw UsageError{"badge-reset takes Activity, Shop or Chat: " + text};
}

// Whether a method path ("/pb.AuthService/SignIn") names a unary method of the schema.
bool IsUnaryMethod(const std::string& path) {
    // Rejects an empty path, a lone slash and a path without the leading slash, so that the substr
    // below has a name to work on.
    if (path.size() < 2 || path[0] != '/') return false;
    std::string name = path.substr(1);
    const auto slash = name.find('/');
    if (slash == std::string::npos) return false;
    // The descriptor pool wants dots throughout: "/pb.AuthService/SignIn" has become
    // "pb.AuthService/SignIn" and now turns into "pb.AuthService.SignIn".
    name[slash] = '.';
    // The generated pool holds the schemas linked into the program; a method it does not know
    // gives null and counts as not unary. Streaming in either direction rules a method out, which
    // keeps the activity stream out of the rpc lines.
    const auto* method = google::protobuf::DescriptorPool::generated_pool()->FindMethodByName(name);
    return method && !method->client_streaming() && !method->server_streaming();
}

// main makes sure that seedFile is not empty. An empty masterFolder means that no master tables
// are loaded.
struct Arguments {
    std::string seedFile;
    std::string masterFolder;
};

// Owns the server, the app and the clock they share, and turns script commands into calls on the
// user model. A command that starts a task runs frames through the pump until the task completes;
// the pump calls Poll, which prints new calls, reminders, dialogs and toasts. Subscriptions print
// the model's own events in between. A command that does not throw ends in Settle, so its
// consequences are printed before the next command begins.
class Probe {
public:
    // The order matters: the app connects with a configuration made from the running, seeded
    // server, and the dialog tracer and the subscriptions need the app to exist. The members with
    // initializers, among them the clock and the text plugin's registration, are ready before this
    // body runs.
    explicit Probe(const Arguments& arguments) {
        LocalServer::ServerOptions options;
        // The server gets the same clock object as the pump, so moving it in SyncServerClock
        // changes the time the server sees.
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        if (!arguments.masterFolder.empty()) server->master().LoadFolder(arguments.masterFolder);
        server->Start();
        seededUids = LocalServer::ApplySeedFile(*server, arguments.seedFile);

        configuration = Tools::LoopbackConfiguration(*server);

        app = Tools::StartApplication(root, configuration, unaryCalls);
        dialogs.emplace(*app->Layer(), [this](const std::string& line) { Print(line); });
        // Subscribing before the first Settle lets events that arise while the app settles be
        // printed too.
        Subscribe();
        // PushMessaging is one shared instance, so reminders it already holds at this point are
        // counted as seen; those scheduled during the Settle below are still printed.
        remindersSeen = Engine::Platform::PushMessaging::Instance().Scheduled().size();
        Settle();
    }

    // The subscriptions go first, so that events published while the app is being disposed no
    // longer reach Print. The app goes before the server, which therefore stays up while the app
    // lets go of its calls and its stream.
    ~Probe() {
        subscriptions.Dispose();
        app->Dispose();
        app.reset();
        server->Shutdown();
    }

    // Needs at least one word. The words serve nearly every command; the untouched line is passed
    // along for summary, whose JSON may hold blanks that splitting would lose. A throw leaves
    // without the closing Settle.
    void Run(const std::vector<std::string>& words, const std::string& line) {
        const std::string& command = words[0];
        auto& user = *app->UserModel();
        // Counts the arguments without the command word, so upsert ID N checks for 2 and has three
        // words. Surplus words are refused as well as missing ones.
        const auto argumentsAre = [&](std::size_t count) {
            if (words.size() != count + 1)
                throw UsageError{Tools::ArgumentCountMessage(command, count)};
        };
        if (command == "signin") {
            argumentsAre(0);
            // Without a stored guest the first seeded account signs in.
            if (user.Auth().Uid().empty() && !seededUids.empty()) user.Auth().UpdateUid(seededUids.front());
            Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
                user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
            // The task needs frames to make progress, so the wait pumps them and does not block.
            // Result is read once the task has completed.
            Until([&] { return signing.IsCompleted(); });
            const auto [result, code] = signing.Result();
            Print("signin " + pb::SignInResponse::ResultType_Name(result) + " " + std::to_string(code));
        } else if (command == "master") {
            argumentsAre(0);
            Engine::Task<bool> loading = app->Master()->LoadAsync();
            Until([&] { return loading.IsCompleted(); });
            Print(std::string("master ") + TextOfBool(loading.Result()));
        } else if (command == "state") {
            argumentsAre(0);
            std::string avatars;
            // The comma is put before each id but the first, so an account without avatars prints
            // "avatars=" with nothing after it.
            for (const auto& avatar : user.ProfileEntity.OwnAvatars())
                avatars += (avatars.empty() ? "" : ",") + std::to_string(avatar->AvatarId());
            Print("state mid=" + user.AccountEntity.Mid() + " lang=" + user.AccountEntity.LangProperty().Value() +
                  " userid=" + user.AccountEntity.UserId() +
                  " pins=" + std::to_string(user.AccountEntity.PostPinCountProperty().Value()) +
                  " trial=" + TextOfBool(user.AccountEntity.InitialTrialProperty().Value()) + " avatars=" + avatars);
        } else if (command == "wallet") {
            argumentsAre(0);
            Print("wallet " + user.WalletEntity.PaidPrimaryCoin().Value().ToString() + " " +
                  user.WalletEntity.FreePrimaryCoin().Value().ToString() + " " +
                  user.WalletEntity.GetTotalCoin().ToString());
        } else if (command == "tickets") {
            argumentsAre(0);
            Print("tickets " + std::to_string(user.TicketEntity.GetTotalTicketCount()));
            for (const auto& [type, count, soonest] : user.TicketEntity.GetTicketCountMap())
                Print("type " + pb::ShopTicketType::Enum_Name(type) + " " + std::to_string(count) + " " +
                      std::to_string(soonest));
        } else if (command == "ticket-ids") {
            argumentsAre(2);
            const auto type = ParseTicketType(words[1]);
            // Zero is allowed and asks for no ids. The type was parsed before this, so a line with
            // two bad arguments reports the type.
            const int count = ParseCount(words[2], 0, 1000000, "ticket-ids");
            std::string ids;
            for (const auto& id : user.TicketEntity.GetValidTicketIds(type, count)) ids += (ids.empty() ? "" : ",") + id;
            Print("ids " + ids);
        } else if (command == "news") {
            argumentsAre(0);
            // Filled by the call below when something was queued; its id is read in that case
            // alone, and otherwise the line says none.
            pb::NewsInfo news;
            const bool popped = user.NewsEntity.TryDequeueForcePopNews(news);
            PrintBeforeItsCall("news " + (popped ? news.id() : std::string("none")));
        } else if (command == "inventory") {
            argumentsAre(0);
            Engine::Task<void> loading = user.InventoryEntity.LoadAsync();
            Until([&] { return loading.IsCompleted(); });
            // A failed load is a result the script may want to see, so a gRPC error becomes an
            // output line and the run goes on. Other exceptions leave Run.
            try {
                loading.Result();
                Print("inventory ok");
            } catch (const Brivel::Net::GrpcClientException& error) {
                Print("inventory error " + ErrorCode(error));
            }
        } else if (command == "upsert") {
            argumentsAre(2);
            // The range reaches below zero, so a script can pass a negative count as well as a
            // positive one.
            const int count = ParseCount(words[2], -1000000, 1000000, "upsert");
            // The printed count and new flag come from the record that Upsert hands back and not
            // from the argument.
            const auto record = user.InventoryEntity.Upsert(words[1], count);
            Print("upsert " + words[1] + " " + std::to_string(record.Count) + " " + TextOfBool(record.IsNew));
        } else if (command == "possess") {
            argumentsAre(1);
            Print(std::to_string(user.InventoryEntity.PossessCount(words[1])));
        } else if (command == "items") {
            argumentsAre(0);
            for (const auto& [id, record] : user.InventoryEntity.AllItemEntries())
                Print("item " + id + " " + std::to_string(record->Count.Value()));
        } else if (command == "exist-wish") {
            argumentsAre(0);
            Print(TextOfBool(user.WishEntity.ExistWish().Value()));
        } else if (command == "relation") {
            argumentsAre(2);
            // One status is registered for both directions, following and followed. It is parsed
            // before either call, so an unknown name leaves both untouched.
            const auto status =
                ParseEnumName<pb::FollowRelation::Enum>(pb::FollowRelation::Enum_descriptor(), words[2], "relation");
            user.FollowEntity.AddFollowingInfo(words[1], status);
            user.FollowEntity.AddFollowedInfo(words[1], status);
        } else if (command == "favorite-register") {
            argumentsAre(2);
            // The registry's toggle is shared: the one kept here is the one the model switches.
            favoriteToggles[words[1]] =
                user.FavoritePostEntity.GetFavoriteToggle(words[1], ParseSwitch(words[2], "true", "false", command.c_str()));
        } else if (command == "wish") {
            argumentsAre(2);
            const bool on = ParseSwitch(words[2], "on", "off", "wish");
            // Null means that no toggle is registered for the id. One is then added in the off
            // state, so "wish ID on" is a real switch from off to on even for an id the app has
            // not met.
            auto toggle = user.WishEntity.GetWishInfoModel(words[1]);
            if (!toggle) toggle = user.WishEntity.AddWishInfo(words[1], false);
            toggle->SetIsOn(on);
        } else if (command == "follow") {
            argumentsAre(2);
            const bool on = ParseSwitch(words[2], "on", "off", "follow");
            auto toggle = user.FollowEntity.GetFollowingInfoModel(words[1]);
            // Unlike wish, follow does not register a missing toggle: the relation the new toggle
            // should start from is not known here, so the script has to give it with relation
            // first.
            if (!toggle) throw UsageError{"no follow toggle for " + words[1] + " (register it with relation)"};
            toggle->SetIsOn(on);
        } else if (command == "favorite") {
            argumentsAre(2);
            const bool on = ParseSwitch(words[2], "on", "off", "favorite");
            const auto found = favoriteToggles.find(words[1]);
            // The map knows the posts named by favorite-register since the last clear or
            // userdelete; other posts are refused even if the app has toggles for them.
            if (found == favoriteToggles.end())
                throw UsageError{"no favourite toggle for " + words[1] + " (register it with favorite-register)"};
            found->second->SetIsOn(on);
        } else if (command == "fan") {
            RunFan(words);
        } else if (command == "report") {
            // Four words in all, the command included: report, user, MID and REASON. The reason is
            // parsed before the call starts, so an unknown one sends nothing.
            if (words.size() != 4 || words[1] != "user") throw UsageError{"report takes user MID REASON (see --help)"};
            const auto reason = ParseEnumName<pb::ReportReason>(pb::ReportReason_descriptor(), words[3], "report reason");
            Engine::Task<pb::ReportResponse::ResultType> reporting = user.ReportEntity.ReportUser(words[2], reason, {});
            Until([&] { return reporting.IsCompleted(); });
            Print("report " + pb::ReportResponse::ResultType_Name(reporting.Result()));
        } else if (command == "summary") {
            RunSummary(line);
        } else if (command == "badge-reset") {
            argumentsAre(1);
            // The badge name is parsed before the model is called, so a wrong name resets nothing.
            user.ActivityEntity.ResetBadgeTimestamp(ParseBadge(words[1]));
        } else if (command == "fcm") {
            argumentsAre(1);
            user.UpdateFcmToken(words[1]);
        } else if (command == "clear") {
            argumentsAre(0);
            user.Clear();
            // The kept toggles date from before the clear, so they are let go; a later favorite
            // for the same post needs a new favorite-register.
            favoriteToggles.clear();
        } else if (command == "userdelete") {
            argumentsAre(0);
            user.UserDelete();
            // As with clear, toggles from before the deletion must not be switched afterwards.
            favoriteToggles.clear();
        } else if (command == "advance") {
            argumentsAre(1);
            // The limit is 86400 * 366 = 31,622,400 seconds. The value may have a fraction.
            auto seconds = Tools::ScriptNumber(words[1], 86400 * 366);
            if (!seconds) throw UsageError{"advance takes seconds from 0 to a year: " + words[1]};
            // Up to a minute runs frame by frame, so timers and transitions play as in the app;
            // a longer wait jumps all but its last second.
            const double jumped = *seconds > 60 ? *seconds - 1 : 0;
            if (jumped > 0) {
                // This moves the clock without the pump, so the server's clock has to be brought
                // level by hand, and Poll prints what the jump set off before the frames of the
                // last second run. For "advance 90", 89 seconds are jumped and 60 frames follow;
                // "advance 60" jumps nothing and runs 3600 frames.
                clock.Advance(jumped);
                SyncServerClock();
                Poll();
            }
            // Rounding and not truncating keeps a quotient that lands a hair below a whole number
            // from losing a frame. Seconds that are no multiple of a frame go to the nearest one:
            // 0.01 s is 0.6 of a frame and runs one, 0.005 s runs none.
            const auto frames = static_cast<long>(std::llround((*seconds - jumped) / FrameSeconds));
            for (long frame = 0; frame < frames; ++frame) Frame();
        } else {
            throw UsageError{"not a command: " + command + " (see --help)"};
        }
        // Runs frames until no unary call or posted work remains, so lines caused by this command
        // cannot turn up among those of the next.
        Settle();
    }

private:
    // The handlers capture this, so the subscriptions must end before the Probe does; the
    // destructor disposes them first. Needs the app to have been started.
    void Subscribe() {
        auto& broker = Engine::Rx::MessageBroker::Default();
        auto& user = *app->UserModel();
        subscriptions.Add(broker.Receive<Tamsine::Login::Model::DeleteUserEvent>().Subscribe(
            [this](const Tamsine::Login::Model::DeleteUserEvent&) { Print("event DeleteUserEvent"); }));
        subscriptions.Add(broker.Receive<Tamsine::Login::Model::ChangeUserEvent>().Subscribe(
            [this](const Tamsine::Login::Model::ChangeUserEvent& e) { Print("event ChangeUserEvent " + e.UserKey); }));
        subscriptions.Add(
            user.WishEntity.OnWishFailedObs().Subscribe([this](const std::string& id) { Print("wish-failed " + id); }));
        subscriptions.Add(user.FavoritePostEntity.FavoriteReachLimitObservable().Subscribe(
            [this](const Engine::Rx::Unit&) { Print("favorite-limit"); }));
        subscriptions.Add(
            user.FavoritePostEntity.FavoriteObservable().Subscribe([this](const std::pair<std::string, bool>& change) {
                Print("favorite " + change.first + " " + TextOfBool(change.second));
            }));
        for (auto type : ShownBadges) {
            // A property tells its value first: only the changes are events.
            auto first = std::make_shared<bool>(true);
            // Each badge type has its own flag. It is held through a pointer because the captures
            // of a lambda that is not mutable cannot be changed from inside it.
            subscriptions.Add(user.ActivityEntity.HasUpdateBadge(type).Subscribe([this, type, first](bool on) {
                // exchange returns the old value and stores false: the first call sees true and
                // returns, later calls see false and print.
                if (std::exchange(*first, false)) return;
                Print("badge " + Tamsine::User::UserActivityModel::BadgeName(type) + " " + TextOfBool(on));
            }));
        }
        subscriptions.Add(user.ActivityEntity.SummaryProperty().Subscribe(
            [this](const Tamsine::User::ActivitySummary& summary) {
                // The value told on subscribing and changes outside a summary command are passed
                // over. RunSummary raises the flag just for its own send and wait.
                if (!inSummary) return;
                // The order of this list is the order of the printed numbers, so changing it
                // changes what scripts read.
                const int counts[] = {summary.NewCommentCount, summary.NewCommentReplyCount, summary.NewLikePostCount,
                                      summary.NewLikeCommentCount, summary.NewMixCount,    summary.NewMashUpCount,
                                      summary.NewReMashUpCount,    summary.NewFollowCount, summary.NewGiftCount};
                std::string line = "summary ";
                for (std::size_t i = 0; i < std::size(counts); ++i)
                    line += (i ? "," : "") + std::to_string(counts[i]);
                Print(line);
            }));
        // Counts the summaries that arrive, whether or not they change the property. RunSummary
        // waits on this count, so a summary equal to the last one still ends the wait although it
        // may print no line.
        subscriptions.Add(
            user.ActivityClient().ReceiveObs().Subscribe([this](const pb::NotifySummary&) { ++summariesReceived; }));
    }

    void RunFan(const std::vector<std::string>& words) {
        auto& fans = app->UserModel()->UserFanEntity;
        // With no further word this is empty, matches none of the branches and ends in the usage
        // error.
        const std::string sub = words.size() > 1 ? words[1] : std::string();
        if (sub == "join" && (words.size() == 3 || (words.size() == 4 && words[3] == "follow"))) {
            // The fourth word has been checked to be "follow", so a size of 4 alone tells whether
            // to follow too.
            Engine::Task<pb::RequestJoinFanclubResponse::Result> joining = fans.JoinRequest(words[2], words.size() == 4, {});
            Until([&] { return joining.IsCompleted(); });
            Print("fan " + pb::RequestJoinFanclubResponse::Result_Name(joining.Result()));
        } else if (sub == "leave" && words.size() == 3) {
            Engine::Task<pb::LeaveFanclubResponse::Result> leaving = fans.Leave(words[2], {});
            Until([&] { return leaving.IsCompleted(); });
            Print("fan " + pb::LeaveFanclubResponse::Result_Name(leaving.Result()));
        } else if (sub == "status" && words.size() == 3) {
            // The status is read straight from the model, without a task to wait for.
            Print("fan " + words[2] + " " + pb::FanclubJoinStatus::Enum_Name(fans.GetFanStatus(words[2])));
        } else {
            throw UsageError{"fan takes join MID [follow], leave MID or status MID (see --help)"};
        }
    }

    // Sends one summary from the server's side and returns once the app has received it. The JSON
    // is parsed before the waits, so a malformed line fails at once.
    void RunSummary(const std::string& line) {
        // The command is the first word of the line, with at most blanks before it, so the first
        // match is the command itself even if the JSON also contains the word.
        const auto at = line.find("summary");
        const std::string json = line.substr(at + std::string_view("summary").size());
        pb::NotifySummary summary;
        if (json.find_first_not_of(" \t") == std::string::npos ||
            !google::protobuf::util::JsonStringToMessage(json, &summary).ok())
            throw UsageError{"summary takes a NotifySummary in JSON: " + OneLine(json)};
        // The app holds a stream, and the newest one it started is open on the server. Counts would
        // not tell: older ones may still look open there after the app let them go, and one let go
        // at once may never arrive. A restart may wait 10 s.
        auto& streams = server->notifyStreams();
        auto& activity = app->UserModel()->ActivityClient();
        // Asks both ends: the app must hold a stream that is past its start, and the server must
        // have the stream with the newest tag open. Checking that a stream was started at all
        // comes before NewestStreamTag is used.
        Until([&] {
            return activity.HasStream() && !activity.IsInitializing() && unaryCalls.StreamsStarted() > 0 &&
                   streams.IsOpenTagged(unaryCalls.NewestStreamTag());
        }, "no activity stream is open");
        // Taken before the send, so the wait is for a summary beyond those already counted: with 3
        // received so far, it ends at 4.
        const auto before = summariesReceived;
        // Raised before the send, so the change is printed however soon it arrives.
        inSummary = true;
        streams.SendSummary(summary);
        try {
            Until([&] { return summariesReceived > before; }, "the summary did not arrive");
        } catch (...) {
            // A wait that fails must lower the flag too, or later changes of the summary would
            // print as if a command had asked for them.
            inSummary = false;
            throw;
        }
        inSummary = false;
    }

    static std::string ErrorCode(const Brivel::Net::GrpcClientException& error) {
        return Engine::Enums::ToString(error.StatusCode());
    }

    // Catching up first puts the rpc and reminder lines that led to this line before it. Event
    // handlers print through here as well, so the order holds for events and commands alike.
    void Print(const std::string& line) {
        CatchUp();
        std::cout << line << '\n';
    }
    // The line of a command whose call is still on its way: the call comes after it, at the next
    // frame, whether or not the server has it yet, so the order does not hang on timing. What
    // earlier commands caused is printed already, since each ends in a settle.
    void PrintBeforeItsCall(const std::string& line) { std::cout << line << '\n'; }

    // The unary calls the server received and the reminders scheduled since the last line.
    void CatchUp() {
        // callsSeen is an index into the server's list of calls. It also moves past calls that are
        // not unary, so they are skipped once and not looked at again. The lines go straight to
        // the output, since Print would call back into this method.
        const auto calls = server->rpcScript().Calls();
        for (; callsSeen < calls.size(); ++callsSeen) {
            const std::string& path = calls[callsSeen].method;  // "/pb.AuthService/SignIn"
            if (!IsUnaryMethod(path)) continue;
            // Drops "/pb." from the front, or just the slash for another package:
            // "/pb.AuthService/SignIn" becomes "AuthService/SignIn", and the loop below makes it
            // "AuthService.SignIn".
            std::string method = path.starts_with("/pb.") ? path.substr(4) : path.substr(1);
            for (char& c : method)
                if (c == '/') c = '.';
            std::cout << "rpc " << method << '\n';
        }
        const auto& scheduled = Engine::Platform::PushMessaging::Instance().Scheduled();
        // A list shorter than the count means that reminders were cleared, so the index starts
        // over and whatever the list holds now is printed.
        if (scheduled.size() < remindersSeen) remindersSeen = 0;
        for (; remindersSeen < scheduled.size(); ++remindersSeen) {
            // The rounding below undoes the delay of a frame: a reminder set for 60 s and seen a
            // frame later has about 59.98 s left and prints as 60.
            const auto& n = scheduled[remindersSeen];
            // Delays are whole seconds; the line comes at most a frame after the scheduling.
            const auto ahead = std::llround((n.fireTime - Engine::DateTime::Now()).TotalSeconds());
            std::cout << "reminder " << n.channelId << ' '
                      << OneLine(n.title) << '|' << OneLine(n.body) << ' ' << ahead << '\n';
        }
    }

    void SyncServerClock() { pump.SyncServerClock(); }
    bool Idle() const { return pump.Idle(); }
    void Frame() { pump.Frame(); }
    // The text says what was being waited for if the pump gives up. RunSummary passes its own for
    // each of its two waits, so the message tells which one failed.
    template <class Done>
    void Until(Done done, const char* what = "the command did not finish") {
        pump.Until(done, what);
    }
    void Settle() { pump.Settle(); }

    // Handed to the pump as its callback, and called directly after a jump of the clock. CatchUp
    // comes first, so calls and reminders are printed even when no dialog or toast follows.
    void Poll() {
        CatchUp();
        dialogs->Poll();
        // Toasts are looked for under the Front layer; while it has no content transform there is
        // nothing to print.
        Engine::RectTransform* front = app->Layer()->GetContentTransform(Tamsine::LayerType::Front);
        if (!front) return;
        for (auto* toast : front->GetComponentsInChildren<Tamsine::UI::TopToastLayer>(false)) {
            // A toast stays up for many frames, so its instance id is remembered and it prints
            // once. insert reports false for an id already in the set. A closed toast is skipped
            // before its id is stored.
            if (toast->Closed() || !toastsSeen.insert(toast->GetInstanceID()).second) continue;
            // A toast without a text component still prints, with empty text.
            const std::string text = toast->messageText ? toast->messageText->text() : std::string();
            Print("toast " + OneLine(text) + " " + TextOfNumber(toast->CloseSeconds()));
        }
    }

    // Members are built in the order written and destroyed in reverse. The clock stands first
    // because the pump below refers to it, and so it also outlives the server and the app.
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Built from the plugin above, so it has to stay after it. It is in place before the
    // constructor body starts the app.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    // Takes the clock, the call counter and the server clock, so it must stay declared after them.
    // The callback uses the dialog tracer and the app, so frames may run only once the constructor
    // has set both.
    Tools::LoopbackFrames pump{clock, unaryCalls, serverClock, [this] { Poll(); }};
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    // Optional because the tracer needs the app's layer handler, which does not exist until the
    // constructor body has started the app.
    std::optional<Tamsine::DialogTracer> dialogs;
    Engine::CompositeDisposable subscriptions;
    std::set<std::int32_t> toastsSeen;
    std::size_t callsSeen = 0;
    std::size_t remindersSeen = 0;
    std::size_t summariesReceived = 0;
    // By post id. It holds the toggle objects the favourite model handed out, so switching one
    // here is switching the model's own.
    std::map<std::string, std::shared_ptr<Tamsine::IToggleModel>> favoriteToggles;
    bool inSummary = false;
    // Accounts made from the seed file; signin uses the first when no guest is stored, and an
    // empty list leaves the stored state as it is.
    std::vector<std::string> seededUids;
};

}  // namespace

int main(int argc, char** argv) {
    // Comes before the argument checks, so help works without --seed.
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << Usage;
        return 0;
    }
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Each option needs a value after it that is not empty; "--seed" at the end of the line
        // falls through to the error below. If an option is repeated, the last value counts.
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
    // The Probe is built inside the callable, so a failure while the server or the app starts
    // arises within RunScriptLines and not before it. The returned handler owns the Probe through
    // the captured pointer, which keeps one Probe, and so one app state, across the lines of the
    // script.
    return Tools::RunScriptLines<UsageError>("userprobe", [&] {
        return [probe = std::make_shared<Probe>(arguments)](const std::vector<std::string>& words,
                                                            const std::string& line) { probe->Run(words, line); };
    });
}
