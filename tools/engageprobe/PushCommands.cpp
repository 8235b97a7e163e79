/*
 * Turns `push` and `local` script lines into calls on the app's push service and its local
 * notification service, and prints what comes of them. PushEvents hooks itself into the
 * notification centre, the permission and the push client singletons, so their events print as
 * they happen, whichever command or app code caused them. PushCommands checks a line's words first
 * and throws BadLine before it asks the service for anything. Calls that return a task are awaited
 * by running frames through the context, so events raised meanwhile can print before the command
 * returns.
 */
#include "tools/engageprobe/PushCommands.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/notification/LocalPushType.h"
#include "app/notification/PushService.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/LocalPushCacheAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/Permission.h"
#include "engine/platform/PushMessaging.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "tools/JsonText.h"
#include "tools/ToolSupport.h"

namespace EngageProbe {

namespace {

using Engine::Platform::Permission;
using Engine::Platform::PermissionAnswer;
using Engine::Platform::PushMessaging;

// The fixed pattern and the invariant culture keep the text the same under any regional setting.
// It carries no zone and drops fractions of a second, so the caller must bring the time into the
// zone it wants shown.
std::string PushTimeText(const Engine::DateTime& time) {
    return time.ToString("yyyy-MM-ddTHH:mm:ss", Engine::CultureInfo::InvariantCulture());
}

const char* PushBoolText(bool value) { return value ? "true" : "false"; }

// One line per event. Names, titles and bodies go through JsonString, so spaces, quotes or line
// breaks inside them cannot split the line; ids print bare.
std::string PushCentreLine(const PushMessaging::CentreEvent& event) {
    using Kind = PushMessaging::CentreEvent::Kind;
    // The event's channel and notice are dereferenced only under their own kind, so whoever raises
    // a Channel or Notice event must have filled in that part.
    switch (event.kind) {
        case Kind::Channel: {
            const auto& channel = *event.channel;
            return "channel " + channel.id + " " + Tools::JsonString(channel.name) + " " +
                   Tools::JsonString(channel.description) + " " + std::to_string(channel.importance) + " " +
                   PushBoolText(channel.showBadge);
        }
        case Kind::Notice: {
            const auto& notice = *event.notice;
            return "notice " + std::to_string(notice.id) + " " + notice.channelId + " " + Tools::JsonString(notice.title) +
                   " " + Tools::JsonString(notice.body) + " " + PushTimeText(notice.fireTime) + " " +
                   std::to_string(notice.number);
        }
        // A cancel carries its number in the event itself; no notice is read for it.
        case Kind::Cancel: return "cancel " + std::to_string(event.id);
        case Kind::CancelAll: return "cancelall";
        case Kind::CancelShown: return "cancelshown";
    }
    // Reached only by a kind that no case names. A new kind needs a case above, or its events
    // print as a lone question mark.
    return "?";
}

// `[[title, message, seconds], ...]` as the service's notices.
std::vector<Tamsine::LocalPushService::LocalPushData> PushNoticesOf(const std::string& text) {
    // All or nothing: the first bad entry throws, so a list that is only partly right schedules
    // none of its notices. An empty array passes and gives an empty list.
    const std::string form = "local takes a JSON array of [title, message, seconds]";
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        // The parser's own exception stops here, so a caller sees broken JSON as a BadLine like
        // any other malformed argument.
        throw BadLine{form + ": " + text};
    }
    if (!parsed.is_array()) throw BadLine{form + ": " + text};
    std::vector<Tamsine::LocalPushService::LocalPushData> notices;
    for (const auto& entry : parsed) {
        // The order of the tests matters: the entry must be known to be an array of three before
        // its elements are indexed. ["A","B",60] passes, ["A","B"] stops at the size and
        // ["A","B","60"] at the last type test.
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string() ||
            !entry[2].is_number())
            throw BadLine{form + ": " + entry.dump()};
        // Whole and fractional numbers both arrive as a double: 90 becomes an elapsed time of one
        // minute thirty, 0.5 half a second. Zero and negative values are not turned away here.
        const double seconds = entry[2].get<double>();
        Tamsine::LocalPushService::LocalPushData notice;
        notice.title = entry[0].get<std::string>();
        notice.message = entry[1].get<std::string>();
        try {
            // Thrown only to land in the catch below, so a value that is not finite and one that
            // FromSeconds refuses end in the same BadLine.
            if (!std::isfinite(seconds)) throw Engine::OverflowException("not finite");
            notice.elapsed = Engine::TimeSpan::FromSeconds(seconds);
        } catch (const Engine::Exception&) {
            throw BadLine{"local: the seconds do not fit a duration: " + entry[2].dump()};
        }
        notices.push_back(std::move(notice));
    }
    return notices;
}

}  // namespace

// The observers capture this, so the object must stay where it is for as long as they are set.
// Inside the body the bare name print means the parameter, already moved from; the lambdas
// therefore go through this->print.
PushEvents::PushEvents(std::function<void(const std::string&)> print) : print(std::move(print)) {
    PushMessaging::Instance().SetCentreObserver([this](const PushMessaging::CentreEvent& event) {
        using Kind = PushMessaging::CentreEvent::Kind;
        // The flag is read at each event, so Trace() takes effect from the next one without
        // hooking in again. Cancels that come before it are dropped, not kept for later.
        if (tracing || event.kind == Kind::Channel || event.kind == Kind::Notice) this->print(PushCentreLine(event));
    });
    // Permission requests and the client's events have no exception like the one for channels and
    // notices: before Trace() none of them prints.
    Permission::Instance().SetAskedObserver([this](const std::string& name) {
        if (tracing) this->print("permission-asked " + name);
    });
    PushMessaging::Instance().SetClientObserver([this](std::string_view event) {
        if (tracing) this->print(std::string(event));
    });
}

// The singletons would go on calling lambdas that point at this object, so all three observers are
// taken out before its members are destroyed.
PushEvents::~PushEvents() {
    PushMessaging::Instance().SetCentreObserver(nullptr);
    PushMessaging::Instance().SetClientObserver(nullptr);
    Permission::Instance().SetAskedObserver(nullptr);
}

// Kept by hand in step with the branches of RunPush and RunLocal and with the line formats of
// PushCentreLine; a change to one of them needs the same change here.
const char* PushCommands::Usage() {
    return "Push and local notifications (the operator's push service, built at start before the sign-in; the\n"
           "stand-ins read the settings SdkLevel, NotificationPermission, NotificationsEnabled, PushAvailable,\n"
           "PushCoreValid and PushToken at start, environment PLUMETTA_<NAME>):\n"
           "  push ask                    -> ask BOOL (whether the permission needs no asking)\n"
           "  push answer granted|denied|never   the next permission prompt's answer\n"
           "  push request                -> requested BOOL (the permission request, awaited)\n"
           "  push init                   the push registration, awaited\n"
           "  push message TITLE|BODY     a push message with a notification part\n"
           "  push message-data           a push message of data only\n"
           "  push tokenevent TEXT        the push client reports a token\n"
           "  push focus                  the app gets the focus\n"
           "  push authorized             -> authorized BOOL\n"
           "  local add TYPE CLEAR JSON   schedules on the channel of TYPE (a LocalPushType member), CLEAR\n"
           "                              true|false, JSON an array of [title, message, seconds]\n"
           "  local addcache TYPE CLEAR JSON   the same, kept in the cache\n"
           "  local clearall              cancels every local notification (the cache stays)\n"
           "  local rereg                 schedules the cached ones again\n"
           "  local cache                 -> cache TYPE TITLE MESSAGE TIME per cached notice (TIME local), then\n"
           "                              cache end\n"
           "Push events (NAME, DESC, TITLE and MESSAGE JSON strings; before the script only the channels and\n"
           "notices the start registers, as the sign-in's re-registration):\n"
           "  channel ID NAME DESC LEVEL BADGE   each channel registered (LEVEL 0-4, BADGE true|false)\n"
           "  notice ID CHANNEL TITLE MESSAGE AT NUMBER   each notification sent (AT its local fire time)\n"
           "  cancel ID | cancelall | cancelshown   each cancel of the notification centre\n"
           "  permission-asked NAME       each runtime permission request\n"
           "  client-permission-asked | gettoken   the push client's own prompt and each get-token\n";
}

// Fixed arguments are read from the words, free text from the raw line, where its spacing is still
// whole. A bare `push` leaves the sub-command empty and ends in the last branch's BadLine.
void PushCommands::RunPush(const Words& words, const std::string& line) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    const auto noMore = [&] {
        if (words.size() != 2) throw BadLine{"push " + sub + " takes no argument (see --help)"};
    };
    Tamsine::PushService& push = *context.app.Push();
    if (sub == "ask") {
        noMore();
        context.print(std::string("ask ") + PushBoolText(push.IsAlreadyAskAuthorization()));
    } else if (sub == "answer") {
        if (words.size() != 3) throw BadLine{"push answer takes granted, denied or never"};
        // Always set by the time it is handed on, since the last branch of the chain throws. A
        // misspelt word thus leaves the next answer as it was.
        std::optional<PermissionAnswer> answer;
        if (words[2] == "granted") answer = PermissionAnswer::Granted;
        else if (words[2] == "denied") answer = PermissionAnswer::Denied;
        else if (words[2] == "never") answer = PermissionAnswer::DeniedAndDontAskAgain;
        else throw BadLine{"push answer takes granted, denied or never: " + words[2]};
        Permission::Instance().SetNextAnswer(Permission::PostNotifications, answer);
    } else if (sub == "request") {
        noMore();
        Engine::Task<bool> requesting = push.RequestAuthorizationAsync();
        // The result may be read only once the task has ended, and frames have to go on running
        // while it is awaited.
        context.until([&] { return requesting.IsCompleted(); });
        context.print(std::string("requested ") + PushBoolText(requesting.Result()));
    } else if (sub == "init") {
        noMore();
        // Prints no line of its own: what shows of the registration is the events the observers
        // catch while the frames run.
        Engine::Task<void> initializing = push.InitializeAsync(Engine::CancellationToken::None());
        context.until([&] { return initializing.IsCompleted(); });
    } else if (sub == "message") {
        const auto text = Tools::TextAfterWords(line, 2);
        // Only the first bar divides: `Hi|a|b` gives the title Hi and the body a|b. A line with no
        // text at all takes the same path as one without a bar, and either side of the bar may be
        // empty.
        const auto bar = text ? text->find('|') : std::string::npos;
        if (bar == std::string::npos) throw BadLine{"push message takes TITLE|BODY"};
        PushMessaging::Message message;
        message.notification = PushMessaging::Notification{text->substr(0, bar), text->substr(bar + 1)};
        PushMessaging::Instance().RaiseMessage(message);
    } else if (sub == "message-data") {
        noMore();
        // A default message, whose notification part is never set; that is the difference from
        // `push message`.
        PushMessaging::Instance().RaiseMessage(PushMessaging::Message{});
    } else if (sub == "tokenevent") {
        // Taken from the line rather than from words[2], so a token with spaces in it arrives in
        // one piece.
        const auto text = Tools::TextAfterWords(line, 2);
        if (!text) throw BadLine{"push tokenevent takes a token"};
        PushMessaging::Instance().RaiseToken(*text);
    } else if (sub == "focus") {
        noMore();
        context.app.ApplicationFocus(true);
    } else if (sub == "authorized") {
        noMore();
        context.print(std::string("authorized ") + PushBoolText(push.Authorized()));
    } else {
        throw BadLine{"push takes ask, answer, request, init, message, message-data, tokenevent, focus or authorized"};
    }
}

// As in RunPush, the word count is checked per sub-command, and a bare `local` falls through to
// the last BadLine.
void PushCommands::RunLocal(const Words& words, const std::string& line) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    Tamsine::LocalPushService& local = context.app.Push()->Local();
    if (sub == "add" || sub == "addcache") {
        if (words.size() < 5) throw BadLine{"local " + sub + " takes TYPE CLEAR JSON (see --help)"};
        const auto type = Engine::Enums::Parse<Tamsine::LocalPushType>(words[2]);
        if (!type) throw BadLine{"local " + sub + " takes a LocalPushType member: " + words[2]};
        // Only the two exact words pass. The calls below compare with "true" alone, so without
        // this test True or 1 would quietly count as false.
        if (words[3] != "true" && words[3] != "false") throw BadLine{"local " + sub + " takes CLEAR true|false: " + words[3]};
        // The JSON may contain spaces and so spread over several words, hence the rest of the line
        // after the first four. The check for five words is what allows the dereference.
        const auto notices = PushNoticesOf(*Tools::TextAfterWords(line, 4));
        if (sub == "add") local.Add(*type, words[3] == "true", notices);
        else local.AddAndCache(*type, words[3] == "true", notices);
    } else if (sub == "clearall" || sub == "rereg" || sub == "cache") {
        if (words.size() != 2) throw BadLine{"local " + sub + " takes no argument (see --help)"};
        if (sub == "clearall") local.ClearAll();
        else if (sub == "rereg") local.ReregisterActiveLocalPushes();
        else PrintCache();
    } else {
        throw BadLine{"local takes add, addcache, clearall, rereg or cache"};
    }
}

void PushCommands::PrintCache() {
    auto* localDb = context.app.LocalDbAccessor();
    if (!localDb) throw BadLine{"local cache: the app has no local database"};
    // Every document as stored, the past ones too: what the cache holds, not what would fire.
    for (const auto& entry : localDb->LocalPushCacheAccessor().getCollection().FindAll()) {
        // A time marked local prints as it is. Any other is labelled UTC, which leaves its clock
        // reading alone, and then converted: a stored 03:00 prints as 12:00 on a machine nine
        // hours ahead of UTC.
        const Engine::DateTime time =
            entry.Time.Kind() == Engine::DateTimeKind::Local
                ? entry.Time
                : Engine::DateTime::SpecifyKind(entry.Time, Engine::DateTimeKind::Utc).ToLocalTime();
        context.print("cache " + Engine::Enums::ToString(entry.Type) + " " + Tools::JsonString(entry.Title) + " " +
                      Tools::JsonString(entry.Message) + " " + PushTimeText(time));
    }
    // Printed for an empty cache too, so a reader of the output can tell where the list stops.
    context.print("cache end");
}

}  // namespace EngageProbe
