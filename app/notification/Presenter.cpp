/*
 * Runs the notification screen from opening to teardown: it adds the view to a layer, loads the
 * activity, news and schedule models into its tabs, and passes the view's taps on as streams of
 * its own. OpenAsync goes in order: handlers that forget the screen, then the wiring of the view,
 * then the first pages, which load side by side. The coroutines and handlers share one alive flag
 * and test it before touching members, because a wait or an emission may end the presenter.
 * Screens and pop-ups carry generation numbers, so a late closing report cannot clear a newer one.
 */
#include "app/notification/Presenter.h"

#include <exception>
#include <functional>
#include <limits>
#include <tuple>

#include "app/define/LayerType.h"
#include "app/define/LocalSaveKey.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NewsModel.h"
#include "app/notification/PushDialog.h"
#include "app/notification/PushService.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleModel.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/news/NewsWebHosts.h"
#include "app/user/UserModel.h"
#include "app/utility/device/AppScheme.h"
#include "app/utility/device/UserPrefs.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/platform/Browser.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Notification {

namespace {

using UI::Notification::ActivityListContent;
using UI::Notification::NewsListContent;
using UI::Notification::NotificationTopView;
using UI::Notification::PushDialog;
using UI::Notification::ScheduleContent;
using UI::News::NewsPopUpView;

// The frames the screen takes to lay itself out before it shows its first tab, and the schedule
// tab before it can scroll to a row.
constexpr int LayoutFramesOfNotice = 2;
// Compared with the path of an in-app news link: this one stays on the notification screen and
// switches tabs, while the others leave it.
constexpr std::string_view ScheduleLinkPathOfNotice = "schedule";

// Ends a loading indicator when the procedure that showed it ends, by any path.
struct LoadingEndOfNotice {
    // May hold an empty Disposable, as in ReadSchedule when the view has no schedule content. As a
    // local of a coroutine it also ends the mark when a wait throws.
    Engine::Disposable scope;
    ~LoadingEndOfNotice() { scope.Dispose(); }
};

// Works on its own copy of the text. After an erase the search goes on from the same position,
// where the text behind the placeholder now begins, so repeated placeholders are found too:
// "u=[@mid]&v=[@mid]" becomes "u=&v=".
std::string BlankUserIdsOfNotice(std::string text) {
    for (const std::string_view placeholder : {"[@mid]", "[@pid]", "[@did]"}) {
        std::size_t at = 0;
        while ((at = text.find(placeholder, at)) != std::string::npos) text.erase(at, placeholder.size());
    }
    return text;
}

// A news link with the user's ids in it. Where the news hosts are narrowed, the ids go only into
// in-app links and addresses on those hosts (checked as written and as filled, so an id cannot
// move the host); elsewhere the placeholders become empty.
std::string FillUserIdsOfNotice(const std::string& link, const User::IReadOnlyUserModel* userModel) {
    std::string filled = StringExtension::ReplaceUserFormatString(link, userModel, true);
    if (!UI::News::NewsWebHosts::IsRestricted()) return filled;
    std::string blanked = BlankUserIdsOfNotice(link);
    // The scheme is tested on the blanked text, so an id cannot turn a link into an in-app one.
    // For a web address both forms have to pass: with "u=[@mid]" on a host that is not allowed,
    // the result ends in "u=" and carries no id.
    if (AppScheme(blanked).IsParseSuccess()) return filled;
    if (UI::News::NewsWebHosts::Allows(blanked) && UI::News::NewsWebHosts::Allows(filled)) return filled;
    return blanked;
}

template <class T>
bool ActiveOfNotice(const Engine::ObjectRef<T>& content) {
    // A destroyed content gives null and counts as not active. The waits built on this therefore
    // do not finish by themselves when the screen goes; their cancellation token ends them.
    T* shown = content.Get();
    return shown && shown->gameObject()->activeInHierarchy();
}

// Next pages of one list, one run at a time: a model that takes its loading row away before its
// new rows are in makes the list report its end again inside the load, with the old next-page
// state; that report is the running one's to follow. The run goes on while the last row stays
// the last one shown, and stops at a page that brought nothing, or an empty answer would ask
// again without end.
template <class Model, class Content, class RowCount>
Engine::Task<void> NextPagesOfNotice(std::shared_ptr<bool> live, Model& model, Engine::ObjectRef<Content> content,
                                     bool& running, RowCount rowCount) {
    // Set before the first wait, so a report that arrives inside the load finds it true and
    // returns. The activity and the news lists each pass their own flag and do not block one
    // another.
    if (running) co_return;
    running = true;
    // Clears the flag on each way out, including an exception from LoadMore. The flag is a
    // reference to a presenter member, hence the test of live before writing to it.
    struct RunEnd {
        std::shared_ptr<bool> live;
        bool& running;
        ~RunEnd() {
            if (*live) running = false;
        }
    } runEnd{live, running};
    while (true) {
        Content* shown = content.Get();
        // Tested again on each round, since a load can use up the pages and another load of the
        // same model, such as a first page, may be running.
        if (!shown || !model.HasNext() || model.IsLoading()) co_return;
        const int rowsBefore = rowCount(model);
        try {
            // The token belongs to the content, so destroying the list cancels the page being
            // loaded.
            Engine::Task<void> loading = model.LoadMore(shown->GetCancellationTokenOnDestroy());
            co_await loading;
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
        // The content may have been destroyed during the wait, so it is fetched again below. The
        // row count then decides: going from 20 to 40 rows with index 39 shown last gives 40 == 39
        // + 1 and loads another page; with index 25 shown last the run stops until the list
        // reports its end again.
        if (!*live) co_return;
        shown = content.Get();
        const int rows = rowCount(model);
        if (!shown || rows == rowsBefore || rows != shown->CurrentLastDisplayIndex() + 1) co_return;
    }
}

}  // namespace

// Only stores its arguments. The references are not owned, so these objects have to outlive the
// presenter; pushService also has to outlive the dialog's answers, which hold a pointer to it and
// can go on without the presenter.
Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel,
                     ActivityModel& activityModel, NewsModel& newsModel, ScheduleModel& scheduleModel,
                     PushService& pushService, UserPrefs& localData,
                     SaveData::TrackEventCountAccessor& trackEventCountAccessor)
    : id(id),
      layerHandler(layerHandler),
      userModel(userModel),
      activityModel(activityModel),
      newsModel(newsModel),
      scheduleModel(scheduleModel),
      pushService(pushService),
      localData(localData),
      trackEventCountAccessor(trackEventCountAccessor) {}

Presenter::~Presenter() {
    // Dispose runs while the flag is still true, because it tests the flag before clearing
    // members. Only then is the flag dropped, which stops the coroutines still waiting. If Dispose
    // ran earlier it returns at once and just the flag changes.
    Dispose();
    *alive = false;
}

Presenter::TabType Presenter::CurrentTab() const {
    const NotificationTopView* view = TopView();
    return view ? view->CurrentTabType() : TabType::Activity;
}

NewsPopUpView* Presenter::NewsPopUp() const { return newsPopUpView.Get(); }

std::optional<std::string> Presenter::NewsPopUpNewsId() const {
    // A pop-up can be open without an item: AddNewsPopUp resets the item, and PointCommentButton
    // sets it afterwards.
    if (!IsNewsPopUpOpen() || !newsPopUpItem) return std::nullopt;
    return newsPopUpItem->Info().id();
}

// ---- the screen

Engine::Task<void> Presenter::OpenAsync(GetDisposable getDisposable, TabType tabType) {
    // The opening flag covers the time in which the view is being added and IsOpen does not yet
    // hold, so a second call then does nothing instead of adding a second screen.
    if (disposed || opening || IsOpen()) co_return;
    const std::shared_ptr<bool> live = alive;
    NotificationTopView::RegisterTemplate();
    // Until the tabs' loads have started, by any path.
    opening = true;
    // The coroutine may outlive the presenter, so the member behind this reference is written only
    // while live is true.
    struct OpeningEnd {
        std::shared_ptr<bool> live;
        bool& opening;
        ~OpeningEnd() {
            if (*live) opening = false;
        }
    } openingEnd{live, opening};
    NotificationTopView* view = nullptr;
    {
        // The shared disposable goes to the layer handler with each view added here, so that
        // Dispose can close whatever is still open.
        Engine::Task<NotificationTopView*> adding =
            layerHandler.AddFirstAsync<NotificationTopView>(LayerType::Back, SubLayerType::NotificationTopView, disposable);
        view = co_await adding;
    }
    // The screen may have closed, or the presenter been disposed, while the template loaded.
    // Nothing has been recorded yet, so returning leaves no state behind.
    if (!*live || !view || view->Closed() || disposed) co_return;

    const TopViewRef viewRef(view);
    // The handlers below capture this number. If screen 1 is destroyed late, after screen 2 has
    // opened, its handler passes 1 while screenGeneration is 2, and ForgetScreen ignores it.
    const std::uint64_t generation = ++screenGeneration;
    notificationTopView = viewRef;
    screenHeld = true;
    screenDisposables.Clear();
    screenDisposables.Add(Engine::TakeUntilDestroy(view->ClosingObservable(), *view)
                              .Subscribe([this, live, generation](bool closing) {
                                  if (closing && *live) ForgetScreen(generation);
                              }));
    // A screen destroyed without closing (its scene is being torn down) is forgotten quietly:
    // whoever listens for the closing may be going with that scene.
    screenDisposables.Add(view->OnDestroyAsObservable().Subscribe([this, live, generation](Unit) {
        if (*live) ForgetScreen(generation, false);
    }));
    // The caller's scope is disposed when the view is destroyed. This subscription is kept out of
    // screenDisposables, so clearing those for the next screen or in Dispose does not cancel it.
    // If getDisposable throws, the screen opens without a scope.
    if (getDisposable) {
        try {
            const Engine::Disposable scope = getDisposable();
            view->OnDestroyAsObservable().Subscribe([scope](Unit) { scope.Dispose(); });
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
        if (!*live || notificationTopView.Get() != view) co_return;
    }
    CountFirstView();
    // Listeners get the view before its streams are wired and before its first tab is chosen. They
    // run arbitrary code, so the check after it asks both whether the presenter lives and whether
    // this view is still the current one; the same check follows the later steps for the same
    // reason.
    viewOpenSubject.OnNext(viewRef);
    if (!*live || notificationTopView.Get() != view) co_return;
    const Engine::CancellationToken screenToken = view->GetCancellationTokenOnDestroy();
    // Not awaited: the offer runs beside the screen's own loading and does not delay the tabs.
    ShowPushDialog(screenToken).Forget();
    if (!*live || notificationTopView.Get() != view) co_return;
    WireScreen(*view);

    try {
        Engine::Task<void> waiting = Engine::Tasks::DelayFrame(LayoutFramesOfNotice, screenToken);
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live || notificationTopView.Get() != view) co_return;
    // WireScreen has already subscribed to the tab by now, so opening on Schedule also runs
    // ReadSchedule through that subscription.
    ChangeTab(tabType);
    InitActivityList(pb::ActivityFilterType::ALL).Forget();
    if (!*live || notificationTopView.Get() != view) co_return;
    if (ActivityListContent* activity = view->ActivityList()) {
        if (UI::Notification::ActivityFilterGroup* filters = activity->FilterGroup()) {
            // From here on, a filter reported by the bar loads the activity list for it through
            // InitActivityList.
            const Engine::Rx::Observable<FilterType> selected(filters->CurrentFilterTypeRp());
            screenDisposables.Add(Engine::TakeUntilDestroy(selected, *view).Subscribe([this, live](FilterType filter) {
                if (*live) InitActivityList(filter).Forget();
            }));
        }
    }
    if (!*live || notificationTopView.Get() != view) co_return;
    InitNewsList().Forget();
    if (!*live || notificationTopView.Get() != view) co_return;
    InitSchedule().Forget();
}

void Presenter::CountFirstView() {
    // The counter's store failing costs the event at most; the screen opens all the same.
    try {
        // A stored count of 1 or more means the event has gone out. The event is sent before the
        // count is raised, so if sending throws, the count stays as it was and the next opening
        // tries again.
        if (trackEventCountAccessor.GetCount(UserEvent::ViewNotification1st) >= 1) return;
        UserEventTracker::TrackEvent(UserEvent::ViewNotification1st, "");
        trackEventCountAccessor.IncrementCount(UserEvent::ViewNotification1st);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

void Presenter::WireScreen(NotificationTopView& view) {
    const std::shared_ptr<bool> live = alive;
    const TopViewRef viewRef(&view);
    // Each subscription ends with whichever comes first: the view being destroyed, or
    // screenDisposables being cleared for another screen or disposed.
    const auto keep = [this, &view](auto source, auto handler) {
        screenDisposables.Add(Engine::TakeUntilDestroy(source, view).Subscribe(std::move(handler)));
    };
    // The target is captured by reference and is a member of the presenter, so live has to be
    // tested before it is used.
    const auto relay = [&keep, live](auto source, auto& target) {
        keep(source, [live, &target](const auto& value) {
            if (*live) target.OnNext(value);
        });
    };
    relay(view.OpenProfileObs(), openProfileSubject);
    // The stream carries the model's activity rather than its id, so the lookup happens at the
    // tap, against the list as it is then.
    keep(view.SelectActivityObs(), [this, live](const std::string& activityId) {
        if (*live) selectActivitySubject.OnNext(activityModel.FindActivity(activityId));
    });
    keep(view.FollowChangeObs(), [this, live](const std::tuple<std::string, std::string, bool>& change) {
        if (!*live) return;
        const auto& [activityId, mid, on] = change;
        if (on)
            activityModel.FollowBack(activityId, mid);
        else
            activityModel.UnFollow(activityId, mid);
    });
    relay(view.FollowerListOpenObs(), followerListOpenSubject);
    relay(view.OpenChallengeObs(), openChallengeSubject);
    relay(view.OpenAchievementObs(), openAchievementSubject);
    relay(view.OpenTrendListObs(), openTrendListSubject);
    relay(view.OpenWishObs(), openWishSubject);
    relay(view.OpenGiftBoxObs(), openGiftBoxSubject);
    relay(view.OpenMyFanClubObs(), openMyFanClubSubject);
    relay(view.OpenShopListObs(), openShopListSubject);
    relay(view.OpenDirectMessageObs(), openDirectMessageSubject);
    relay(view.OpenTradeSearchObs(), openTradeSearchSubject);
    relay(view.OpenTradeHistoryObs(), openTradeHistorySubject);
    relay(view.OpenShopDetailObs(), openShopDetailSubject);
    // The handler keeps an ObjectRef rather than the raw pointer, because the paging it starts
    // goes on across waits in which the content can be destroyed.
    if (ActivityListContent* activity = view.ActivityList()) {
        const Engine::ObjectRef<ActivityListContent> content(activity);
        keep(activity->MoreLoadObs(), [this, live, content](Unit) {
            if (*live) MoreLoadActivity(content).Forget();
        });
    }
    // The current tab is reported at once on subscribing. For a tab other than Schedule,
    // ReadSchedule returns without doing anything.
    keep(view.ChangeTabObs(), [this, live](TabType tab) {
        if (*live) ReadSchedule(tab).Forget();
    });
    // Touches just the view through its reference and no presenter member, so it needs no test of
    // live. An unread count of 3 shows the badge and 0 hides it.
    keep(Engine::Rx::Observable<std::int32_t>(newsModel.UnreadCount()), [viewRef](std::int32_t unread) {
        if (NotificationTopView* shown = viewRef.Get()) shown->SetNewsTabBadge(unread > 0);
    });
}

void Presenter::ForgetScreen(std::uint64_t generation, bool tell) {
    // A screen can be reported more than once: by Clear, by its closing and by its destruction.
    // The first report resets screenHeld and the later ones stop here, so closedSubject emits at
    // most once per screen. The state is reset before the emission, because a listener may open a
    // new screen or end the presenter.
    if (!screenHeld || generation != screenGeneration) return;
    screenHeld = false;
    notificationTopView = {};
    if (tell) closedSubject.OnNext(Unit{});
}

void Presenter::ChangeTab(TabType tabType) {
    if (NotificationTopView* view = TopView()) view->ChangeTab(tabType);
}

void Presenter::Clear() {
    // Copied because ForgetScreen empties the member. Listeners hear of the closing first, and the
    // view closes after; the report from that Close then finds screenHeld false and is dropped.
    const TopViewRef view = notificationTopView;
    if (!view) return;
    ForgetScreen(screenGeneration);
    // The closing handlers may have gone with the presenter: only the screen is touched now.
    if (NotificationTopView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
}

// ---- the push-permission offer

Engine::Task<void> Presenter::ShowPushDialog(Engine::CancellationToken screenToken) {
    if (pushService.IsAlreadyAskAuthorization()) co_return;
    // Counts the openings at which permission had not been asked for yet. The value before the
    // increase is the one compared: with 4 stored, 5 is written and 4 decides. At the largest
    // 64-bit value it stays put, since adding 1 would overflow.
    const std::int64_t shown = localData.GetLong(LocalSaveKey::ShowedAndroidNotificationRequest, 0);
    localData.SetLong(LocalSaveKey::ShowedAndroidNotificationRequest,
                      shown < std::numeric_limits<std::int64_t>::max() ? shown + 1 : shown);
    // The offer appears at exactly two counts; at the openings before, between and after them
    // nothing shows.
    if (shown != PushService::PushNotificationInitialCount && shown != PushService::PushNotificationRemindCount)
        co_return;
    const std::shared_ptr<bool> live = alive;
    PushDialog::RegisterTemplate();
    PushDialog* dialog = nullptr;
    {
        Engine::Task<PushDialog*> adding =
            layerHandler.AddFirstAsync<PushDialog>(LayerType::Middle, SubLayerType::PushDialog, disposable);
        dialog = co_await adding;
    }
    if (!*live || !dialog || dialog->Closed()) co_return;
    const Engine::ObjectRef<PushDialog> dialogRef(dialog);
    // The answer handlers capture this pointer instead of the presenter, so an answer already
    // under way can finish after the presenter has gone.
    PushService* push = &pushService;
    // One answer per dialog: a second tap while the first one's work runs does nothing.
    auto answered = std::make_shared<bool>(false);
    // Both buttons share the one flag, held by shared_ptr because the handlers outlive this
    // coroutine. After a tap on Later, a tap on Setting finds it true and returns.
    screenDisposables.Add(Engine::TakeUntilDestroy(dialog->SettingBtnObs(), *dialog)
                              .Subscribe([push, dialogRef, answered, screenToken](Unit) {
                                  if (std::exchange(*answered, true)) return;
                                  OnPushSetting(push, dialogRef, screenToken).Forget();
                              }));
    screenDisposables.Add(Engine::TakeUntilDestroy(dialog->LaterBtnObs(), *dialog)
                              .Subscribe([push, dialogRef, answered, screenToken](Unit) {
                                  if (std::exchange(*answered, true)) return;
                                  OnPushLater(push, dialogRef, screenToken).Forget();
                              }));
}

Engine::Task<void> Presenter::OnPushSetting(PushService* push, Engine::ObjectRef<PushDialog> dialog,
                                            Engine::CancellationToken screenToken) {
    // The dialog closes before the permission is requested, so it is not left open while that
    // request waits for an answer. Without a grant the push service is not initialized here.
    if (PushDialog* shown = dialog.Get(); shown && !shown->Closed()) shown->Close(false);
    bool granted = false;
    {
        Engine::Task<bool> asking = push->RequestAuthorizationAsync();
        granted = co_await asking;
    }
    if (!granted) co_return;
    try {
        Engine::Task<void> initializing = push->InitializeAsync(screenToken);
        co_await initializing;
    } catch (const Engine::OperationCanceledException&) {
    }
}

Engine::Task<void> Presenter::OnPushLater(PushService* push, Engine::ObjectRef<PushDialog> dialog,
                                          Engine::CancellationToken screenToken) {
    // The reverse order of OnPushSetting: the service is initialized without asking for
    // permission, and the dialog stays until that ends. A cancellation is swallowed so that the
    // dialog still closes.
    try {
        Engine::Task<void> initializing = push->InitializeAsync(screenToken);
        co_await initializing;
    } catch (const Engine::OperationCanceledException&) {
    }
    if (PushDialog* shown = dialog.Get(); shown && !shown->Closed()) shown->Close(false);
}

// ---- the tabs' first pages

Engine::Task<void> Presenter::InitActivityList(FilterType filterType) {
    if (disposed) co_return;
    NotificationTopView* view = TopView();
    ActivityListContent* content = view ? view->ActivityList() : nullptr;
    if (!content) co_return;
    const std::shared_ptr<bool> live = alive;
    // A filter the bar does not have yet reports here first, which starts its own load.
    if (UI::Notification::ActivityFilterGroup* filters = content->FilterGroup()) filters->SetOn(filterType);
    // Setting the filter may have run handlers that closed the screen or ended the presenter, so
    // both are checked before the view is used again.
    if (!*live || !TopView()) co_return;
    const Engine::ObjectRef<ActivityListContent> contentRef(content);
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    // Created before the load and held to the end of the coroutine, so the mark also covers the
    // wait for the tab to show.
    const LoadingEndOfNotice loading{content->LoadingScope()};
    content->PreInitScrollListView();
    try {
        Engine::Task<void> loadingPage = activityModel.Init(filterType, token);
        co_await loadingPage;
        if (!*live || token.IsCancellationRequested()) co_return;
        // The rows are bound once the tab is active. If another tab is in front, the page is
        // already in the model and the coroutine waits here until this tab is chosen or the screen
        // is destroyed.
        Engine::Task<void> shown = Engine::Tasks::WaitUntil([contentRef] { return ActiveOfNotice(contentRef); }, token);
        co_await shown;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live) co_return;
    if (ActivityListContent* bound = contentRef.Get()) bound->InitScrollListView(activityModel.ViewList());
}

// A tab's first page: loaded under the tab's loading mark, then bound once the tab shows on this
// same screen. `loaded` runs between the two, while the screen is still the one that asked.
template <class Content>
Engine::Task<void> Presenter::InitTabFirstPage(std::function<Content*(NotificationTopView&)> pick,
                                               std::function<Engine::Task<void>(Engine::CancellationToken)> load,
                                               std::function<void(NotificationTopView&)> loaded,
                                               std::function<void(NotificationTopView&, Content&)> bind) {
    // The callbacks are taken by value, so they stay in the coroutine's frame across the waits. A
    // missing view or content ends the procedure before anything loads.
    NotificationTopView* view = TopView();
    Content* content = view ? pick(*view) : nullptr;
    if (!content) co_return;
    const std::shared_ptr<bool> live = alive;
    const TopViewRef viewRef(view);
    const Engine::ObjectRef<Content> contentRef(content);
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const LoadingEndOfNotice loading{content->LoadingScope()};
    try {
        Engine::Task<void> loadingPage = load(token);
        co_await loadingPage;
        if (!*live || token.IsCancellationRequested()) co_return;
        // Runs as soon as the data is in, even while the tab is hidden, which is how the schedule
        // badge can appear before that tab is opened. The callback may be empty, as it is for the
        // news list.
        if (NotificationTopView* open = viewRef.Get(); open && loaded) loaded(*open);
        if (!*live) co_return;
        Engine::Task<void> shown = Engine::Tasks::WaitUntil(
            [this, live, viewRef, contentRef] {
                // A dead presenter has to end the wait: live is tested first, so
                // notificationTopView is not read after the presenter has gone. The checks behind
                // the wait then tell this case from a tab that really shows.
                return !*live || (ActiveOfNotice(contentRef) && viewRef && notificationTopView.Get() == viewRef.Get());
            },
            token);
        co_await shown;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    NotificationTopView* open = viewRef.Get();
    Content* bound = contentRef.Get();
    if (!*live || !open || !bound) co_return;
    bind(*open, *bound);
}

Engine::Task<void> Presenter::InitNewsList() {
    const std::shared_ptr<bool> live = alive;
    return InitTabFirstPage<NewsListContent>(
        [](NotificationTopView& view) { return view.NewsList(); },
        [this](Engine::CancellationToken token) { return newsModel.Init(token); }, {},
        [this, live](NotificationTopView& open, NewsListContent& bound) {
            // The list is bound before its streams are subscribed to, so paging and selection are
            // handled only once there are rows.
            bound.InitScrollListView(newsModel.NewsDisplayList());
            const Engine::ObjectRef<NewsListContent> contentRef(&bound);
            screenDisposables.Add(
                Engine::TakeUntilDestroy(bound.MoreLoadObs(), open).Subscribe([this, live, contentRef](Unit) {
                    if (*live) MoreLoadNews(contentRef).Forget();
                }));
            screenDisposables.Add(Engine::TakeUntilDestroy(bound.SelectNewsObs(), open)
                                      .Subscribe([this, live](const std::string& newsId) {
                                          if (*live) OpenNews(newsId).Forget();
                                      }));
        });
}

Engine::Task<void> Presenter::InitSchedule() {
    return InitTabFirstPage<ScheduleContent>(
        [](NotificationTopView& view) { return view.Schedule(); },
        [this](Engine::CancellationToken token) { return scheduleModel.InitSchedule(token); },
        [this](NotificationTopView& open) {
            // The badge follows the state the list came with; ReadSchedule may turn it off again
            // later.
            const bool unread = !scheduleModel.IsReadSchedule();
            open.SetScheduleTabBadge(unread);
            // A list that answered before the read mark reached the server says unread while
            // the schedule is on screen: it is read now.
            if (unread && &open == TopView() && open.CurrentTabType() == TabType::Schedule)
                ReadSchedule(TabType::Schedule).Forget();
        },
        [this](NotificationTopView& open, ScheduleContent& bound) {
            // Bound first, then the comment taps are relayed, in the same order as for the news
            // list.
            bound.InitScrollListView(scheduleModel.ScheduleDisplayList());
            RelayScheduleComments(open, bound);
        });
}

void Presenter::RelayScheduleComments(NotificationTopView& view, ScheduleContent& content) {
    const std::shared_ptr<bool> live = alive;
    screenDisposables.Add(Engine::TakeUntilDestroy(content.ScheduleCommentObs(), view)
                              .Subscribe([this, live](const ScheduleComment& comment) {
                                  if (*live) openScheduleCommentSubject.OnNext(comment);
                              }));
}

Engine::Task<void> Presenter::ReadSchedule(TabType tabType) {
    // Called for each tab reported, so the other tabs are filtered out here.
    if (tabType != TabType::Schedule) co_return;
    NotificationTopView* view = TopView();
    if (!view) co_return;
    const std::shared_ptr<bool> live = alive;
    const TopViewRef viewRef(view);
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    ScheduleContent* content = view->Schedule();
    const LoadingEndOfNotice loading{content ? content->LoadingScope() : Engine::Disposable()};
    bool read = false;
    try {
        Engine::Task<bool> marking = scheduleModel.ReadSchedule(token);
        read = co_await marking;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // The badge goes off after the model answers true. An answer of false or a cancellation leaves
    // it as it was, and the next report of the Schedule tab tries again.
    if (!*live || !read) co_return;
    if (NotificationTopView* open = viewRef.Get()) open->SetScheduleTabBadge(false);
}

// ---- next pages

Engine::Task<void> Presenter::MoreLoadActivity(Engine::ObjectRef<ActivityListContent> content) {
    // The count has to come from the list the content shows, because NextPagesOfNotice compares it
    // with the content's last display index.
    return NextPagesOfNotice(alive, activityModel, std::move(content), loadingMoreActivity,
                             [](const ActivityModel& model) { return model.ViewList().Count(); });
}

Engine::Task<void> Presenter::MoreLoadNews(Engine::ObjectRef<NewsListContent> content) {
    // Counts NewsDisplayList, the list InitNewsList binds.
    return NextPagesOfNotice(alive, newsModel, std::move(content), loadingMoreNews,
                             [](const NewsModel& model) { return model.NewsDisplayList().Count(); });
}

// ---- the schedule row

void Presenter::ToTargetSchedule(std::string scheduleId) {
    NotificationTopView* view = TopView();
    if (!view) return;
    // The tab changes first and the scroll follows in a coroutine of its own, because a content
    // that has just been shown needs a few frames of layout.
    view->ChangeTab(TabType::Schedule);
    ToTargetScheduleCore(std::move(scheduleId)).Forget();
}

Engine::Task<void> Presenter::ToTargetScheduleCore(std::string scheduleId) {
    NotificationTopView* view = TopView();
    if (!view) co_return;
    const std::shared_ptr<bool> live = alive;
    const TopViewRef viewRef(view);
    try {
        Engine::Task<void> waiting =
            Engine::Tasks::DelayFrame(LayoutFramesOfNotice, view->GetCancellationTokenOnDestroy());
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live) co_return;
    // Looked up after the wait, so the index fits the list as it is now. If the schedule has not
    // loaded or lacks the id, the tab is still shown and just the scroll is left out.
    const auto item = scheduleModel.FindScheduleItemData(scheduleId);
    if (!item) co_return;
    const int index = scheduleModel.GetScheduleItemDataIndex(item);
    NotificationTopView* open = viewRef.Get();
    if (index < 0 || !open) co_return;
    if (ScheduleContent* schedule = open->Schedule()) schedule->ScrollTo(index);
}

// ---- the news pop-up

Engine::Task<NewsPopUpView*> Presenter::AddNewsPopUp() {
    // One at a time, also while the first one's template loads.
    if (disposed || popUpOpening) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    NewsPopUpView::RegisterTemplate();
    // Set just before the wait and cleared on both ways out of it. On an exception it is cleared
    // before the rethrow; left set, it would block each later pop-up.
    popUpOpening = true;
    NewsPopUpView* popUp = nullptr;
    try {
        Engine::Task<NewsPopUpView*> adding =
            layerHandler.AddFirstAsync<NewsPopUpView>(LayerType::Front, SubLayerType::NewsPopUpView, disposable);
        popUp = co_await adding;
    } catch (...) {
        if (*live) popUpOpening = false;
        throw;
    }
    if (!*live) co_return nullptr;
    popUpOpening = false;
    if (disposed || !popUp || popUp->Closed()) co_return nullptr;
    // From here the new pop-up takes over: the item, the subscriptions and the comment handler of
    // the one before are dropped, and a late closing report of that one no longer matches the
    // number.
    const std::uint64_t generation = ++popUpGeneration;
    newsPopUpView = PopUpRef(popUp);
    newsPopUpItem.reset();
    popUpDisposables.Clear();
    newsCommentDisposable.SetDisposable({});
    popUpDisposables.Add(Engine::TakeUntilDestroy(popUp->ClosingObservable(), *popUp)
                             .Subscribe([this, live, generation](bool closing) {
                                 if (closing && *live && generation == popUpGeneration) ForgetNewsPopUp();
                             }));
    co_return popUp;
}

void Presenter::ForgetNewsPopUp() {
    newsPopUpView = {};
    newsPopUpItem.reset();
}

void Presenter::PointCommentButton(NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item) {
    const std::shared_ptr<bool> live = alive;
    const PopUpRef popUpRef(&popUp);
    // The item is recorded only for the current pop-up, so one that has been replaced cannot
    // change what NewsPopUpNewsId returns.
    if (newsPopUpView.Get() == &popUp) newsPopUpItem = item;
    // The holder keeps one subscription, and setting a new one ends the old. After paging from
    // item A to item B, a tap therefore emits once, with B.
    newsCommentDisposable.SetDisposable(Engine::TakeUntilDestroy(popUp.CommentButtonClickObservable(), popUp)
                                            .Subscribe([this, live, popUpRef, item](const std::string&) {
                                                if (*live && popUpRef) openNewsCommentSubject.OnNext({item, popUpRef});
                                            }));
}

void Presenter::ShowNewsItem(NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item) {
    // The button is pointed at the new item before the content is filled in, so a tap cannot be
    // reported for the page before. Marking the item as read is not awaited.
    PointCommentButton(popUp, item);
    newsModel.ReadNews(item->Info().id()).Forget();
    InitNewsPop(popUp, item, &userModel);
}

Engine::Task<void> Presenter::OpenNews(std::string newsId) {
    const auto [item, position] = newsModel.FindNews(newsId);
    // An unknown id opens nothing. Otherwise the position found here is used after the wait to set
    // the page.
    if (!item) co_return;
    const std::shared_ptr<bool> live = alive;
    NewsPopUpView* popUp = nullptr;
    {
        Engine::Task<NewsPopUpView*> adding = AddNewsPopUp();
        popUp = co_await adding;
    }
    if (!*live || !popUp) co_return;
    const PopUpRef popUpRef(popUp);
    PointCommentButton(*popUp, item);
    // A dialog added on top closes the pop-up. The handler works through the view reference alone,
    // so it needs no test of live.
    popUpDisposables.Add(Engine::TakeUntilDestroy(layerHandler.DialogAddObservable(), *popUp)
                             .Subscribe([popUpRef](const Engine::Rx::Observable<bool>&) {
                                 if (NewsPopUpView* shown = popUpRef.Get(); shown && !shown->Closed())
                                     shown->Close(false);
                             }));
    popUpDisposables.Add(Engine::TakeUntilDestroy(popUp->UrlButtonClickObservable(), *popUp)
                             .Subscribe([this, live, popUpRef](const std::string& link) {
                                 if (*live) FollowNewsLink(popUpRef, link);
                             }));
    newsModel.ReadNews(item->Info().id()).Forget();
    InitNewsPop(*popUp, item, &userModel);
    // Pages count from 1 and list positions from 0. The item at position 2 of 10 is page 3 of 10,
    // and a move to page 4 below reads GetNews(3).
    popUp->SetPagination(position + 1, newsModel.NewsCount());
    if (!*live || !popUpRef) co_return;
    // The page set just now is reported first: it is already filled, and filling it again would
    // start its web page loading a second time.
    const Engine::Rx::Observable<int> pages = Engine::Rx::Observable<int>(popUp->CurrentPageIndexRp()).Skip(1);
    // Kept in popUpDisposables, so the paging ends with this pop-up or when the next one replaces
    // it.
    popUpDisposables.Add(Engine::TakeUntilDestroy(pages, *popUp).Subscribe([this, live, popUpRef](int page) {
        if (!*live) return;
        NewsPopUpView* shown = popUpRef.Get();
        // The list may have been loaded again meanwhile: a page without an item keeps what shows.
        const std::shared_ptr<NewsInfoModel> pageItem = newsModel.GetNews(page - 1);
        if (shown && pageItem) ShowNewsItem(*shown, pageItem);
    }));
}

void Presenter::FollowNewsLink(const PopUpRef& popUp, const std::string& link) {
    const std::shared_ptr<bool> live = alive;
    const auto closePopUp = [this, &popUp] {
        // Forgotten before it is closed, and only if it is still the current one; a newer pop-up
        // keeps its state.
        if (newsPopUpView.Get() == popUp.Get()) ForgetNewsPopUp();
        if (NewsPopUpView* shown = popUp.Get(); shown && !shown->Closed()) shown->Close(false);
    };
    // Taken first: closing the screen may end the presenter.
    Engine::Rx::Subject<std::string> urlOpen = newsUrlOpenSubject;
    const AppScheme scheme(link);
    // An in-app link closes the pop-up. The schedule path then just changes the tab, while another
    // path closes the whole screen before the link is handed on, so the listener acts with the
    // screen already gone.
    if (scheme.IsParseSuccess()) {
        closePopUp();
        if (scheme.Path() == ScheduleLinkPathOfNotice) {
            ChangeTab(TabType::Schedule);
            return;
        }
        Clear();
        urlOpen.OnNext(link);
        return;
    }
    // The whole link must be the address: a text that only holds one is none.
    if (Engine::Platform::Browser::IsWebAddress(link)) {
        // A web address is handed on while the pop-up and the screen stay open.
        urlOpen.OnNext(link);
        return;
    }
    closePopUp();
    Engine::Debug::LogWarning("News: an action link that is neither an in-app link nor a web address is not followed.");
}

Engine::Task<NewsPopUpView*> Presenter::OpenNewsDetail(pb::NewsInfo newsInfo) {
    const std::shared_ptr<bool> live = alive;
    NewsPopUpView* popUp = nullptr;
    {
        Engine::Task<NewsPopUpView*> adding = AddNewsPopUp();
        popUp = co_await adding;
    }
    if (!*live || !popUp) co_return nullptr;
    // The item is built from the caller's news rather than looked up in newsModel, so this way in
    // has no pages and sets no read mark. The caller gets the pop-up, or null if it could not be
    // added or another one was still opening.
    const auto item = std::make_shared<NewsInfoModel>(std::move(newsInfo));
    PointCommentButton(*popUp, item);
    InitNewsPop(*popUp, item, &userModel);
    co_return popUp;
}

void Presenter::InitNewsPop(NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item,
                            const User::IReadOnlyUserModel* userModel) {
    if (!item) return;
    const pb::NewsInfo& info = item->Info();
    const std::string date = TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(info.timestamp()));
    popUp.Init(info.category(), date, info.title());
    // The button is set only for news that has an address, and the comment button below only where
    // comments are enabled.
    if (!info.button_url().empty())
        popUp.SetUrlButton(info.button_text(), FillUserIdsOfNotice(info.button_url(), userModel));
    if (info.is_enable_comment()) popUp.SetCommentButton(info.id(), item->CommentCount());
    // The detail holds at most one kind of content. Rich text is shown as it is, while a web
    // address gets the user's ids filled in first; with neither set, the pop-up keeps just its
    // heading and buttons.
    switch (info.detail_case()) {
        case pb::NewsInfo::kPlainRichText: popUp.SetTextContent(info.plain_rich_text()); break;
        case pb::NewsInfo::kWebUrl: popUp.SetWebUrlContent(FillUserIdsOfNotice(info.web_url(), userModel)); break;
        default: break;
    }
}

void Presenter::CloseNewsPopUp() {
    // Copied first because forgetting empties the member. By the time Close runs, the presenter
    // already reports no news id.
    const PopUpRef popUp = newsPopUpView;
    ForgetNewsPopUp();
    if (NewsPopUpView* shown = popUp.Get(); shown && !shown->Closed()) shown->Close(false);
}

// ---- the end

void Presenter::Dispose() {
    if (disposed) return;
    // Set before anything is emitted, so a call made from a closing handler, or from the
    // destructor, returns at once.
    disposed = true;
    const std::shared_ptr<bool> live = alive;
    // Taken first: a closing handler may end the presenter.
    const std::tuple streams{closedSubject,           viewOpenSubject,          selectActivitySubject,
                             openProfileSubject,      followerListOpenSubject,  openChallengeSubject,
                             openAchievementSubject,  openTrendListSubject,     openWishSubject,
                             newsUrlOpenSubject,      openGiftBoxSubject,       openMyFanClubSubject,
                             openFanListSubject,      openShopListSubject,      openDirectMessageSubject,
                             openTradeSearchSubject,  openShopDetailSubject,    openTradeHistorySubject,
                             openNewsCommentSubject,  openScheduleCommentSubject};
    const std::shared_ptr<Engine::CompositeDisposable> held = disposable;
    // May emit on closedSubject, and a listener may destroy the presenter there. The destructor's
    // own Dispose then returns early and sets the flag to false, so the block below is skipped and
    // the rest uses just the local copies.
    ForgetScreen(screenGeneration);
    if (*live) {
        ForgetNewsPopUp();
        // The subscriptions end before the layers close, so the closings caused below no longer
        // reach the presenter's handlers.
        newsCommentDisposable.Dispose();
        popUpDisposables.Dispose();
        screenDisposables.Dispose();
    }
    // What is still open closes at once.
    held->Dispose();
    // Completed last, so listeners get the closing report before the end of the stream. The fold
    // calls OnCompleted on each copied subject in the order of the tuple.
    std::apply([](auto... subject) { (subject.OnCompleted(), ...); }, streams);
}

}  // namespace Tamsine::Notification
