#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/challenge/ChallengeTab.h"
#include "app/notification/NotificationTopView.h"
#include "app/notification/ScheduleRows.h"
#include "app/user/IClearable.h"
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
namespace UI::Notification {
class ActivityListContent;
class NewsListContent;
class PushDialog;
class ScheduleContent;
}  // namespace UI::Notification
namespace User {
class IReadOnlyUserModel;
class UserModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Notification {

class ActivityModel;
class NewsInfoModel;
class NewsModel;
class ScheduleModel;

// The home scene's notification screen: its activity, news and schedule tabs loaded from their
// models, the tab badges, the news pop-up over it, the push-permission offer and the first-view
// event. Every tap that leads elsewhere comes out as a stream; the home scene follows them. The
// screen, each pop-up and the dialog are held in the presenter's collection, so Dispose closes
// what is still open. Main thread.
class Presenter : public User::IClearable, public Engine::IDisposable {
public:
    using TabType = UI::Notification::NotificationTopView::TabType;
    using FilterType = pb::ActivityFilterType::Enum;
    using GetDisposable = std::function<Engine::Disposable()>;
    using Unit = Engine::Rx::Unit;
    using TopViewRef = Engine::ObjectRef<UI::Notification::NotificationTopView>;
    using PopUpRef = Engine::ObjectRef<UI::News::NewsPopUpView>;
    using NewsComment = std::pair<std::shared_ptr<NewsInfoModel>, PopUpRef>;
    // (schedule id, the item's comment count).
    using ScheduleComment = UI::Notification::ScheduleCommentItem::Comment;

    Presenter(Engine::Guid id, LayerHandler& layerHandler, User::UserModel& userModel, ActivityModel& activityModel,
              NewsModel& newsModel, ScheduleModel& scheduleModel, PushService& pushService, UserPrefs& localData,
              SaveData::TrackEventCountAccessor& trackEventCountAccessor);
    // Disposes.
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the screen on the tab; nothing while it is open or opening. getDisposable's scope is
    // held until the screen's object is destroyed.
    Engine::Task<void> OpenAsync(GetDisposable getDisposable, TabType tabType);
    // Reloads the activity tab of the open screen from its first page with the filter.
    Engine::Task<void> InitActivityList(FilterType filterType);
    // Selects the tab of the open screen.
    void ChangeTab(TabType tabType);
    // Selects the schedule tab of the open screen and scrolls to that schedule's row.
    void ToTargetSchedule(std::string scheduleId);
    // Opens the news pop-up for an item from outside the news list: no page controls, no read
    // mark, no action link handling (the caller follows UrlButtonClickObservable). Null when no
    // pop-up opened (one is open already, or the presenter is disposed).
    Engine::Task<UI::News::NewsPopUpView*> OpenNewsDetail(pb::NewsInfo newsInfo);
    // Closes the open news pop-up with its transition.
    void CloseNewsPopUp();
    // Closes the open screen with its transition.
    void Clear() override;
    // The back button's close.
    void Close() { Clear(); }
    // Force-closes the screen, the pop-up and the dialog and ends every stream.
    void Dispose() override;

    // Fills the pop-up with the item; nothing without an item. The ids of the user go only into
    // links they may go to.
    static void InitNewsPop(UI::News::NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item,
                            const User::IReadOnlyUserModel* userModel);

    // The open screen (null while none is open or once its closing started) and its tab.
    UI::Notification::NotificationTopView* TopView() const { return notificationTopView.Get(); }
    bool IsOpen() const { return TopView() != nullptr; }
    // From an OpenAsync call until the tabs' first loads have started.
    bool IsOpening() const { return opening; }
    TabType CurrentTab() const;
    // Fires each time an open screen starts closing.
    Engine::Rx::Observable<Unit> ClosedObservable() const { return closedSubject; }
    // The open pop-up, until its closing starts.
    UI::News::NewsPopUpView* NewsPopUp() const;
    bool IsNewsPopUpOpen() const { return NewsPopUp() != nullptr; }
    // The id of the item the open pop-up shows.
    std::optional<std::string> NewsPopUpNewsId() const;

    Engine::Rx::Observable<TopViewRef> ViewOpenObservable() const { return viewOpenSubject; }
    Engine::Rx::Observable<std::string> OpenProfileObservable() const { return openProfileSubject; }
    // None when the activity is no longer in the list.
    Engine::Rx::Observable<std::optional<pb::Activity>> SelectActivityObservable() const {
        return selectActivitySubject;
    }
    Engine::Rx::Observable<Unit> FollowerListOpenObservable() const { return followerListOpenSubject; }
    Engine::Rx::Observable<Tamsine::Challenge::ChallengeTab> OpenChallengeObservable() const { return openChallengeSubject; }
    Engine::Rx::Observable<Unit> OpenAchievementObservable() const { return openAchievementSubject; }
    Engine::Rx::Observable<Unit> OpenTrendListObservable() const { return openTrendListSubject; }
    Engine::Rx::Observable<Unit> OpenWishObservable() const { return openWishSubject; }
    Engine::Rx::Observable<Unit> OpenGiftBoxObservable() const { return openGiftBoxSubject; }
    Engine::Rx::Observable<Unit> OpenMyFanClubSubject() const { return openMyFanClubSubject; }
    // This screen has no source for it: the home scene's fan-list navigation.
    Engine::Rx::Observable<Unit> OpenFanListSubject() const { return openFanListSubject; }
    Engine::Rx::Observable<Unit> OpenShopListObservable() const { return openShopListSubject; }
    Engine::Rx::Observable<Unit> OpenDirectMessageObservable() const { return openDirectMessageSubject; }
    Engine::Rx::Observable<Unit> OpenTradeSearchObservable() const { return openTradeSearchSubject; }
    Engine::Rx::Observable<Unit> OpenTradeHistoryObservable() const { return openTradeHistorySubject; }
    Engine::Rx::Observable<std::string> OpenShopDetailObservable() const { return openShopDetailSubject; }
    // A news list pop-up's action link, its placeholders filled, that the home scene follows.
    Engine::Rx::Observable<std::string> NewsUrlOpenObservable() const { return newsUrlOpenSubject; }
    Engine::Rx::Observable<NewsComment> OpenNewsCommentObservable() const { return openNewsCommentSubject; }
    Engine::Rx::Observable<ScheduleComment> OpenScheduleCommentObservable() const {
        return openScheduleCommentSubject;
    }

private:
    // The first-view event, once per counter store.
    void CountFirstView();
    void WireScreen(UI::Notification::NotificationTopView& view);
    void RelayScheduleComments(UI::Notification::NotificationTopView& view, UI::Notification::ScheduleContent& content);
    // Drops the screen of that opening, telling ClosedObservable when `tell`; nothing for another.
    void ForgetScreen(std::uint64_t generation, bool tell = true);
    Engine::Task<void> ShowPushDialog(Engine::CancellationToken screenToken);
    static Engine::Task<void> OnPushSetting(PushService* pushService,
                                            Engine::ObjectRef<UI::Notification::PushDialog> dialog,
                                            Engine::CancellationToken screenToken);
    static Engine::Task<void> OnPushLater(PushService* pushService, Engine::ObjectRef<UI::Notification::PushDialog> dialog,
                                          Engine::CancellationToken screenToken);
    template <class Content>
    Engine::Task<void> InitTabFirstPage(std::function<Content*(UI::Notification::NotificationTopView&)> pick,
                                        std::function<Engine::Task<void>(Engine::CancellationToken)> load,
                                        std::function<void(UI::Notification::NotificationTopView&)> loaded,
                                        std::function<void(UI::Notification::NotificationTopView&, Content&)> bind);
    Engine::Task<void> InitNewsList();
    Engine::Task<void> InitSchedule();
    Engine::Task<void> ReadSchedule(TabType tabType);
    Engine::Task<void> MoreLoadActivity(Engine::ObjectRef<UI::Notification::ActivityListContent> content);
    Engine::Task<void> MoreLoadNews(Engine::ObjectRef<UI::Notification::NewsListContent> content);
    Engine::Task<void> ToTargetScheduleCore(std::string scheduleId);
    Engine::Task<void> OpenNews(std::string newsId);
    // Opens a pop-up on the front layer and holds it until its closing starts.
    Engine::Task<UI::News::NewsPopUpView*> AddNewsPopUp();
    void ForgetNewsPopUp();
    // Points the pop-up's comment button at the item.
    void PointCommentButton(UI::News::NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item);
    // A page of the list's pop-up: the comment button, the read mark and the contents.
    void ShowNewsItem(UI::News::NewsPopUpView& popUp, const std::shared_ptr<NewsInfoModel>& item);
    void FollowNewsLink(const PopUpRef& popUp, const std::string& link);

    Engine::Guid id;
    LayerHandler& layerHandler;
    User::UserModel& userModel;
    ActivityModel& activityModel;
    NewsModel& newsModel;
    ScheduleModel& scheduleModel;
    PushService& pushService;
    UserPrefs& localData;
    SaveData::TrackEventCountAccessor& trackEventCountAccessor;

    TopViewRef notificationTopView;
    PopUpRef newsPopUpView;
    // The item the open pop-up shows.
    std::shared_ptr<NewsInfoModel> newsPopUpItem;
    // What the layer handler opens for the presenter; disposing it force-closes them.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    // The open screen's and pop-up's subscriptions (each also ends with its object).
    Engine::CompositeDisposable screenDisposables;
    Engine::CompositeDisposable popUpDisposables;
    // The pop-up's comment button, pointed at the item shown.
    Engine::SerialDisposable newsCommentDisposable;
    // Counts the openings, so that a late report of an earlier screen or pop-up changes nothing.
    std::uint64_t screenGeneration = 0;
    std::uint64_t popUpGeneration = 0;
    bool screenHeld = false;
    // Set while the screen opens (until its tabs' loads start) or a pop-up's template loads, so
    // that a second request opens nothing.
    bool opening = false;
    bool popUpOpening = false;
    // A next-page run of the list is under way.
    bool loadingMoreActivity = false;
    bool loadingMoreNews = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Engine::Rx::Subject<Unit> closedSubject;
    Engine::Rx::Subject<TopViewRef> viewOpenSubject;
    Engine::Rx::Subject<std::optional<pb::Activity>> selectActivitySubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<Unit> followerListOpenSubject;
    Engine::Rx::Subject<Tamsine::Challenge::ChallengeTab> openChallengeSubject;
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
};

}  // namespace Tamsine::Notification
