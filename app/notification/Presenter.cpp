#include "app/notification/Presenter.h"

#include "app/notification/ActivityModel.h"

namespace Tamsine::Notification {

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

// The scope is the caller's: it is let go of, never left held, when the presenter goes.
Presenter::~Presenter() {
    *alive = false;
    openScope.Dispose();
}

Engine::Task<void> Presenter::OpenAsync(GetDisposable getDisposable, TabType openTab) {
    if (disposed || open) co_return;
    open = true;
    tab = openTab;
    openScope = getDisposable ? getDisposable() : Engine::Disposable::Empty();
}

void Presenter::ChangeTab(TabType selected) {
    if (open) tab = selected;
}

void Presenter::ToTargetSchedule(const std::string&) {
    if (open) tab = TabType::Schedule;
}

Engine::Task<void> Presenter::InitActivityList(pb::ActivityFilterType::Enum filter) {
    if (disposed) co_return;
    Engine::Task<void> loading = activityModel.LoadFirstPageAsync(filter);
    co_await loading;
}

void Presenter::Clear() {
    CloseNewsPopUp();
    if (!open) return;
    open = false;
    tab = TabType::Activity;
    // Taken out first: releasing the scope runs the caller's code, which may open again or
    // destroy this presenter.
    auto scope = std::exchange(openScope, Engine::Disposable::Empty());
    const auto closed = closedSubject;
    scope.Dispose();
    closed.OnNext(Unit{});
}

Engine::Task<void> Presenter::OpenNewsDetail(pb::NewsInfo info) {
    if (!disposed) newsPopUpNewsId = info.id();
    co_return;
}

void Presenter::CloseNewsPopUp() { newsPopUpNewsId.reset(); }

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    const auto keep = alive;
    Clear();
    // A closing handler may have destroyed it; its streams then went with it.
    if (!*keep) return;
    closedSubject.OnCompleted();
    viewOpenSubject.OnCompleted();
    selectActivitySubject.OnCompleted();
    openProfileSubject.OnCompleted();
    followerListOpenSubject.OnCompleted();
    openChallengeSubject.OnCompleted();
    openAchievementSubject.OnCompleted();
    openTrendListSubject.OnCompleted();
    openWishSubject.OnCompleted();
    newsUrlOpenSubject.OnCompleted();
    openGiftBoxSubject.OnCompleted();
    openMyFanClubSubject.OnCompleted();
    openFanListSubject.OnCompleted();
    openShopListSubject.OnCompleted();
    openDirectMessageSubject.OnCompleted();
    openTradeSearchSubject.OnCompleted();
    openShopDetailSubject.OnCompleted();
    openTradeHistorySubject.OnCompleted();
    openNewsCommentSubject.OnCompleted();
    openScheduleCommentSubject.OnCompleted();
}

}  // namespace Tamsine::Notification
