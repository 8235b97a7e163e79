/*
 * Runs the `activity` commands on an activity model built over the probe's server, and prints that
 * model's rows as JSON. Run picks the subcommand. Init and more start a load that is queued in
 * `loads`, and Poll later takes it off, binds the shown content again if needed and prints the
 * result line. StartInit also serves the filter bar of the shown content, so a tapped filter and a
 * typed `activity init` take the same path. The content, its subscriptions and the `markingFilter`
 * flag are shared with the view commands of the same class. Poll has to keep being called after a
 * command, or a load still running then would not report its end.
 */
#include "tools/engageprobe/ActivityCommands.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/challenge/ChallengeTab.h"
#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/user/UserModel.h"
#include "engine/core/EnumInfo.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "proto/activity_notify.pb.h"
#include "tools/engageprobe/CommandParts.h"

namespace EngageProbe {

namespace {

namespace Cells = Tamsine::UI::Notification;
using Json = nlohmann::ordered_json;

const char* NameOfActivityType(Cells::ActivityListItem::ActivityType type) {
    using Type = Cells::ActivityListItem::ActivityType;
    // There is no default label: a value outside the enumerators leaves the switch and prints as
    // "?", so an odd row still gives a complete JSON line.
    switch (type) {
        case Type::None: return "None";
        case Type::Comment: return "Comment";
        case Type::Like: return "Like";
        case Type::Mashup: return "Mashup";
        case Type::Mix: return "Mix";
        case Type::FollowMany: return "FollowMany";
        case Type::Follow: return "Follow";
        case Type::Fan: return "Fan";
        case Type::CommentLike: return "CommentLike";
    }
    return "?";
}

const char* NameOfRightIcon(Cells::ActivityListItem::RightIconType type) {
    using Type = Cells::ActivityListItem::RightIconType;
    // As with the activity type, a value outside the enumerators falls through to "?" rather than
    // stopping the print.
    switch (type) {
        case Type::None: return "None";
        case Type::NewsCommentReply: return "NewsCommentReply";
        case Type::NewsCommentLike: return "NewsCommentLike";
        case Type::ScheduleCommentReply: return "ScheduleCommentReply";
        case Type::ScheduleCommentLike: return "ScheduleCommentLike";
    }
    return "?";
}

// A trade row's type by its member name; a number for a value outside the members.
Json NameOfTradeType(Cells::ActivityListTradeItem::ActivityType type) {
    using Type = Cells::ActivityListTradeItem::ActivityType;
    switch (type) {
        case Type::ForMe: return "ForMe";
        case Type::Completed: return "Completed";
        case Type::Expired: return "Expired";
    }
    // The return type is Json, not a C string, so that this path can give a JSON number where the
    // cases above give a string.
    return static_cast<std::int32_t>(type);
}

// {"id": ROWID, "kind": K, ...} of one row of the model's list.
Json RowJson(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
    // `Json` is the ordered kind, so the keys print in the order they are set here: id, kind, then
    // the fields of that kind.
    Json json;
    json["id"] = row.id;
    // Sets the kind and hands the same object back, so that a row with one field can set both in
    // one statement: `kind("gift")["giftCount"] = 3` adds "kind":"gift" and then "giftCount":3.
    const auto kind = [&json](const char* name) -> Json& {
        json["kind"] = name;
        return json;
    };
    // The data class of the row decides its kind, and the first cast that succeeds wins. A data
    // class that derives from another one tested here would have to be tested before its base.
    if (auto* header = dynamic_cast<const Cells::ActivityListHeaderItem::Data*>(&row)) {
        kind("header")["title"] = header->title;
    } else if (dynamic_cast<const Cells::ActivityListLineItem::Data*>(&row)) {
        kind("line");
    } else if (auto* activity = dynamic_cast<const Cells::ActivityListItem::Data*>(&row)) {
        kind("activity");
        json["activityId"] = activity->activityId;
        json["isNew"] = activity->isNew;
        json["mid"] = activity->activityUserMid;
        json["userName"] = activity->userName;
        json["fanOfMySelf"] = activity->fanOfMySelf;
        json["description"] = activity->description;
        json["timeStamp"] = activity->timeStamp;
        json["postThumbUrl"] = activity->postThumbUrl;
        json["type"] = NameOfActivityType(activity->activityType);
        json["rightIcon"] = NameOfRightIcon(activity->rightIconType);
        json["thumbUrls"] = activity->thumbUrls;
        // Three states: null for a row without a follow toggle, otherwise the toggle's value at
        // the time of printing, which may have changed since the page was loaded. Both branches
        // are wrapped in Json because the conditional operator needs one common type.
        json["follow"] = activity->followToggle ? Json(activity->followToggle->IsOn().Value()) : Json(nullptr);
    } else if (auto* trend = dynamic_cast<const Cells::ActivityListTrendPostItem::Data*>(&row)) {
        kind("trendpost")["thumbUrl"] = trend->thumbUrl;
    } else if (dynamic_cast<const Cells::ActivityListWishItem::Data*>(&row)) {
        kind("wish");
    } else if (auto* gift = dynamic_cast<const Cells::ActivityListGiftItem::Data*>(&row)) {
        kind("gift")["giftCount"] = gift->giftCount;
    } else if (dynamic_cast<const Cells::ActivityListAchievementItem::Data*>(&row)) {
        kind("achievement");
    } else if (dynamic_cast<const Cells::ActivityListFanRequestItem::Data*>(&row)) {
        kind("fanrequest");
    } else if (dynamic_cast<const Cells::ActivityListTicketExpireItem::Data*>(&row)) {
        kind("ticketexpire");
    } else if (dynamic_cast<const Cells::ActivityListDirectMessageItem::Data*>(&row)) {
        kind("directmessage");
    } else if (auto* challenge = dynamic_cast<const Cells::ActivityListChallengeItem::Data*>(&row)) {
        kind("challenge")["description"] = challenge->description;
        json["tab"] = Engine::Enums::ToString(challenge->openChallengeTabType);
    } else if (auto* trade = dynamic_cast<const Cells::ActivityListTradeItem::Data*>(&row)) {
        kind("trade")["activityType"] = NameOfTradeType(trade->activityType);
    } else if (auto* shop = dynamic_cast<const Cells::ActivityListShopDetail::Data*>(&row)) {
        kind("shopdetail")["shopId"] = shop->ShopId();
    } else if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(&row)) {
        kind("loading");
    } else {
        // A row of a class not tested above is still printed with its id, so the number and order
        // of the lines keep matching the list.
        kind("unknown");
    }
    return json;
}

}  // namespace

int ParseActivityFilter(const std::string& text, const std::string& command) {
    // The names come from the protobuf descriptor and must match exactly, so "LIKE" is found and
    // "like" is refused. The list in the error text is written by hand and does not follow a
    // change of the enum. The number returned is cast back to the enum in StartInit.
    const auto* value = pb::ActivityFilterType::Enum_descriptor()->FindValueByName(text);
    if (!value) throw BadLine{command + " takes a filter of ALL, COMMENT, LIKE, FOLLOW, MIX or MASH_UP: " + text};
    return value->number();
}

const char* ActivityCommands::Usage() {
    // Adjacent literals join into one static string, so the caller has nothing to free. Nothing
    // ties this text to Run: a new subcommand needs its branch there, its lines here and its name
    // in the error at the end of Run.
    return "  activity init FILTER        loads the list from its first page with the filter (ALL, COMMENT,\n"
           "                              LIKE, FOLLOW, MIX, MASH_UP) -> activity hasnext=BOOL rows=N when\n"
           "                              the load ends\n"
           "  activity more               loads the next page -> activity hasnext=BOOL rows=N when it ends\n"
           "  activity rows               -> row JSON per row, in order: {\"id\": ROWID, \"kind\": K, ...} with\n"
           "                              K header (title), line, activity (activityId, isNew, mid, userName,\n"
           "                              fanOfMySelf, description, timeStamp, postThumbUrl, type, rightIcon,\n"
           "                              thumbUrls, follow true|false|null), trendpost (thumbUrl), wish,\n"
           "                              gift (giftCount), achievement, fanrequest, ticketexpire,\n"
           "                              directmessage, challenge (description, tab), trade (activityType),\n"
           "                              shopdetail (shopId), loading\n"
           "  activity follow ACTIVITYID MID on|off\n"
           "                              follows back | unfollows the user of a loaded follow activity\n"
           "  activity show               the activity list content on the canvas, bound to the rows (its\n"
           "                              streams print emit STREAM VALUE; a filter change reloads the list)\n"
           "  activity cells              -> cell JSON per displayed cell: row, cell (the class), and for\n"
           "                              ActivityListItem pictures 0|1|2, name TEXT|null, time TEXT|null,\n"
           "                              followButton follow|unfollow|hidden, followerList, profile, post,\n"
           "                              fanIcon; for the trade and gift cells their text\n"
           "  activity tap ROWID PART     a tap on the displayed cell of that row: PART root, picture,\n"
           "                              profile, follow, unfollow, followerlist or button (a notice's)\n"
           "  activity filter TYPE        a tap on the filter bar's item of that filter\n"
           "  activity empty              -> empty shown|hidden\n";
}

ActivityCommands::ActivityCommands(ProbeContext context) : context(std::move(context)) {
    // The parameter has the same name as the member and was moved from in the initializer, so the
    // body has to reach the member through `this->`.
    auto& app = this->context.app;
    auto& user = *app.UserModel();
    model = std::make_unique<Tamsine::Notification::ActivityModel>(ServerClientGetter(this->context), user.ActivityEntity,
                                                                   user.FollowEntity, *app.TemporaryData());
}

ActivityCommands::~ActivityCommands() {
    // The subscriptions go first because their callbacks hold `this` and can start a load on the
    // model. The loads are dropped next, with their loading marks, and the model is disposed of
    // last, when nothing here can call it any more.
    contentSubscriptions.Dispose();
    loads.clear();
    if (model) model->Dispose();
}

// As the notification presenter loads a first page: the bar marks the filter, the loading mark
// shows until the load ends, and the list is bound to the rows again after it, by any path.
void ActivityCommands::StartInit(int filter) {
    Load load;
    if (content.Get()) {
        if (auto* bar = content->FilterGroup()) {
            // SetOn changes the property that SubscribeContent listens to. Without the flag that
            // change would look like a user's tap and call StartInit again from within itself, so
            // the flag has to be up for the whole of SetOn.
            markingFilter = true;
            bar->SetOn(static_cast<pb::ActivityFilterType::Enum>(filter));
            markingFilter = false;
        }
        // The mark is held by the Load and disposed of in Poll, so it lasts exactly as long as the
        // load is queued.
        load.loading = content->LoadingScope();
        content->PreInitScrollListView();
        load.bind = true;
    }
    // This comes after the content has been prepared, so a load that completes at once still finds
    // the bar marked. With no content shown, `bind` stays false and just the model is filled.
    load.task = model->Init(static_cast<pb::ActivityFilterType::Enum>(filter), {});
    loads.push_back(std::move(load));
}

void ActivityCommands::Run(const Words& words) {
    // words[0] is the command and words[1] the subcommand; a bare `activity` gives an empty one
    // and ends in the error below.
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    // Counts the words after the subcommand: `activity init LIKE` has one, which is words[2]. Each
    // branch has to check before it reads words[2] or later, as the indexing itself checks
    // nothing.
    const auto argumentsAre = [&](std::size_t count) { ArgumentsAre(words, "activity", count); };
    if (sub == "init") {
        argumentsAre(1);
        StartInit(ParseActivityFilter(words[2], "activity"));
    } else if (sub == "more") {
        argumentsAre(0);
        Load load;
        load.task = model->LoadMore({});
        loads.push_back(std::move(load));
    } else if (sub == "rows") {
        argumentsAre(0);
        PrintRows();
    } else if (sub == "follow") {
        argumentsAre(3);
        Follow(words);
    } else if (sub == "show") {
        argumentsAre(0);
        Show();
    } else if (sub == "cells") {
        argumentsAre(0);
        PrintCells();
    } else if (sub == "tap") {
        argumentsAre(2);
        TapCell(words);
    } else if (sub == "filter") {
        argumentsAre(1);
        TapFilter(words[2]);
    } else if (sub == "empty") {
        argumentsAre(0);
        PrintEmpty();
    } else {
        throw BadLine{"activity takes init, more, rows, follow, show, cells, tap, filter or empty (see --help): " + sub};
    }
    // A load that completed while it was being started prints its line here, as part of the
    // command that asked for it.
    Poll();
}

void ActivityCommands::Poll() {
    // In the order started: a load asked for during another ends at once.
    while (!loads.empty() && loads.front().task.IsCompleted()) {
        // Moved out and erased before the steps below, so that if one of them throws, the next
        // Poll does not meet the same load again.
        Load done = std::move(loads.front());
        loads.erase(loads.begin());
        done.loading.Dispose();
        // The content is tested again because it may have gone since the load was started.
        if (done.bind && content.Get()) content->InitScrollListView(model->ViewList());
        // Taken before the line is printed: if Result() throws, no success line appears and the
        // loads behind this one wait for the next Poll.
        done.task.Result();
        context.print(LoadLine());
    }
}

std::string ActivityCommands::LoadLine() const {
    // Reads the model as it is now, not as it was when a given load ended. The count covers every
    // entry of the list, headers and lines as well as activities.
    return std::string("activity hasnext=") + (model->HasNext() ? "true" : "false") +
           " rows=" + std::to_string(model->ViewList().Count());
}

void ActivityCommands::PrintRows() {
    // Null entries are skipped here but counted in LoadLine, so `rows=N` can be higher than the
    // number of row lines.
    for (const auto& row : model->ViewList())
        if (row) context.print("row " + RowJson(*row).dump());
}

void ActivityCommands::Follow(const Words& words) {
    const std::string& activityId = words[2];
    const std::string& mid = words[3];
    const std::string& value = words[4];
    // Checked before the model is touched, so a mistyped value changes nothing. No line is printed
    // for either call; the new state shows in the `follow` field of `activity rows`.
    if (value != "on" && value != "off") throw BadLine{"activity follow takes on or off: " + value};
    if (value == "on")
        model->FollowBack(activityId, mid);
    else
        model->UnFollow(activityId, mid);
}

}  // namespace EngageProbe
