#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/challenge/ChallengeTab.h"
#include "app/notification/NotificationTopView.h"
#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/activity_notify.pb.h"
#include "proto/news.pb.h"

namespace Tamsine {
class LayerHandler;
class PushService;
class UserPrefs;
namespace SaveData {
class TrackEventCountAccessor;
}
namespace UI::News {
class NewsPopUpView;
}
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Notification {

class ActivityModel;
class NewsInfoModel;
class NewsModel;
class ScheduleModel;

// The notification screen (activity, news and schedule tabs) and the news pop-up over it. The
// screen holds the scope it was opened with until it closes. Main thread.
class Presenter : public User::IClearable, public Engine::IDisposable {
public:
    using TabType = UI::Notification::NotificationTopView::TabType;
    using GetDisposable = std::function<Engine::Disposable()>;
    using Unit = Engine::Rx::Unit;

    Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel, ActivityModel& activityModel,
              NewsModel& newsModel, ScheduleModel& scheduleModel, PushService& pushService, UserPrefs& localData,
              SaveData::TrackEventCountAccessor& trackEventCountAccessor);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the screen on the tab, holding getDisposable's scope while open; nothing when it is
    // open already.
    Engine::Task<void> OpenAsync(GetDisposable getDisposable, TabType tab);
    bool IsOpen() const { return openState.IsOpen(); }
    // The open screen's tab.
    TabType CurrentTab() const { return tab; }
    // Selects a tab of the open screen.
    void ChangeTab(TabType tab);
    // Switches the open screen to the schedule tab and moves its list to the schedule's picture
    // when the tab lists it.
    void ToTargetSchedule(const std::string& scheduleId);
    // The row the schedule list was last moved to; none before any and after the screen closed.
    const std::optional<int>& ScheduleScrollIndex() const { return scheduleScrollIndex; }
    // Starts the activity list again from its first page with the filter.
    Engine::Task<void> InitActivityList(pb::ActivityFilterType::Enum filter);
    // Closes the screen (and the pop-up) when open.
    void Clear() override;
    // The back button's close: the screen with the pop-up over it.
    void Close() { Clear(); }
    // Fires when an open screen closes.
    Engine::Rx::Observable<Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // Opens the news pop-up for the item on the front layer, replacing one that is open, and fills
    // it; its comment button reports on OpenNewsCommentObservable, its action button is the
    // caller's to follow. Null when it cannot open (disposed meanwhile, or no layer).
    Engine::Task<UI::News::NewsPopUpView*> OpenNewsDetail(pb::NewsInfo info);
    // Whether a pop-up is open and not closing.
    bool IsNewsPopUpOpen() const;
    // The id of the item the open pop-up shows.
    const std::optional<std::string>& NewsPopUpNewsId() const { return newsPopUpNewsId; }
    // Closes the open pop-up with its transition.
    void CloseNewsPopUp();
    // Fills the pop-up with the item: category, date, title, its body as text, its action and its
    // comment button.
    static void InitNewsPop(UI::News::NewsPopUpView& view, const std::shared_ptr<NewsInfoModel>& item);

    Engine::Rx::Observable<UI::Notification::NotificationTopView*> ViewOpenObservable() const { return viewOpenSubject; }
    Engine::Rx::Observable<pb::Activity> SelectActivityObservable() const { return selectActivitySubject; }
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }
    Engine::Rx::Observable<Unit> FollowerListOpenObservable() const { return followerListOpenSubject; }
    Engine::Rx::Observable<Challenge::ChallengeTab> OpenChallengeObservable() const { return openChallengeSubject; }
    Engine::Rx::Observable<Unit> OpenAchievementObservable() const { return openAchievementSubject; }
    Engine::Rx::Observable<Unit> OpenTrendListObservable() const { return openTrendListSubject; }
    Engine::Rx::Observable<Unit> OpenWishObservable() const { return openWishSubject; }
    Engine::Rx::Observable<std::string> NewsUrlOpenObservable() const { return newsUrlOpenSubject; }
    Engine::Rx::Observable<Unit> OpenGiftBoxObservable() const { return openGiftBoxSubject; }
    Engine::Rx::Observable<Unit> OpenMyFanClubSubject() const { return openMyFanClubSubject; }
    Engine::Rx::Observable<Unit> OpenFanListSubject() const { return openFanListSubject; }
    Engine::Rx::Observable<Unit> OpenShopListObservable() const { return openShopListSubject; }
    Engine::Rx::Observable<Unit> OpenDirectMessageObservable() const { return openDirectMessageSubject; }
    Engine::Rx::Observable<Unit> OpenTradeSearchObservable() const { return openTradeSearchSubject; }
    Engine::Rx::Observable<std::string> OpenShopDetailObservable() const { return openShopDetailSubject; }
    Engine::Rx::Observable<Unit> OpenTradeHistoryObservable() const { return openTradeHistorySubject; }
    using NewsComment = std::pair<std::shared_ptr<NewsInfoModel>, UI::News::NewsPopUpView*>;
    Engine::Rx::Observable<NewsComment> OpenNewsCommentObservable() const { return openNewsCommentSubject; }
    using ScheduleComment = std::pair<std::string, std::int64_t>;
    Engine::Rx::Observable<ScheduleComment> OpenScheduleCommentObservable() const {
        return openScheduleCommentSubject;
    }

    // Closes the screen and ends every stream.
    void Dispose() override;

private:
    // Puts the presenter's own fields back to closed.
    void ResetTab();
    void ForgetNewsPopUp();
    static Engine::Task<UI::News::NewsPopUpView*> OpenNewsDetailCore(Presenter* self, std::shared_ptr<bool> alive,
                                                                     pb::NewsInfo info);
    static Engine::Task<void> ToTargetScheduleCore(Presenter* self, std::shared_ptr<bool> alive,
                                                   std::string scheduleId, Engine::CancellationToken token);
    Engine::Guid id;
    LayerHandler& layerHandler;
    User::UserModel& userModel;
    ActivityModel& activityModel;
    NewsModel& newsModel;
    ScheduleModel& scheduleModel;
    PushService& pushService;
    UserPrefs& localData;
    SaveData::TrackEventCountAccessor& trackEventCountAccessor;

    TabType tab = TabType::Activity;
    std::optional<std::string> newsPopUpNewsId;
    Engine::ObjectRef<UI::News::NewsPopUpView> newsPopUpView;
    // Ends the pop-up's subscriptions when another replaces it or the presenter goes.
    Engine::CompositeDisposable newsPopUpDisposables;
    // Counts the pop-up openings: only the latest one asked for stays.
    std::uint64_t newsPopUpGeneration = 0;
    std::optional<int> scheduleScrollIndex;
    // Cancelled when the open screen closes.
    std::unique_ptr<Engine::CancellationTokenSource> screenCts;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Engine::Rx::Subject<UI::Notification::NotificationTopView*> viewOpenSubject;
    Engine::Rx::Subject<pb::Activity> selectActivitySubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<Unit> followerListOpenSubject;
    Engine::Rx::Subject<Challenge::ChallengeTab> openChallengeSubject;
    Engine::Rx::Subject<Unit> openAchievementSubject;
    Engine::Rx::Subject<Unit> openTrendListSubject;
    Engine::Rx::Subject<Unit> openWishSubject;
    Engine::Rx::Subject<std::string> newsUrlOpenSubject;
    Engine::Rx::Subject<Unit> openGiftBoxSubject;
    Engine::Rx::Subject<Unit> openMyFanClubSubject;
    Engine::Rx::Subject<Unit> openFanListSubject;
    Engine::Rx::Subject<Unit> openShopListSubject;
    Engine::Rx::Subject<Unit> openDirectMessageSubject;
    Engine::Rx::Subject<Unit> openTradeSearchSubject;
    Engine::Rx::Subject<std::string> openShopDetailSubject;
    Engine::Rx::Subject<Unit> openTradeHistorySubject;
    Engine::Rx::Subject<NewsComment> openNewsCommentSubject;
    Engine::Rx::Subject<ScheduleComment> openScheduleCommentSubject;
    ScreenOpenState openState{[this] { ResetTab(); }};
};

}  // namespace Tamsine::Notification
