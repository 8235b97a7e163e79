/*
 * Turns typed commands into actions on the home scene's header, footer, pop-up and presenters, and
 * prints a line when their state changes. Run handles one command: it clicks a button, invokes a
 * scene event, opens or closes a presenter, or feeds a made-up notification summary to the user
 * model. Reporting is separate: WatchScene and Follow subscribe to event streams, while Poll
 * compares what the views show now with the last state printed. Poll ties the two kinds together,
 * since it picks the presenter to follow and drops all remembered state through Forget when that
 * presenter goes away.
 */
#include "tools/homeprobe/BarCommands.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "app/achievement/AchievementPresenter.h"
#include "app/application/ApplicationOperator.h"
#include "app/challenge/Presenter.h"
#include "app/fan/Presenter.h"
#include "app/giftbox/Presenter.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/inventory/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/newpost/Presenter.h"
#include "app/notification/Presenter.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/setting/SettingPresenter.h"
#include "app/submenu/Presenter.h"
#include "app/talklist/Presenter.h"
#include "app/trade/TradePresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/ActivityPop.h"
#include "app/ui/home/HomeContentButton.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserModel.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "proto/activity_notify.pb.h"
#include "tools/homeprobe/ModelCommands.h"

namespace HomeProbe {

namespace {

using Tamsine::Home::HomeScene;
using Tamsine::Home::UiEvent;
using BadgeType = pb::NotifyBadge::BadgeType;

// The badge kinds the footer shows, in the order of the probe's state.
constexpr std::array<std::pair<BadgeType, const char*>, 3> Badges{
    {{pb::NotifyBadge::ACTIVITY, "Activity"}, {pb::NotifyBadge::SHOP, "Shop"}, {pb::NotifyBadge::CHAT, "Chat"}}};

// The pop-up's rows as the line lists them, by their index among the pop-up's labels.
constexpr std::array<std::pair<std::size_t, const char*>, 6> PopupRows{
    {{0, "like"}, {2, "mix"}, {3, "mashup"}, {4, "follow"}, {1, "comment"}, {5, "gift"}}};

using Closer = std::function<void(HomeScene&)>;

// Wraps presenters of different types in one callable type, so a single map can hold them all. The
// getter runs on each call, not when the closer is made, so the presenter closed is the one the
// scene gives at that moment; the name serves only the error text.
template <class P>
Closer CloseOf(P* (HomeScene::*getter)(), std::string name) {
    return [getter, name = std::move(name)](HomeScene& scene) {
        P* presenter = (scene.*getter)();
        if (!presenter) throw UsageError{"the home scene gives no " + name + " now"};
        presenter->Close();
    };
}

// Built on the first call and shared afterwards. Run compares the result of find with end() from a
// second call, which is valid only because both calls return the same map.
const std::map<std::string, Closer>& Closers() {
    static const std::map<std::string, Closer> closers = {
        {"ItemShop.Presenter", CloseOf(&HomeScene::ItemShopPresenter, "ItemShop.Presenter")},
        {"Notification.Presenter", CloseOf(&HomeScene::NotificationPresenter, "Notification.Presenter")},
        {"TalkList.Presenter", CloseOf(&HomeScene::TalkListPresenter, "TalkList.Presenter")},
        {"UserSearch.UserSearchPresenter", CloseOf(&HomeScene::UserSearchPresenter, "UserSearch.UserSearchPresenter")},
        {"Profile.ProfilePostThumbPresenter",
         CloseOf(&HomeScene::ProfilePresenter, "Profile.ProfilePostThumbPresenter")},
        {"Achievement.AchievementPresenter",
         CloseOf(&HomeScene::AchievementAchievementPresenter, "Achievement.AchievementPresenter")},
        {"Inventory.Presenter", CloseOf(&HomeScene::InventoryPresenter, "Inventory.Presenter")},
        {"SubMenu.Presenter", CloseOf(&HomeScene::SubMenuPresenter, "SubMenu.Presenter")},
        {"Challenge.Presenter", CloseOf(&HomeScene::ChallengePresenter, "Challenge.Presenter")},
        {"GiftBox.Presenter", CloseOf(&HomeScene::GiftBoxPresenter, "GiftBox.Presenter")},
        {"Setting.Presenter", CloseOf(&HomeScene::SettingPresenter, "Setting.Presenter")},
        {"Trade.TradePresenter", CloseOf(&HomeScene::TradePresenter, "Trade.TradePresenter")},
        {"Fan.Presenter", CloseOf(&HomeScene::FanPresenter, "Fan.Presenter")},
        {"NewPost.Presenter", CloseOf(&HomeScene::NewPostPresenter, "NewPost.Presenter")},
    };
    return closers;
}

// The summary's count fields by the names the summary command takes.
using CountField = void (pb::NotifySummary_Activity::*)(std::int32_t);

// Each name leads to a setter of the protobuf message, so the summary command can fill any count
// without a branch per field.
const std::map<std::string, CountField>& CountFields() {
    static const std::map<std::string, CountField> fields = {
        {"like", &pb::NotifySummary_Activity::set_like_post},
        {"mix", &pb::NotifySummary_Activity::set_mix},
        {"mashup", &pb::NotifySummary_Activity::set_mash_up},
        {"remashup", &pb::NotifySummary_Activity::set_remash_up},
        {"follow", &pb::NotifySummary_Activity::set_follow},
        {"comment", &pb::NotifySummary_Activity::set_comment},
        {"reply", &pb::NotifySummary_Activity::set_comment_reply},
        {"likecomment", &pb::NotifySummary_Activity::set_like_comment},
        {"gift", &pb::NotifySummary_Activity::set_giftbox},
    };
    return fields;
}

// Accepts a whole decimal number and nothing around it: "-3" gives -3, while "", "+3", " 3", "12x"
// and "2147483648" all give nullopt.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "12x" parses as 12 with
    // no error; only the check on end rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The summary as the activity stream would send it with these counts and no badges.
pb::NotifySummary MessageOf(const Tamsine::User::ActivitySummary& summary) {
    pb::NotifySummary message;
    // The mutable accessor creates the details submessage, so it is present in the message even
    // when every count is zero.
    auto& details = *message.mutable_activity_details();
    details.set_comment(summary.NewCommentCount);
    details.set_comment_reply(summary.NewCommentReplyCount);
    details.set_like_post(summary.NewLikePostCount);
    details.set_like_comment(summary.NewLikeCommentCount);
    details.set_mix(summary.NewMixCount);
    details.set_mash_up(summary.NewMashUpCount);
    details.set_remash_up(summary.NewReMashUpCount);
    details.set_follow(summary.NewFollowCount);
    details.set_giftbox(summary.NewGiftCount);
    return message;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// Takes the pointer-click path that a left tap takes, rather than calling a handler directly. The
// button is dereferenced unchecked, so callers must rule out null first, as Run does.
void Click(Engine::Button* button) {
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

BarCommands::BarCommands(Tamsine::ApplicationOperator& app, std::function<void(const std::function<bool()>&)> until,
                         std::function<void()> settle, std::function<void(const std::string&)> print)
    : app(app), until(std::move(until)), settle(std::move(settle)), print(std::move(print)) {}

// The subscriptions hold callbacks that capture this object, so they have to end before its
// members are destroyed.
BarCommands::~BarCommands() { Forget(); }

// This and the two lookups below turn a null into a UsageError, so commands can use the returned
// reference directly. They look the object up anew on each call and keep nothing.
Tamsine::Home::Presenter& BarCommands::PresenterOf(HomeScene& scene) {
    auto* home = scene.MyHomePresenter();
    if (!home) throw UsageError{"the home scene has no header and footer now"};
    return *home;
}

Tamsine::UI::HomeFooterView& BarCommands::FooterOf(HomeScene& scene) {
    auto* view = PresenterOf(scene).FooterView();
    if (!view) throw UsageError{"the home footer is not open"};
    return *view;
}

Tamsine::UI::HomeHeaderView& BarCommands::HeaderOf(HomeScene& scene) {
    auto* view = PresenterOf(scene).HeaderView();
    if (!view) throw UsageError{"the home header is not open"};
    return *view;
}

// Starts the scene's event and blocks through the until callback. Until must not return before its
// predicate holds, because the result is read straight afterwards.
void BarCommands::Invoke(HomeScene& scene, UiEvent uiEvent) {
    Engine::Task<void> invoking = scene.InvokeUiEvent(uiEvent, true);
    until([&] { return invoking.IsCompleted(); });
    invoking.Result();
}

// Needs at least one word, the command itself. Returns true once a command was handled and false
// for a name it doesn't know; a known command with bad arguments, or one the scene can't serve
// now, throws UsageError instead.
bool BarCommands::Run(const std::vector<std::string>& words, HomeScene& scene) {
    const std::string& command = words[0];
    // The command is itself a word, hence the extra one: for "badge Shop on" the count is 2 and
    // words holds 3.
    const auto argumentsAre = [&](std::size_t count, const char* what) {
        if (words.size() != count + 1) throw UsageError{command + " takes " + what};
    };
    if (command == "ui" || command == "footer") {
        argumentsAre(1, "a UiEvent member name");
        const auto event = Engine::Enums::Parse<UiEvent>(words[1]);
        if (!event) throw UsageError{command + " takes a UiEvent member name (Home, Shop, Notice, ...): " + words[1]};
        Invoke(scene, *event);
        return true;
    }
    if (command == "tab") {
        argumentsAre(1, "a footer tab's UiEvent name (Home, Shop, Notice, OpenSelfProfile)");
        const auto event = Engine::Enums::Parse<UiEvent>(words[1]);
        if (!event) throw UsageError{"tab takes a UiEvent member name: " + words[1]};
        auto& view = FooterOf(scene);
        // Unlike the ui command, which invokes the event on the scene, this goes through the tab's
        // own button. The first entry with the event decides: if it has no button the command
        // fails and later entries are not tried. An event that parses but belongs to no tab ends
        // in the error after the loop.
        for (const auto& data : view.tabItemDatas) {
            if (data.uiEvent != *event) continue;
            auto* item = data.tabItem.Get();
            if (!item || !item->button) throw UsageError{"the footer's tab " + words[1] + " has no button"};
            Click(item->button.Get());
            return true;
        }
        throw UsageError{"the footer has no tab " + words[1]};
    }
    if (command == "post") {
        argumentsAre(0, "nothing");
        auto& view = FooterOf(scene);
        if (!view.postCreateButton) throw UsageError{"the footer has no create button"};
        Click(view.postCreateButton.Get());
        return true;
    }
    if (command == "header") {
        argumentsAre(1, "a button number");
        auto& view = HeaderOf(scene);
        const auto index = ParseInt32(words[1]);
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one. In the message the size becomes signed before 1 is taken off, so an empty
        // list reads "from 0 to -1" instead of wrapping around.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= view.contentButtons.size())
            throw UsageError{"header takes a button number from 0 to " +
                             std::to_string(static_cast<long>(view.contentButtons.size()) - 1) + ": " + words[1]};
        auto* button = view.contentButtons[static_cast<std::size_t>(*index)].Get();
        // An empty slot and a content button without an ExButton both end as null here and share
        // one error.
        Tamsine::UI::ExButton* exButton = button ? button->Button() : nullptr;
        if (!exButton) throw UsageError{"the header's button " + words[1] + " cannot be tapped"};
        Click(exButton);
        return true;
    }
    if (command == "trade") {
        argumentsAre(1, "open or close");
        if (words[1] != "open" && words[1] != "close") throw UsageError{"trade takes open or close: " + words[1]};
        auto* trade = scene.TradePresenter();
        if (!trade) throw UsageError{"the home scene gives no trade presenter now"};
        if (words[1] == "close") {
            trade->Close();
            return true;
        }
        // Opening is asynchronous and is waited for, so the command returns only after the task
        // has completed; closing above is a plain call.
        auto opening = trade->OpenTopAsync(Tamsine::UI::TradeTopView::TabType::Search);
        until([&] { return opening.IsCompleted(); });
        opening.Result();
        return true;
    }
    if (command == "close") {
        argumentsAre(1, "a presenter's name (see --help)");
        const auto found = Closers().find(words[1]);
        if (found == Closers().end()) throw UsageError{"close takes a presenter's name (see --help): " + words[1]};
        found->second(scene);
        return true;
    }
    if (command == "summary") {
        argumentsAre(1, "FIELD=N,...");
        Summary(words[1]);
        return true;
    }
    if (command == "badge") {
        argumentsAre(2, "Activity, Shop or Chat and on or off");
        Badge(words[1], words[2]);
        return true;
    }
    return false;
}

// Parses a list such as "like=3,mix=1" into one message and applies it only after the last item
// passed, so a bad item leaves the model untouched. Counts not named stay at the message's default
// of zero rather than keeping the model's current value.
void BarCommands::Summary(const std::string& fields) {
    pb::NotifySummary message;
    auto& details = *message.mutable_activity_details();
    std::set<std::string> given;
    std::size_t start = 0;
    while (true) {
        const auto comma = fields.find(',', start);
        // After a trailing comma start equals the string's length, which substr allows; the item
        // is then empty and fails the check below, as an empty argument does.
        const std::string item = fields.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto equals = item.find('=');
        const auto field = CountFields().find(item.substr(0, equals));
        // The missing "=" needs its own test: for the item "like" the name lookup takes the whole
        // text and succeeds, and the count would then be read from position 0.
        if (equals == std::string::npos || field == CountFields().end())
            throw UsageError{"summary takes FIELD=N with FIELD like, mix, mashup, remashup, follow, comment, reply, "
                             "likecomment or gift: " + item};
        const auto count = ParseInt32(item.substr(equals + 1));
        if (!count) throw UsageError{"summary takes 32-bit whole counts: " + item};
        // insert reports false for a name already in the set, so "like=1,like=2" is refused rather
        // than the last value winning.
        if (!given.insert(field->first).second) throw UsageError{"summary names " + field->first + " twice"};
        (details.*(field->second))(*count);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    app.UserModel()->ActivityEntity.UpdateNotifySummary(message);
}

// Both arguments are checked before the model is touched. Off resets the badge's timestamp and
// sends no message; on goes through the same summary update as the summary command.
void BarCommands::Badge(const std::string& type, const std::string& state) {
    std::optional<BadgeType> badge;
    for (const auto& [value, name] : Badges)
        if (type == name) badge = value;
    if (!badge) throw UsageError{"badge takes Activity, Shop or Chat: " + type};
    if (state != "on" && state != "off") throw UsageError{"badge takes on or off: " + state};
    auto& activity = app.UserModel()->ActivityEntity;
    if (state == "off") {
        activity.ResetBadgeTimestamp(*badge);
        return;
    }
    // As the stream tells news: the counts it holds, and the badge with an event newer than any
    // read time stored so far.
    pb::NotifySummary message = MessageOf(activity.SummaryProperty().Value());
    auto& entry = *message.add_badge_list();
    entry.set_badge_type(*badge);
    // The added millisecond puts the event just after the present moment, so a read time stored in
    // this same millisecond is still older.
    entry.set_timestamp(Tamsine::TimeUtility::GetCurrentUnixTimestampMillis() + 1);
    activity.UpdateNotifySummary(message);
}

// The caller owns the returned handle, and disposing it ends both subscriptions. The callbacks
// copy the print function instead of capturing this object, so they don't rely on it being alive.
Engine::Disposable BarCommands::WatchScene(HomeScene& scene) {
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    subscriptions->Add(scene.RouteObservable().Subscribe(
        [print = print](UiEvent uiEvent) { print("route " + Engine::Enums::ToString(uiEvent)); }));
    subscriptions->Add(scene.ClearObservable().Subscribe([print = print](const std::string& name) { print("clear " + name); }));
    return Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); });
}

// Forgets the former presenter first, so two presenters are never followed at once and the new one
// starts with no remembered values.
void BarCommands::Follow(Tamsine::Home::Presenter& home) {
    Forget();
    presenter = &home;
    // The first value only sets the baseline. With Home, Shop, Shop arriving in turn, Home is
    // stored silently, the first Shop prints "footer Shop" and the second prints nothing. The
    // light stream below works the same way, whereas the emit stream prints every event, repeats
    // included.
    presenterSubscriptions.Add(home.FooterSelected().Subscribe([this](UiEvent selected) {
        const bool changed = footerSelected && *footerSelected != selected;
        footerSelected = selected;
        if (changed) print("footer " + Engine::Enums::ToString(selected));
    }));
    presenterSubscriptions.Add(home.UiEventObservable().Subscribe(
        [print = print](UiEvent uiEvent) { print("emit " + Engine::Enums::ToString(uiEvent)); }));
    presenterSubscriptions.Add(home.IsLightUiObservable().Subscribe([this](bool isLight) {
        const bool changed = light && *light != isLight;
        light = isLight;
        if (changed) print(std::string("light ") + OnOff(isLight));
    }));
}

// Can be called with nothing followed, and more than once. It prints nothing, so a mark or pop-up
// that was showing vanishes from the record without an "off" or "hide" line.
void BarCommands::Forget() {
    presenterSubscriptions.Clear();
    presenter = nullptr;
    footerSelected.reset();
    light.reset();
    // Disposed explicitly before the state holding it is replaced, so the old pop-up's callback
    // can't write into the fresh state.
    footer.popSubscription.Dispose();
    footer = FooterState();
    header = {};
    campaignShown = false;
}

// Does nothing until a presenter is followed or presenterBuilt is set. If the presenter is gone,
// everything is forgotten, and later calls return at once until the flag is set again.
void BarCommands::Poll(HomeScene* scene) {
    if (!presenter && !presenterBuilt) return;
    // Asked only once the scene built it: the registry gives none while it is closed (the unload
    // has begun), and asking earlier would build it out of the scene's order.
    Tamsine::Home::Presenter* current = scene ? scene->MyHomePresenter() : nullptr;
    // The flag is used up by one poll; from then on a non-null presenter keeps the polling going.
    presenterBuilt = false;
    if (!current) {
        Forget();
        return;
    }
    // Following has to come before the two polls, which dereference the stored presenter without a
    // check.
    if (current != presenter) Follow(*current);
    PollHeader();
    PollFooter();
}

// Prints only differences from the last known mark. A new header is taken as "off", so one whose
// mark already shows prints "campaign on" at its first poll.
void BarCommands::PollHeader() {
    auto* view = presenter->HeaderView();
    if (view != header.Get()) {
        // A header opens with its mark hidden.
        header = Engine::ObjectRef<Tamsine::UI::HomeHeaderView>(view);
        campaignShown = false;
    }
    if (!view) return;
    const bool shown = view->IsTagCampaignShown();
    if (shown == campaignShown) return;
    campaignShown = shown;
    print(std::string("campaign ") + OnOff(shown));
}

// Badges are compared on each poll. The pop-up is split: its showing arrives through a
// subscription, made once per footer view, and its hiding is detected here.
void BarCommands::PollFooter() {
    auto* view = presenter->FooterView();
    if (view != footer.view.Get()) {
        footer.popSubscription.Dispose();
        // A footer opens with its marks off and its pop-up transparent.
        footer = FooterState();
        footer.view = Engine::ObjectRef<Tamsine::UI::HomeFooterView>(view);
        if (auto* pop = view ? view->GetActivityPop() : nullptr) {
            // The callback keeps a reference to the view and resolves it when the pop-up shows, so
            // a view that no longer resolves is skipped.
            footer.popSubscription = pop->ShowObservable().Subscribe([this, ref = footer.view](Engine::Rx::Unit) {
                if (auto* shown = ref.Get()) PrintPopupShow(*shown);
            });
        }
    }
    if (!view) return;
    // The remembered flags share their index with Badges, so the two must keep the same order and
    // length.
    for (std::size_t i = 0; i < Badges.size(); ++i) {
        const bool shown = view->IsNotifyBadgeShown(Badges[i].first);
        if (shown == footer.badges[i]) continue;
        footer.badges[i] = shown;
        print(std::string("badge ") + Badges[i].second + " " + OnOff(shown));
    }
    auto* pop = view->GetActivityPop();
    // Zero opacity alone isn't enough: a pop-up still playing may be transparent for the moment,
    // and counting that as hidden would print "popup hide" too early. Clearing popupShown limits
    // the line to one per hide.
    if (footer.popupShown && pop && !pop->IsPlaying() && pop->Opacity() <= 0) {
        footer.popupShown = false;
        print("popup hide");
    }
}

// Runs from the pop-up's show event, not from Poll, and prints on every show. With rows 0 and 1
// active and reading 3 and 2, the line is "popup show like:3,comment:2"; with no active row it is
// "popup show -".
void BarCommands::PrintPopupShow(Tamsine::UI::HomeFooterView& view) {
    auto* pop = view.GetActivityPop();
    if (!pop) return;
    footer.popupShown = true;
    std::string rows;
    for (const auto& [index, name] : PopupRows) {
        if (!pop->IsRowActive(index)) continue;
        // The index is the label's position in the pop-up, not the row's place in the printed
        // line. A missing label prints "?" so the active row still appears.
        const auto* label = pop->CountTexts()[index].Get();
        rows += (rows.empty() ? "" : ",") + std::string(name) + ":" + (label ? label->text() : std::string("?"));
    }
    print("popup show " + (rows.empty() ? std::string("-") : rows));
}

}  // namespace HomeProbe
