#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "app/challenge/ChallengeTab.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/ScheduleContent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {
class CommonHeader;
class LabelTabSelector;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Notification {

// The notification screen ("UI/Notification/NotificationTopView"): the header, the activity, news
// and schedule tabs with a badge on the last two, and the three contents of which at most one is
// shown. It shows what the presenter tells it and forwards the activity list's taps; it calls no
// server.
class NotificationTopView final : public AbstractSubLayer {
public:
    enum class TabType : std::int32_t { Activity = 0, News = 1, Schedule = 2 };
    ENGINE_ENUM_IN_CLASS(TabType, Activity, News, Schedule)

    static constexpr const char* Title = "お知らせ";
    // The tabs' labels; the selector makes one tab per entry in key order.
    static const std::map<TabType, std::string> TabLabelDict;

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<LabelTabSelector> tabSelector;
    Engine::ObjectRef<Engine::GameObject> newsTabBadge;
    Engine::ObjectRef<Engine::GameObject> scheduleTabBadge;
    Engine::ObjectRef<ActivityListContent> activityList;
    Engine::ObjectRef<NewsListContent> newsList;
    Engine::ObjectRef<ScheduleContent> schedule;
    Engine::ObjectRef<Engine::RectTransform> activityTutorialPopRect;

    NotificationTopView();
    ~NotificationTopView() override;

    // Registers the screen's template and its contents' at their paths unless registered there.
    static void RegisterTemplate();

    // Selects the tab; the tab already selected is shown again, since the property reports only
    // changes.
    void ChangeTab(TabType tabType);
    // Shows exactly the tab's content.
    void SetContentActive(TabType tabType);
    void SetNewsTabBadge(bool isActive);
    void SetScheduleTabBadge(bool isActive);

    // The selected tab: the current one at once, then each change.
    Engine::Rx::Observable<TabType> ChangeTabObs() const { return currentTabTypeRp; }
    TabType CurrentTabType() const { return currentTabTypeRp.Value(); }

    // Null until the template has set them.
    ActivityListContent* ActivityList() const { return activityList.Get(); }
    NewsListContent* NewsList() const { return newsList.Get(); }
    ScheduleContent* Schedule() const { return schedule.Get(); }
    // Where the notification tutorial places its pop-up.
    Engine::RectTransform* ActivityTutorialPopRect() const { return activityTutorialPopRect.Get(); }

    bool IsNewsTabBadgeShown() const;
    bool IsScheduleTabBadgeShown() const;

    // The activity list's streams; they never emit before the template has set the list.
    Engine::Rx::Observable<std::string> OpenProfileObs() const;
    Engine::Rx::Observable<std::string> SelectActivityObs() const;
    Engine::Rx::Observable<std::tuple<std::string, std::string, bool>> FollowChangeObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> FollowerListOpenObs() const;
    Engine::Rx::Observable<Tamsine::Challenge::ChallengeTab> OpenChallengeObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenAchievementObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTrendListObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenWishObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenGiftBoxObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenMyFanClubObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenShopListObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenDirectMessageObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeSearchObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenTradeHistoryObs() const;
    Engine::Rx::Observable<std::string> OpenShopDetailObs() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Activity};
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Notification
