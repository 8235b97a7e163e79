/*
 * Drives the app's notification presenter from the `notice` and `pop` commands, clicks the push
 * dialog for `pushdialog`, and prints the resulting state and events. The constructor builds the
 * presenter over three models owned elsewhere and attaches a printer to its streams, so an event
 * prints as it is emitted. `notice open` and the taps wait inside the command, while other calls
 * that take time are stored by Keep in `running` and finished by Poll. Poll also runs WatchPage,
 * which compares the pop-up's page view with the `page` record to print loads and visibility
 * changes. BodyOf reads the same record, which is why PrintPop refreshes it first.
 */
#include "tools/engageprobe/NoticeCommands.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/challenge/ChallengeTab.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NotificationTopView.h"
#include "app/notification/Presenter.h"
#include "app/notification/PushDialog.h"
#include "app/notification/ScheduleContent.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/PageView.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "proto/activity_notify.pb.h"
#include "proto/news.pb.h"
#include "tools/ButtonTaps.h"
#include "tools/JsonText.h"
#include "tools/ToolSupport.h"
#include "tools/engageprobe/ActivityCommands.h"
#include "tools/engageprobe/CommandParts.h"
#include "tools/engageprobe/ShownCells.h"

namespace EngageProbe {

namespace {

using Tamsine::Notification::Presenter;
using Tamsine::UI::News::NewsPopUpView;
using Tamsine::UI::Notification::NotificationTopView;
using Tamsine::UI::Notification::PushDialog;
using TabType = NotificationTopView::TabType;

// This returns a C string, so it can't be joined to a bare literal with +; one side has to be a
// std::string already, as in WatchPage.
const char* NoticeBool(bool value) { return value ? "true" : "false"; }

// A stream's value as the line prints it: JSON, a screen as its kind.
std::string NoticeValue(const Engine::Rx::Unit&) { return "null"; }
// The generic printer in Subscribe picks among these overloads by the stream's value type. A
// stream with a new value type needs its own overload, declared before Subscribe.
std::string NoticeValue(const std::string& text) { return Tools::JsonString(text); }
std::string NoticeValue(Tamsine::Challenge::ChallengeTab tab) { return Tools::JsonString(Engine::Enums::ToString(tab)); }
std::string NoticeValue(const Presenter::TopViewRef& view) {
    return view ? Tools::JsonString(Engine::Enums::ToString(view->SubKey())) : std::string("null");
}
std::string NoticeValue(const std::optional<pb::Activity>& activity) {
    return activity ? Tools::JsonString(activity->id()) : std::string("null");
}
// The notice and the pop-up are tested separately, so either half can be null: a pop-up without a
// notice prints [null,"NewsPopUpView"].
std::string NoticeValue(const Presenter::NewsComment& comment) {
    const std::string item = comment.first ? Tools::JsonString(comment.first->Info().id()) : std::string("null");
    const auto& popUp = comment.second;
    return "[" + item + "," + (popUp ? Tools::JsonString(Engine::Enums::ToString(popUp->SubKey())) : "null") + "]";
}
// The count is itself a stream and is read at the moment of the event, as in ["s1",4]; later
// changes to it print nothing here.
std::string NoticeValue(const Presenter::ScheduleComment& comment) {
    return "[" + Tools::JsonString(comment.first) + "," + std::to_string(comment.second.Value()) + "]";
}

// `command` only names the caller in the message. Callers parse the tab before they touch the
// presenter, so a bad name changes nothing.
TabType ParseTab(const std::string& text, const std::string& command) {
    const auto tab = Engine::Enums::Parse<TabType>(text);
    if (!tab) throw BadLine{command + " takes a tab of Activity, News or Schedule: " + text};
    return *tab;
}

// A text reference that is not set reads as an empty string, so the line keeps its key.
std::string TextOf(const Tamsine::UI::ExTmpText* text) { return text ? text->text() : std::string(); }

// A part of the pop-up a user sees.
template <class Part>
bool PopShown(const Engine::ObjectRef<Part>& part) {
    return Shown(part.Get());
}

// Truncation goes toward zero: 12.9 gives 12 and -0.5 gives 0. Converting to an integer also keeps
// a minus sign off the zero.
std::string WholePixels(float value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

// Waits for a call whose answer the probe does not print.
template <class T>
Engine::Task<void> AwaitedOfNotice(Engine::Task<T> task) {
    // The task is taken by value, so the coroutine frame owns it while it waits. The answer is
    // dropped, but an exception still passes to the outer task, and `running` can hold a single
    // task type.
    co_await task;
}

}  // namespace

// One text covers RunNotice, RunPushDialog and RunPop. The keys printed by PrintTop and PrintPop
// are spelled out here, so a change there has to be repeated here.
const char* NoticeCommands::Usage() {
    return "Notification screen (the app's presenter over the activity, news and schedule models above, the\n"
           "push service, preferences and event counts; while it is open the activity, news and schedule\n"
           "show|cells|tap|filter|empty commands act on its contents; TAB Activity, News or Schedule):\n"
           "  notice open TAB             opens the screen on that tab, as the home scene's button does\n"
           "  notice tab TAB | notice taptab TAB   selects the tab | a tap on that tab\n"
           "  notice initactivity FILTER  reloads the activity tab from its first page with the filter\n"
           "  notice target ID            selects the schedule tab and scrolls to that schedule's row\n"
           "  notice detail JSON          opens the news pop-up for a NewsInfo (protobuf JSON)\n"
           "  notice closepop | notice clear | notice dispose   closes the pop-up | closes the screen |\n"
           "                              disposes the presenter (what it opened closes at once)\n"
           "  notice dialog               a one-button dialog opened through the layer facade\n"
           "  notice print                -> top tab=TAB content=activity|news|schedule|none newsbadge=BOOL\n"
           "                              schedulebadge=BOOL labels=JSON (the tab labels left to right), or\n"
           "                              top none\n"
           "  pushdialog setting|later    a click on that button of the push dialog -> pushdialog none\n"
           "                              while no push dialog is open\n"
           "  pop print                   -> pop category=TEXT date=TEXT title=TEXT button=TEXT|null\n"
           "                              comment=TEXT|null body=web|text|none page=TEXT prev=BOOL next=BOOL\n"
           "                              controls=BOOL webvisible=BOOL margins=L,T,R,B, or pop none\n"
           "  pop tap action|comment|prev|next   a tap on that button of the news pop-up\n"
           "Its events: emit STREAM VALUE for each of the presenter's streams (ViewOpenObservable,\n"
           "OpenNewsCommentObservable, NewsUrlOpenObservable, ... by their names; a screen as its kind,\n"
           "OpenNewsCommentObservable [NEWSID, \"NewsPopUpView\"], OpenScheduleCommentObservable [ID, N],\n"
           "SelectActivityObservable the activity's id or null), track ViewNotification1st \"\", and of the\n"
           "pop-up's page view:\n"
           "  web load URL                each load it starts\n"
           "  web visible BOOL            each time it shows or hides\n";
}

NoticeCommands::NoticeCommands(ProbeContext context, Tamsine::Notification::ActivityModel& activity,
                               Tamsine::Notification::NewsModel& news, Tamsine::Notification::ScheduleModel& schedule)
    : context(std::move(context)) {
    auto& app = this->context.app;
    // The three models are the caller's objects, passed by reference, so the screen works on the
    // same models as the other command groups. `this->context` is needed because the parameter has
    // been moved from.
    presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *app.Layer(), *app.UserModel(), activity, news,
                                            schedule, *app.Push(), *app.LocalData(),
                                            app.LocalDbAccessor()->TrackEventCountAccessor());
    // Subscribing in the constructor means the printers are in place before the first command can
    // open the screen.
    Subscribe();
}

// The subscriptions go first, so that closing the screen prints nothing during teardown. The
// unfinished calls, which were started on the presenter, are dropped before the presenter itself
// is destroyed.
NoticeCommands::~NoticeCommands() {
    streams.Dispose();
    running.clear();
    presenter.reset();
}

void NoticeCommands::Subscribe() {
    // The inner lambda keeps the pointer, not a copy of the text, and lives on in the subscription
    // after this function returns. The name passed in therefore has to be a string literal or
    // something else that lasts as long.
    const auto printer = [this](const char* stream) {
        return [this, stream](const auto& value) { context.print(std::string("emit ") + stream + " " + NoticeValue(value)); };
    };
    Presenter& p = *presenter;
    // The printed name is the accessor's own name, so the two have to be kept in step by hand.
    // Adding the subscription to `streams` lets the destructor end it.
    streams.Add(p.ClosedObservable().Subscribe(printer("ClosedObservable")));
    streams.Add(p.ViewOpenObservable().Subscribe(printer("ViewOpenObservable")));
    streams.Add(p.OpenProfileObservable().Subscribe(printer("OpenProfileObservable")));
    streams.Add(p.SelectActivityObservable().Subscribe(printer("SelectActivityObservable")));
    streams.Add(p.FollowerListOpenObservable().Subscribe(printer("FollowerListOpenObservable")));
    streams.Add(p.OpenChallengeObservable().Subscribe(printer("OpenChallengeObservable")));
    streams.Add(p.OpenAchievementObservable().Subscribe(printer("OpenAchievementObservable")));
    streams.Add(p.OpenTrendListObservable().Subscribe(printer("OpenTrendListObservable")));
    streams.Add(p.OpenWishObservable().Subscribe(printer("OpenWishObservable")));
    streams.Add(p.OpenGiftBoxObservable().Subscribe(printer("OpenGiftBoxObservable")));
    streams.Add(p.OpenMyFanClubSubject().Subscribe(printer("OpenMyFanClubSubject")));
    streams.Add(p.OpenFanListSubject().Subscribe(printer("OpenFanListSubject")));
    streams.Add(p.OpenShopListObservable().Subscribe(printer("OpenShopListObservable")));
    streams.Add(p.OpenDirectMessageObservable().Subscribe(printer("OpenDirectMessageObservable")));
    streams.Add(p.OpenTradeSearchObservable().Subscribe(printer("OpenTradeSearchObservable")));
    streams.Add(p.OpenTradeHistoryObservable().Subscribe(printer("OpenTradeHistoryObservable")));
    streams.Add(p.OpenShopDetailObservable().Subscribe(printer("OpenShopDetailObservable")));
    streams.Add(p.NewsUrlOpenObservable().Subscribe(printer("NewsUrlOpenObservable")));
    streams.Add(p.OpenNewsCommentObservable().Subscribe(printer("OpenNewsCommentObservable")));
    streams.Add(p.OpenScheduleCommentObservable().Subscribe(printer("OpenScheduleCommentObservable")));
}

// The view is looked up at each call, and the result is null while the screen is closed. Callers
// should ask again rather than keep the pointer, since the list goes away with its screen.
Tamsine::UI::Notification::ActivityListContent* NoticeCommands::ScreenActivityList() const {
    const NotificationTopView* view = presenter ? presenter->TopView() : nullptr;
    return view ? view->ActivityList() : nullptr;
}

// A callable around this has the form that NewsCommands::UseScreenContent takes; a null result
// sends the news view commands back to their own content.
Tamsine::UI::Notification::NewsListContent* NoticeCommands::ScreenNewsList() const {
    const NotificationTopView* view = presenter ? presenter->TopView() : nullptr;
    return view ? view->NewsList() : nullptr;
}

Tamsine::UI::Notification::ScheduleContent* NoticeCommands::ScreenSchedule() const {
    const NotificationTopView* view = presenter ? presenter->TopView() : nullptr;
    return view ? view->Schedule() : nullptr;
}

// Stores a started call so that its task stays alive until Poll takes its outcome. Appending keeps
// the order of starting, on which Poll relies.
void NoticeCommands::Keep(Engine::Task<void> task) { running.push_back(std::move(task)); }

// `words` serves the commands with plain arguments; the unsplit `line` is needed only by `notice
// detail`.
void NoticeCommands::RunNotice(const Words& words, const std::string& line) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    const auto argumentsAre = [&](std::size_t count) { ArgumentsAre(words, "notice", count); };
    if (sub == "open") {
        argumentsAre(1);
        const TabType tab = ParseTab(words[2], "notice open");
        // As the home scene's button: the screen is up, its first tab chosen, once this has ended.
        auto opening = std::make_shared<Engine::Task<void>>(presenter->OpenAsync({}, tab));
        context.until([opening] { return opening->IsCompleted(); });
        // Taking the result here makes a failed opening surface from this command instead of from
        // a later Poll.
        opening->Result();
    } else if (sub == "tab") {
        argumentsAre(1);
        presenter->ChangeTab(ParseTab(words[2], "notice tab"));
    } else if (sub == "taptab") {
        argumentsAre(1);
        TapTab(words[2]);
    } else if (sub == "initactivity") {
        argumentsAre(1);
        const int filter = ParseActivityFilter(words[2], "notice initactivity");
        // The reload is not awaited, and its end prints no line; Poll only collects the outcome.
        Keep(presenter->InitActivityList(static_cast<pb::ActivityFilterType::Enum>(filter)));
    } else if (sub == "target") {
        argumentsAre(1);
        presenter->ToTargetSchedule(words[2]);
    } else if (sub == "detail") {
        // There is no argument count check, because JSON with spaces splits into a varying number
        // of words. Detail checks the raw line itself.
        Detail(line);
    } else if (sub == "closepop") {
        argumentsAre(0);
        presenter->CloseNewsPopUp();
    } else if (sub == "clear") {
        argumentsAre(0);
        presenter->Clear();
    } else if (sub == "dispose") {
        argumentsAre(0);
        // This disposes the presenter but keeps the object, so `presenter` stays non-null until
        // the destructor resets it.
        presenter->Dispose();
    } else if (sub == "dialog") {
        argumentsAre(0);
        // As another screen's message: announced to whoever follows the facade's dialogs.
        Keep(AwaitedOfNotice(context.app.Layer()->ShowSimpleDialog("engageprobe")));
    } else if (sub == "print") {
        argumentsAre(0);
        PrintTop();
    } else {
        throw BadLine{"notice takes open, tab, taptab, initactivity, target, detail, closepop, clear, dispose, dialog "
                      "or print (see --help): " + sub};
    }
    // Runs after each command that did not throw, so calls that have already ended and changes to
    // the page are dealt with before the next frame.
    Poll();
}

void NoticeCommands::PrintTop() {
    NotificationTopView* view = presenter->TopView();
    if (!view) {
        context.print("top none");
        return;
    }
    std::string content = "none";
    // The contents are tested in a fixed order and the first one shown names the result. "none"
    // means that the screen is open but none of the three is visible.
    if (Shown(view->ActivityList())) content = "activity";
    else if (Shown(view->NewsList())) content = "news";
    else if (Shown(view->Schedule())) content = "schedule";
    // The labels as a user reads them: by the tabs' left edges.
    std::vector<std::pair<float, std::string>> tabs;
    if (auto* selector = view->tabSelector.Get()) {
        for (const auto& item : selector->TabItems()) {
            auto* tab = dynamic_cast<Tamsine::UI::LabelTabItem*>(item.Get());
            // Items that are not label tabs, and tabs that are hidden, are left out of the labels.
            if (!tab || !Shown(tab)) continue;
            const float left = static_cast<Engine::RectTransform*>(tab->transform())->GetWorldCorners()[0].x;
            // A tab without a label text still takes its place in the list, as an empty string.
            tabs.emplace_back(left, tab->labelText ? tab->labelText->text() : std::string());
        }
    }
    // Tabs with left edges at 300, 0 and 150 print in the order second, third, first. The stable
    // sort leaves tabs with equal edges in the selector's order, which keeps the output
    // repeatable.
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string labels = "[";
    // The text starts as "[", with length 1, so the comma is left out before the first label and
    // added before the later ones. With no tabs the result is "[]".
    for (const auto& [left, label] : tabs) labels += (labels.size() > 1 ? "," : "") + Tools::JsonString(label);
    labels += "]";
    context.print("top tab=" + Engine::Enums::ToString(view->CurrentTabType()) + " content=" + content +
                  " newsbadge=" + NoticeBool(view->IsNewsTabBadgeShown()) +
                  " schedulebadge=" + NoticeBool(view->IsScheduleTabBadgeShown()) + " labels=" + labels);
}

void NoticeCommands::TapTab(const std::string& name) {
    const TabType tab = ParseTab(name, "notice taptab");
    NotificationTopView* view = presenter->TopView();
    if (!view) throw BadLine{"notice taptab: the notification screen is not open (notice open)"};
    auto* selector = view->tabSelector.Get();
    if (!selector) throw BadLine{"notice taptab: the screen has no tabs"};
    // The selector makes its tabs in the order of the label table.
    const auto& table = NotificationTopView::TabLabelDict;
    // The distance from the table's start is used as the index into the tab items: the table's
    // third entry gives 2. This holds only while the table and the selector keep the same order.
    const auto at = static_cast<std::size_t>(std::distance(table.begin(), table.find(tab)));
    const auto& items = selector->TabItems();
    // An index beyond the items, or an empty item, leaves the button null; the next line handles
    // that together with a hidden button.
    Engine::Button* button = at < items.size() && items[at] ? items[at]->button.Get() : nullptr;
    if (!Shown(button)) throw BadLine{"notice taptab: the " + name + " tab is not shown"};
    Tools::TapAfterTapLock(*button, context.until);
}

void NoticeCommands::Detail(const std::string& line) {
    // The JSON is taken from the raw line after the two command words, because joining split words
    // again could change the spaces inside its strings.
    const auto json = Tools::TextAfterWords(line, 2);
    if (!json) throw BadLine{"notice detail takes a NewsInfo as protobuf JSON"};
    pb::NewsInfo info;
    // With the default parse options a field that NewsInfo does not define is an error too, so a
    // misspelled key ends in a BadLine instead of being ignored.
    if (!google::protobuf::util::JsonStringToMessage(*json, &info).ok())
        throw BadLine{"notice detail takes a NewsInfo as protobuf JSON: " + *json};
    Keep(AwaitedOfNotice(presenter->OpenNewsDetail(std::move(info))));
}

void NoticeCommands::RunPushDialog(const Words& words) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    // Both the word count and the name are tested here, so a wrong name and a wrong number of
    // arguments give the same message.
    if (words.size() != 2 || (sub != "setting" && sub != "later"))
        throw BadLine{"pushdialog takes setting or later (see --help)"};
    auto* dialog = context.app.Layer()->GetFirst<PushDialog>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::PushDialog);
    // The layer may still return a dialog that has already closed; it counts as no dialog.
    if (!dialog || dialog->Closed()) {
        context.print("pushdialog none");
        return;
    }
    // Waiting lets the app go on, and the dialog may be destroyed meanwhile. The reference can
    // notice that, where the raw pointer would dangle.
    const Engine::ObjectRef<PushDialog> ref(dialog);
    // As a user waits for it to stop moving.
    context.until([ref] { return !ref || !ref->ShowPlaying(); });
    // The dialog is fetched again after the wait. If it has gone, the button stays null and the
    // command ends in the "not shown" message.
    PushDialog* shown = ref.Get();
    Tamsine::UI::ExButton* button = shown ? (sub == "setting" ? shown->settingButton.Get() : shown->laterButton.Get()) : nullptr;
    if (!Shown(button)) throw BadLine{"pushdialog: the " + sub + " button is not shown"};
    Tools::TapAfterTapLock(*button, context.until);
    Poll();
}

void NoticeCommands::RunPop(const Words& words) {
    const std::string sub = words.size() > 1 ? words[1] : std::string();
    if (sub == "print") {
        ArgumentsAre(words, "pop", 0);
        PrintPop();
    } else if (sub == "tap") {
        ArgumentsAre(words, "pop", 1);
        TapPop(words[2]);
    } else {
        throw BadLine{"pop takes print or tap (see --help): " + sub};
    }
    Poll();
}

void NoticeCommands::PrintPop() {
    // The page record has to be current before BodyOf reads it. Loads not yet reported are
    // therefore printed ahead of the pop line.
    WatchPage();
    NewsPopUpView* popUp = presenter->NewsPopUp();
    if (!popUp) {
        context.print("pop none");
        return;
    }
    const Engine::Platform::PageView* web = popUp->webView.Get();
    // A pop-up without a page view prints zero margins. Otherwise the order is left, top, right,
    // bottom, so 12.7, 90, 12.7 and 0 print as 12,90,12,0.
    std::string margins = "0,0,0,0";
    if (web) {
        const auto& m = web->FrameMargins();
        margins = WholePixels(m.left) + "," + WholePixels(m.top) + "," + WholePixels(m.right) + "," + WholePixels(m.bottom);
    }
    // Null stands for a hidden part and "" for a shown part whose text is empty or not set, so the
    // two stay distinct in the output.
    const auto shownText = [](bool shown, const Tamsine::UI::ExTmpText* text) {
        return shown ? Tools::JsonString(TextOf(text)) : std::string("null");
    };
    context.print("pop category=" + Tools::JsonString(TextOf(popUp->categoryText.Get())) +
                  " date=" + Tools::JsonString(TextOf(popUp->dateText.Get())) +
                  " title=" + Tools::JsonString(TextOf(popUp->titleText.Get())) +
                  " button=" + shownText(PopShown(popUp->openUrlButton), popUp->openUrlButtonText.Get()) +
                  " comment=" + shownText(PopShown(popUp->commentRoot), popUp->commentCountText.Get()) +
                  " body=" + BodyOf(*popUp) + " page=" + Tools::JsonString(TextOf(popUp->paginationText.Get())) +
                  " prev=" + NoticeBool(PopShown(popUp->prevButton)) + " next=" + NoticeBool(PopShown(popUp->nextButton)) +
                  " controls=" + NoticeBool(PopShown(popUp->paginationRoot)) +
                  " webvisible=" + NoticeBool(web && web->Visible()) + " margins=" + margins);
}

// Text when the rich text shows; the page when the item shown loaded it (or the page shows);
// none for an item whose page was refused or that has no body.
std::string NoticeCommands::BodyOf(NewsPopUpView& popUp) const {
    // Rich text is tested first and wins even if the page view is visible as well.
    if (PopShown(popUp.textContentRoot)) return "text";
    const Engine::Platform::PageView* web = popUp.webView.Get();
    if (web && web->Visible()) return "web";
    const std::string item = presenter->NewsPopUpNewsId().value_or("");
    // A hidden page counts only if the record belongs to this pop-up and its last load was for the
    // item now shown. If a page loaded for "n1" and the pop-up moves on to "n2" without a load,
    // loadedFor is still "n1" and the answer is none.
    if (web && page.popUp.Get() == &popUp && page.loaded && page.loadedFor == item) return "web";
    return "none";
}

void NoticeCommands::TapPop(const std::string& part) {
    NewsPopUpView* popUp = presenter->NewsPopUp();
    if (!popUp) throw BadLine{"pop tap: no news pop-up is open"};
    Tamsine::UI::ExButton* button = nullptr;
    // The part is matched to its button first, so an unknown name gets a different message from a
    // known button that is hidden.
    if (part == "action") button = popUp->openUrlButton.Get();
    else if (part == "comment") button = popUp->commentButton.Get();
    else if (part == "prev") button = popUp->prevButton.Get();
    else if (part == "next") button = popUp->nextButton.Get();
    else throw BadLine{"pop tap takes action, comment, prev or next: " + part};
    // What a user does not see, a user cannot tap.
    if (!Shown(button)) throw BadLine{"pop tap: the " + part + " button is hidden"};
    Tools::TapAfterTapLock(*button, context.until);
}

void NoticeCommands::Poll() {
    // The page is looked at before the ended calls, so its lines are printed even if a result
    // below throws.
    WatchPage();
    // In the order started; a failure ends the run as the app's would.
    while (!running.empty() && running.front().IsCompleted()) {
        // The task is moved out and erased before its result is taken. If Result throws, the queue
        // no longer holds that task, and the next Poll goes on with the one after it.
        Engine::Task<void> ended = std::move(running.front());
        running.erase(running.begin());
        ended.Result();
    }
}

// The page view has no events of its own: its loads and visibility are looked at after each
// frame and each command.
void NoticeCommands::WatchPage() {
    NewsPopUpView* popUp = presenter ? presenter->NewsPopUp() : nullptr;
    if (page.popUp.Get() != popUp) {
        // A different pop-up, or none, starts a fresh record. Were an old count of 3 kept, the
        // first three loads of the new page view would go unprinted. Since the record is replaced
        // rather than compared, closing a pop-up prints no "web visible false".
        page = PageWatch{};
        page.popUp = Engine::ObjectRef<NewsPopUpView>(popUp);
    }
    const Engine::Platform::PageView* web = popUp ? popUp->webView.Get() : nullptr;
    if (!web) return;
    const std::vector<std::string>& loads = web->Loads();
    // The loads are read as a growing list, and loadsSeen counts those already printed. With 1
    // seen and 3 present, entries 1 and 2 are printed and the count becomes 3.
    if (loads.size() > page.loadsSeen) {
        for (std::size_t i = page.loadsSeen; i < loads.size(); ++i) context.print("web load " + loads[i]);
        page.loadsSeen = loads.size();
        page.loaded = true;
        // The id is that of the item shown when the load is noticed, not when it began. BodyOf
        // compares against it, so this function has to run soon after anything that may change the
        // item.
        page.loadedFor = presenter->NewsPopUpNewsId().value_or("");
    }
    // Only a difference from the last look is printed. A page that shows and hides again between
    // two looks leaves no line.
    if (web->Visible() != page.visible) {
        page.visible = web->Visible();
        context.print(std::string("web visible ") + NoticeBool(page.visible));
    }
}

}  // namespace EngageProbe
