/*
 * Shows one of three contents at a time, chosen by the reactive property currentTabTypeRp. A tap
 * on the tab selector or a call to ChangeTab writes the property, and the subscription made in
 * OnOpen switches the contents to match. The remaining methods switch and read the tab badges and
 * pass on the activity list's event streams. Parts the template has not set are skipped, and
 * OnDestroy ends both the subscription and the property.
 */
#include "app/notification/NotificationTopView.h"

#include <utility>
#include <vector>

#include "app/notification/NewsListContent.h"
#include "app/notification/ScheduleContent.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Notification {

namespace {

// For references to a component: the switch acts on the game object that carries it. An empty
// reference is ignored.
template <class T>
void ShowOfNotificationTop(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* object = part.Get()) object->gameObject()->SetActive(shown);
}

void ShowObjectOfNotificationTop(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

bool IsShownOfNotificationTop(const Engine::ObjectRef<Engine::GameObject>& part) {
    const Engine::GameObject* object = part.Get();
    // activeSelf is the object's own switch, so a badge counts as shown even while a parent is
    // inactive. A missing badge counts as not shown.
    return object && object->activeSelf();
}

// The list's stream, or one that never emits while the template has set no list.
template <class T>
Engine::Rx::Observable<T> ForwardOfNotificationTop(const ActivityListContent* list,
                                                   Engine::Rx::Observable<T> (ActivityListContent::*stream)() const) {
    // Decided once, at the call: a stream taken before the list is set stays silent for good and
    // has to be requested again. Never does not complete either, so a subscriber sees no end.
    return list ? (list->*stream)() : Engine::Rx::Never<T>();
}

}  // namespace

// The map sorts by the value of TabType, and OnOpen hands the labels over in that order.
// Reordering these lines therefore does not move the tabs.
const std::map<NotificationTopView::TabType, std::string> NotificationTopView::TabLabelDict{
    {TabType::Activity, "プレイヤー"},
    {TabType::News, "サービス"},
    {TabType::Schedule, "スケジュール"},
};

NotificationTopView::NotificationTopView() = default;
NotificationTopView::~NotificationTopView() = default;

Engine::Task<void> NotificationTopView::OnOpen() {
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::MainText);
        bar->SetText(Title, "");
    }

    if (LabelTabSelector* tabs = tabSelector.Get()) {
        const std::vector<std::pair<TabType, std::string>> labels(TabLabelDict.begin(), TabLabelDict.end());
        // The callback captures this handle on the property instead of the view, so a tap needs no
        // pointer back to the view. The lambda is mutable because SetValue is called on the
        // captured copy.
        Engine::Rx::ReactiveProperty<TabType> selected = currentTabTypeRp;
        tabs->Setup<TabType>(currentTabTypeRp, [selected](TabType tab) mutable { selected.SetValue(tab); }, labels);
    }

    // The subscription holds a reference that yields null once the view is destroyed, so a late
    // value is dropped instead of reaching a dead object.
    const Engine::ObjectRef<NotificationTopView> self(this);
    // A reactive property emits its current value on subscribing, so this already shows one
    // content. The three hiding calls have to stay after it, or that content would be visible
    // before a tab is picked.
    currentTabTypeRp
        .Subscribe([self](TabType tab) {
            if (NotificationTopView* view = self.Get()) view->SetContentActive(tab);
        })
        .AddTo(disposables);
    // The presenter picks the opening tab a little later; until then nothing is shown.
    ShowOfNotificationTop(activityList, false);
    ShowOfNotificationTop(newsList, false);
    ShowOfNotificationTop(schedule, false);

    // The base opening comes last, when the header, the tabs and the contents are set up.
    return AbstractSubLayer::OnOpen();
}

void NotificationTopView::OnDestroy() {
    // The view's own subscription goes first, so ending the property no longer reaches
    // SetContentActive.
    disposables.Dispose();
    // Ends the presenter's subscriptions to the tab with the screen.
    currentTabTypeRp.Dispose();
    AbstractSubLayer::OnDestroy();
}

void NotificationTopView::ChangeTab(TabType tabType) {
    // The property stays silent on an equal value, yet the tab's content must show.
    if (tabType == currentTabTypeRp.Value()) SetContentActive(tabType);
    // A new value switches the contents through the subscription, an equal one through the direct
    // call above. With News current and all contents hidden after OnOpen, ChangeTab(News) shows
    // the list directly, while ChangeTab(Schedule) goes through the property.
    currentTabTypeRp.SetValue(tabType);
}

// Sets all three parts on each call, so the result does not depend on what was visible before. A
// value that matches none of them hides everything.
void NotificationTopView::SetContentActive(TabType tabType) {
    ShowOfNotificationTop(activityList, tabType == TabType::Activity);
    ShowOfNotificationTop(newsList, tabType == TabType::News);
    ShowOfNotificationTop(schedule, tabType == TabType::Schedule);
}

// The badge is independent of the selected tab; ChangeTab does not touch it.
void NotificationTopView::SetNewsTabBadge(bool isActive) { ShowObjectOfNotificationTop(newsTabBadge, isActive); }

void NotificationTopView::SetScheduleTabBadge(bool isActive) {
    ShowObjectOfNotificationTop(scheduleTabBadge, isActive);
}

// Reads the state back from the badge object; the view keeps no flag of its own.
bool NotificationTopView::IsNewsTabBadgeShown() const { return IsShownOfNotificationTop(newsTabBadge); }

bool NotificationTopView::IsScheduleTabBadgeShown() const { return IsShownOfNotificationTop(scheduleTabBadge); }

// Here and in the streams below, the list is looked up on each call and its own stream is
// returned. The view stores nothing and does not add the subscription to its disposables, so
// ending it is up to the subscriber.
Engine::Rx::Observable<std::string> NotificationTopView::OpenProfileObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenProfileObs);
}

Engine::Rx::Observable<std::string> NotificationTopView::SelectActivityObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::SelectActivityObs);
}

Engine::Rx::Observable<std::tuple<std::string, std::string, bool>> NotificationTopView::FollowChangeObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::FollowChangeObs);
}

// A Unit carries no data: which stream fires is the whole message.
Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::FollowerListOpenObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::FollowerListOpenObs);
}

// The value type is deduced from both the return type and the member pointer, so forwarding a
// stream of another type does not compile.
Engine::Rx::Observable<Tamsine::Challenge::ChallengeTab> NotificationTopView::OpenChallengeObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenChallengeObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenAchievementObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenAchievementObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenTrendListObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenTrendListObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenWishObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenWishObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenGiftBoxObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenGiftBoxObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenMyFanClubObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenMyFanClubObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenShopListObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenShopListObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenDirectMessageObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenDirectMessageObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenTradeSearchObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenTradeSearchObs);
}

Engine::Rx::Observable<Engine::Rx::Unit> NotificationTopView::OpenTradeHistoryObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenTradeHistoryObs);
}

// Carries a string like OpenProfileObs, where OpenShopListObs sends a bare Unit.
Engine::Rx::Observable<std::string> NotificationTopView::OpenShopDetailObs() const {
    return ForwardOfNotificationTop(ActivityList(), &ActivityListContent::OpenShopDetailObs);
}

}  // namespace Tamsine::UI::Notification
