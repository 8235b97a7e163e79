// The activity list content of the `activity` commands: shown on the canvas of the app's layer
// facade from the app's template, bound to the model's rows, its streams printed, its cells read
// and tapped as a user would.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/challenge/ChallengeTab.h"
#include "app/define/LayerType.h"
#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTemplates.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/notification/ActivityModel.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "tools/ButtonTaps.h"
#include "tools/JsonText.h"
#include "tools/SeededProbe.h"
#include "tools/engageprobe/ActivityCommands.h"
#include "tools/engageprobe/ShownCells.h"

namespace EngageProbe {

namespace {

namespace Cells = Tamsine::UI::Notification;
using Json = nlohmann::ordered_json;
using Brivel::AsyncScrollListView::AsyncListCellView;

// One overload per value type the content's streams carry; the generic printer in SubscribeContent
// picks among them at compile time. A stream whose values fit none of these does not compile until
// it gets its own overload.
std::string ValueJson(const std::string& text) { return Tools::JsonString(text); }
// A Unit carries no data, so its line reads `emit STREAM null` and keeps the same three parts as
// the others.
std::string ValueJson(const Engine::Rx::Unit&) { return "null"; }
std::string ValueJson(Tamsine::Challenge::ChallengeTab tab) { return Tools::JsonString(Engine::Enums::ToString(tab)); }
// A follow change prints as a JSON array in tuple order: the values a1, m2 and true give
// ["a1","m2",true].
std::string ValueJson(const std::tuple<std::string, std::string, bool>& change) {
    return "[" + Tools::JsonString(std::get<0>(change)) + "," + Tools::JsonString(std::get<1>(change)) + "," +
           (std::get<2>(change) ? "true" : "false") + "]";
}

// The class of a cell of the activity list, as the app names it.
const char* ClassOfCell(const AsyncListCellView& cell) {
    // The name goes into the cell JSON and into the errors of TapCell. The first cast that
    // succeeds decides, so a class derived from another one listed here would have to stand before
    // it.
    if (dynamic_cast<const Cells::ActivityListItem*>(&cell)) return "ActivityListItem";
    if (dynamic_cast<const Cells::ActivityListHeaderItem*>(&cell)) return "ActivityListHeaderItem";
    if (dynamic_cast<const Cells::ActivityListLineItem*>(&cell)) return "ActivityListLineItem";
    if (dynamic_cast<const Cells::ActivityListTrendPostItem*>(&cell)) return "ActivityListTrendPostItem";
    if (dynamic_cast<const Cells::ActivityListWishItem*>(&cell)) return "ActivityListWishItem";
    if (dynamic_cast<const Cells::ActivityListGiftItem*>(&cell)) return "ActivityListGiftItem";
    if (dynamic_cast<const Cells::ActivityListAchievementItem*>(&cell)) return "ActivityListAchievementItem";
    if (dynamic_cast<const Cells::ActivityListFanRequestItem*>(&cell)) return "ActivityListFanRequestItem";
    if (dynamic_cast<const Cells::ActivityListTicketExpireItem*>(&cell)) return "ActivityListTicketExpireItem";
    if (dynamic_cast<const Cells::ActivityListDirectMessageItem*>(&cell)) return "ActivityListDirectMessageItem";
    if (dynamic_cast<const Cells::ActivityListChallengeItem*>(&cell)) return "ActivityListChallengeItem";
    if (dynamic_cast<const Cells::ActivityListTradeItem*>(&cell)) return "ActivityListTradeItem";
    if (dynamic_cast<const Cells::ActivityListShopDetail*>(&cell)) return "ActivityListShopDetail";
    if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem*>(&cell)) return "AsyncListLoadingItem";
    // A cell of a class not listed is reported under the base class, so it still gets its line.
    return "AsyncListCellView";
}

// Describes what the cell shows on the canvas, where RowJson describes the data behind it. `row`
// is the same id that `activity rows` prints and `activity tap` takes.
Json CellJson(const AsyncListCellView& cell) {
    Json json;
    json["row"] = cell.dataId;
    json["cell"] = ClassOfCell(cell);
    if (auto* item = dynamic_cast<const Cells::ActivityListItem*>(&cell)) {
        // The double thumbnail is asked first: if both roots were shown the answer would be 2, and
        // with neither it is 0.
        json["pictures"] = Shown(item->doubleThumbnailRoot.Get()) ? 2 : Shown(item->userThumbnailRoot.Get()) ? 1 : 0;
        // Null means that the text is hidden, while an empty string means that it is shown with
        // nothing in it. The time below follows the same rule.
        json["name"] = Shown(item->userName.Get()) ? Json(item->userName->text()) : Json(nullptr);
        json["time"] = Shown(item->activityTime.Get()) ? Json(item->activityTime->text()) : Json(nullptr);
        // The root decides first: while it is hidden the answer is "hidden", whatever its two
        // buttons say. Below a shown root, unfollow is asked before follow, and a root with
        // neither button shown also counts as "hidden".
        json["followButton"] = !Shown(item->followButtonRoot.Get())  ? "hidden"
                               : Shown(item->unfollowButton.Get())   ? "unfollow"
                               : Shown(item->followButton.Get())     ? "follow"
                                                                     : "hidden";
        json["followerList"] = Shown(item->followerListButtonRoot.Get());
        json["profile"] = Shown(item->profileButtonRoot.Get());
        json["post"] = Shown(item->postThumbnailRoot.Get());
        json["fanIcon"] = Shown(item->fanIcon.Get());
    } else if (auto* trade = dynamic_cast<const Cells::ActivityListTradeItem*>(&cell)) {
        // Unlike the name of an activity row, this text is read without asking whether it is
        // shown; a cell without the text component gives an empty string. The gift cell does the
        // same.
        json["text"] = trade->titleText ? trade->titleText->text() : std::string();
    } else if (auto* gift = dynamic_cast<const Cells::ActivityListGiftItem*>(&cell)) {
        json["text"] = gift->giftCountText ? gift->giftCountText->text() : std::string();
    }
    return json;
}

// The one button of a notice cell; null for a cell without one.
Engine::Component* NoticeButton(AsyncListCellView& cell) {
    // The result is a plain component because the callers' cells do not have to share one button
    // class; TapCell casts it back. Null stands both for a cell class without a button, such as a
    // header or a line, and for a listed cell whose button reference is empty.
    if (auto* c = dynamic_cast<Cells::ActivityListTrendPostItem*>(&cell)) return c->openTrendListButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListWishItem*>(&cell)) return c->openWishButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListGiftItem*>(&cell)) return c->openGiftBoxButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListAchievementItem*>(&cell)) return c->openAchievementButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListFanRequestItem*>(&cell)) return c->openMyFanClubButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListTicketExpireItem*>(&cell)) return c->openShopListButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListDirectMessageItem*>(&cell)) return c->openDirectMessageListButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListChallengeItem*>(&cell)) return c->openChallengeButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListTradeItem*>(&cell)) return c->openTradeButton.Get();
    if (auto* c = dynamic_cast<Cells::ActivityListShopDetail*>(&cell)) return c->openShopDetailButton.Get();
    return nullptr;
}

// The part of an activity row a tap names; null for an unknown name.
Tamsine::UI::ExButton* ActivityRowPart(Cells::ActivityListItem& item, const std::string& part) {
    // A known part whose reference is empty also comes back as null, so TapCell answers it with
    // the same error as an unknown name. Whether the part is visible is not asked here; TapCell
    // does that.
    if (part == "root") return item.rootButton.Get();
    if (part == "picture") return item.userThumbnailButton.Get();
    if (part == "profile") return item.profileButton.Get();
    if (part == "follow") return item.followButton.Get();
    if (part == "unfollow") return item.unfollowButton.Get();
    if (part == "followerlist") return item.followerListButton.Get();
    return nullptr;
}

}  // namespace

// The screen is asked anew on each call, because it can open or close between two commands. Its
// list wins while there is one; otherwise the probe's own content is used. `what` names the
// subcommand for the error. The reference is for use within the command and should not be kept.
Cells::ActivityListContent& ActivityCommands::ShownContent(const char* what) {
    if (Cells::ActivityListContent* screen = screenContent ? screenContent() : nullptr) return *screen;
    return ShownContentOf(content, "activity", what);
}

void ActivityCommands::Show() {
    ShowBesideScreen(screenContent && screenContent(), "activity");
    // The right side runs first, so ShowParent still sees the previous content, or null on a first
    // show, before `content` is replaced by the new one.
    content = Cells::ActivityListTemplates::LoadContent().Instantiate(&ShowParent(context, content.Get(), "activity"));
    // The list is bound as the presenter binds it.
    SubscribeContent();
    // The subscriptions are in place before these two calls, so whatever the content emits while
    // it is being bound is printed too.
    content->PreInitScrollListView();
    // Binds the rows the model holds now, which may be none if no page was loaded yet. A later
    // `activity init` binds the content again when its load ends.
    content->InitScrollListView(model->ViewList());
}

void ActivityCommands::SubscribeContent() {
    auto& shown = *content;
    // Makes the callback for one stream. The inner lambda is generic, so one printer serves all
    // value types. It keeps `stream` as a bare pointer for as long as the subscription lives, so
    // the name has to be a string literal. It also holds `this`, which is why the destructor
    // disposes of the subscriptions first.
    const auto printer = [this](const char* stream) {
        return [this, stream](const auto& value) { context.print(std::string("emit ") + stream + " " + ValueJson(value)); };
    };
    // These subscriptions print and do nothing else: a MoreLoadObs emission loads no page, that
    // takes `activity more`, and an Open... emission opens nothing.
    contentSubscriptions.Add(shown.MoreLoadObs().Subscribe(printer("MoreLoadObs")));
    contentSubscriptions.Add(shown.OpenProfileObs().Subscribe(printer("OpenProfileObs")));
    contentSubscriptions.Add(shown.SelectActivityObs().Subscribe(printer("SelectActivityObs")));
    contentSubscriptions.Add(shown.FollowChangeObs().Subscribe(printer("FollowChangeObs")));
    contentSubscriptions.Add(shown.FollowerListOpenObs().Subscribe(printer("FollowerListOpenObs")));
    contentSubscriptions.Add(shown.OpenChallengeObs().Subscribe(printer("OpenChallengeObs")));
    contentSubscriptions.Add(shown.OpenAchievementObs().Subscribe(printer("OpenAchievementObs")));
    contentSubscriptions.Add(shown.OpenTrendListObs().Subscribe(printer("OpenTrendListObs")));
    contentSubscriptions.Add(shown.OpenWishObs().Subscribe(printer("OpenWishObs")));
    contentSubscriptions.Add(shown.OpenGiftBoxObs().Subscribe(printer("OpenGiftBoxObs")));
    contentSubscriptions.Add(shown.OpenMyFanClubObs().Subscribe(printer("OpenMyFanClubObs")));
    contentSubscriptions.Add(shown.OpenShopListObs().Subscribe(printer("OpenShopListObs")));
    contentSubscriptions.Add(shown.OpenDirectMessageObs().Subscribe(printer("OpenDirectMessageObs")));
    contentSubscriptions.Add(shown.OpenTradeSearchObs().Subscribe(printer("OpenTradeSearchObs")));
    contentSubscriptions.Add(shown.OpenTradeHistoryObs().Subscribe(printer("OpenTradeHistoryObs")));
    contentSubscriptions.Add(shown.OpenShopDetailObs().Subscribe(printer("OpenShopDetailObs")));
    // As the presenter does, a filter the user picks reloads the list.
    if (auto* bar = shown.FilterGroup()) {
        // `first` lives inside the callback, hence `mutable`. Traced: on subscribing, the bar
        // tells ALL, exchange returns true and the call ends; a tap on LIKE then finds false and
        // goes on to StartInit. The exchange stands before the test of markingFilter so that the
        // first value uses it up in either case.
        contentSubscriptions.Add(bar->CurrentFilterTypeRp().Subscribe([this, first = true](pb::ActivityFilterType::Enum filter) mutable {
            // The property tells its value first; only its changes are taps.
            if (std::exchange(first, false) || markingFilter) return;
            // StartInit marks the bar again under markingFilter, so this does not loop. The result
            // line comes from a later Poll, as for a typed `activity init`.
            StartInit(filter);
        }));
    }
}

std::vector<AsyncListCellView*> ActivityCommands::ShownCells() {
    // The pointers are not owned here. They are good for reading or tapping at once, not for
    // keeping, since the list manages its cells as it scrolls and binds.
    return DisplayedCells(ShownContent("cells").scrollListView.Get());
}

void ActivityCommands::PrintCells() {
    // Prints displayed cells, not rows: a row that is loaded but out of view has a line in
    // `activity rows` and none here.
    for (AsyncListCellView* cell : ShownCells()) context.print("cell " + CellJson(*cell).dump());
}

// A member template defined in this source file: its uses have to stay here too, unless the
// definition moves to the header. `context.until` is passed on so that the tap can wait where it
// needs to.
template <class Button>
void ActivityCommands::Click(Button& button) {
    Tools::TapAfterTapLock(button, context.until);
}

void ActivityCommands::TapCell(const Words& words) {
    // The parser's bounds are signed, so ids run from 0 to INT64_MAX. As the value cannot be
    // negative, the cast to unsigned in the comparison below keeps it unchanged.
    const auto id = Tools::ParseWholeBetween(words[2], 0, INT64_MAX);
    if (!id) throw BadLine{"activity tap takes a row id: " + words[2]};
    const std::string& part = words[3];
    AsyncListCellView* cell = nullptr;
    // The loop does not stop at a match, so if two displayed cells had the same id the later one
    // would be taken.
    for (AsyncListCellView* shown : ShownCells())
        if (shown->dataId == static_cast<std::uint64_t>(*id)) cell = shown;
    // A row can be in the model and still fail here, because it has to be on the canvas at this
    // moment.
    if (!cell) throw BadLine{"activity tap: row " + words[2] + " is not displayed"};
    Engine::Component* button = nullptr;
    // An activity row has several named parts, while the other cells accept just the word
    // "button". Each side has its own error text, which tells the user what that row takes.
    if (auto* item = dynamic_cast<Cells::ActivityListItem*>(cell)) {
        button = ActivityRowPart(*item, part);
        if (!button) throw BadLine{"activity tap: an activity row has root, picture, profile, follow, unfollow and followerlist: " + part};
    } else {
        // The word is checked before the button is looked up. On a header row, `root` therefore
        // answers that it has only its button, and `button` answers that it has none.
        if (part != "button") throw BadLine{std::string("activity tap: a ") + ClassOfCell(*cell) + " has only its button: " + part};
        button = NoticeButton(*cell);
        if (!button) throw BadLine{std::string("activity tap: a ") + ClassOfCell(*cell) + " has no button"};
    }
    // What a user does not see, a user cannot tap.
    if (!Shown(button)) throw BadLine{"activity tap: the " + part + " of row " + words[2] + " is hidden"};
    // Click is a template on the button's class, so the component is cast back to one of the two
    // classes it can tap.
    if (auto* ex = dynamic_cast<Tamsine::UI::ExButton*>(button))
        Click(*ex);
    else if (auto* plain = dynamic_cast<Engine::Button*>(button))
        Click(*plain);
}

void ActivityCommands::TapFilter(const std::string& name) {
    // Resolves the name before looking for the bar, so a mistyped filter gets its own error even
    // when no content is shown.
    const auto* value = pb::ActivityFilterType::Enum_descriptor()->FindValueByName(name);
    if (!value) throw BadLine{"activity filter takes ALL, COMMENT, LIKE, FOLLOW, MIX or MASH_UP: " + name};
    // This is the screen's bar while the notification screen is open, otherwise the one of the
    // probe's own content.
    auto* bar = ShownContent("filter").FilterGroup();
    if (!bar) throw BadLine{"activity filter: the content has no filter bar"};
    for (const auto& item : bar->filterItems) {
        // Items are matched by the enum's number, not by their label or position in the bar. Empty
        // entries are passed over.
        if (!item || item->FilterType() != value->number()) continue;
        if (!item->button || !Shown(item->button.Get())) throw BadLine{"activity filter: the " + name + " item is hidden"};
        // No load is started here. For the probe's own content, the tap changes the bar's filter
        // and the subscription made in SubscribeContent reloads the list, so the tap runs the same
        // path as a user's.
        Click(*item->button);
        return;
    }
    // Reached when the name is a valid filter but no item of this bar carries it.
    throw BadLine{"activity filter: the bar has no " + name + " item"};
}

void ActivityCommands::PrintEmpty() {
    // Asks the content itself and not the row count, so the line tells what is displayed, even
    // while a load is still running.
    context.print(std::string("empty ") + (ShownContent("empty").IsEmptyShown() ? "shown" : "hidden"));
}

}  // namespace EngageProbe
