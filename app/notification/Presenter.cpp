#include "app/notification/Presenter.h"

#include "app/notification/ActivityModel.h"
#include "app/ui/news/NewsPopUpView.h"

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

Presenter::~Presenter() { CloseNewsPopUp(); }

Engine::Task<void> Presenter::OpenAsync(GetDisposable getDisposable, TabType openTab) {
    if (IsOpen() || !openState.Open(std::move(getDisposable))) co_return;
    tab = openTab;
}

void Presenter::ChangeTab(TabType selected) {
    if (IsOpen()) tab = selected;
}

void Presenter::ToTargetSchedule(const std::string&) {
    if (IsOpen()) tab = TabType::Schedule;
}

Engine::Task<void> Presenter::InitActivityList(pb::ActivityFilterType::Enum filter) {
    if (openState.IsDisposed()) co_return;
    Engine::Task<void> loading = activityModel.LoadFirstPageAsync(filter);
    co_await loading;
}

void Presenter::Clear() {
    CloseNewsPopUp();
    openState.Close();
}

void Presenter::ResetTab() { tab = TabType::Activity; }

Engine::Task<UI::News::NewsPopUpView*> Presenter::OpenNewsDetail(pb::NewsInfo info) {
    if (openState.IsDisposed()) co_return nullptr;
    CloseNewsPopUp();
    newsPopUpNewsId = info.id();
    newsPopUp = std::make_shared<UI::News::NewsPopUpView>(std::move(info));
    UI::News::NewsPopUpView* opened = newsPopUp.get();
    // The pop-up closed from elsewhere is no longer the open one.
    opened->ClosingObservable().Subscribe([this, opened](bool closing) {
        if (!closing && newsPopUp.get() == opened) {
            closedNewsPopUps.push_back(std::move(newsPopUp));
            newsPopUpNewsId.reset();
        }
    });
    co_return opened;
}

void Presenter::CloseNewsPopUp() {
    newsPopUpNewsId.reset();
    if (!newsPopUp) return;
    std::shared_ptr<UI::News::NewsPopUpView> closing = std::move(newsPopUp);
    closedNewsPopUps.push_back(closing);
    closing->Close(false);
}

void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    CloseNewsPopUp();
    // A closing handler may have destroyed it; its streams then went with it.
    if (!openState.Dispose()) return;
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
