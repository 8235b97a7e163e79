#include "app/notification/Presenter.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/ScheduleModel.h"
#include "app/notification/ScheduleRows.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Notification {

namespace {

// The frames the schedule tab takes to lay its rows out before it can move to one.
constexpr int ScheduleLayoutFrames = 2;

}  // namespace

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
    *alive = false;
    newsPopUpDisposables.Dispose();
    if (screenCts) screenCts->Cancel();
}

Engine::Task<void> Presenter::OpenAsync(GetDisposable getDisposable, TabType openTab) {
    if (IsOpen() || !openState.Open(std::move(getDisposable))) co_return;
    tab = openTab;
    screenCts = std::make_unique<Engine::CancellationTokenSource>();
    // The schedule tab's rows, which the openers look a schedule up in.
    Engine::Task<void> loadingSchedule = scheduleModel.InitSchedule(screenCts->Token());
    loadingSchedule.Forget();
}

void Presenter::ChangeTab(TabType selected) {
    if (IsOpen()) tab = selected;
}

void Presenter::ToTargetSchedule(const std::string& scheduleId) {
    if (!IsOpen() || !screenCts) return;
    tab = TabType::Schedule;
    ToTargetScheduleCore(this, alive, scheduleId, screenCts->Token()).Forget();
}

Engine::Task<void> Presenter::ToTargetScheduleCore(Presenter* self, std::shared_ptr<bool> alive, std::string scheduleId,
                                                   Engine::CancellationToken token) {
    Engine::Task<void> waiting = Engine::Tasks::DelayFrame(ScheduleLayoutFrames, token);
    try {
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*alive || token.IsCancellationRequested()) co_return;
    auto item = self->scheduleModel.FindScheduleItemData(scheduleId);
    if (!item) co_return;
    const int index = self->scheduleModel.GetScheduleItemDataIndex(item);
    if (index >= 0) self->scheduleScrollIndex = index;
}

Engine::Task<void> Presenter::InitActivityList(pb::ActivityFilterType::Enum filter) {
    // A reload while the screen is shut would clear the activity badge the home shows.
    if (openState.IsDisposed() || !IsOpen()) co_return;
    Engine::Task<void> loading = activityModel.Init(filter, Engine::CancellationToken::None());
    co_await loading;
}

void Presenter::Clear() {
    CloseNewsPopUp();
    openState.Close();
}

void Presenter::ResetTab() {
    tab = TabType::Activity;
    scheduleScrollIndex.reset();
    // Moved out first: a cancellation callback may open the screen again.
    if (auto cts = std::move(screenCts)) cts->Cancel();
}

Engine::Task<UI::News::NewsPopUpView*> Presenter::OpenNewsDetail(pb::NewsInfo info) {
    return OpenNewsDetailCore(this, alive, std::move(info));
}

Engine::Task<UI::News::NewsPopUpView*> Presenter::OpenNewsDetailCore(Presenter* self, std::shared_ptr<bool> alive,
                                                                    pb::NewsInfo info) {
    if (self->openState.IsDisposed()) co_return nullptr;
    const std::uint64_t generation = ++self->newsPopUpGeneration;
    // One pop-up at a time: the new item takes the place of the one shown.
    self->ForgetNewsPopUp();
    if (auto* open = self->layerHandler.GetFirst<UI::News::NewsPopUpView>(LayerType::Front, SubLayerType::NewsPopUpView);
        open && !open->Closed())
        open->Close(true);
    UI::News::NewsPopUpView::RegisterTemplate();
    UI::News::NewsPopUpView* view = nullptr;
    {
        Engine::Task<UI::News::NewsPopUpView*> opening =
            self->layerHandler.AddFirstAsync<UI::News::NewsPopUpView>(LayerType::Front, SubLayerType::NewsPopUpView);
        view = co_await opening;
    }
    if (!view) co_return nullptr;
    // Gone meanwhile, or a later item asked for while this one opened.
    if (!*alive || self->openState.IsDisposed() || generation != self->newsPopUpGeneration) {
        view->Close(true);
        co_return nullptr;
    }
    self->newsPopUpView = Engine::ObjectRef<UI::News::NewsPopUpView>(view);
    self->newsPopUpNewsId = info.id();
    auto item = std::make_shared<NewsInfoModel>(info);
    Engine::ObjectRef<UI::News::NewsPopUpView> viewRef(view);
    self->newsPopUpDisposables.Add(view->ClosingObservable().Subscribe([self, alive, viewRef](bool closing) {
        if (closing && *alive && self->newsPopUpView.Get() == viewRef.Get()) self->ForgetNewsPopUp();
    }));
    self->newsPopUpDisposables.Add(
        view->CommentButtonClickObservable().Subscribe([self, alive, item, viewRef](const std::string&) {
            if (!*alive) return;
            if (UI::News::NewsPopUpView* shown = viewRef.Get())
                self->openNewsCommentSubject.OnNext(NewsComment{item, shown});
        }));
    InitNewsPop(*view, item);
    co_return view;
}

void Presenter::InitNewsPop(UI::News::NewsPopUpView& view, const std::shared_ptr<NewsInfoModel>& item) {
    if (!item) return;
    const pb::NewsInfo& info = item->Info();
    const std::string date = TimeExtension::FormatDateTime(TimeUtility::ServerTimeToUtcDateTime(info.timestamp()));
    view.Init(info.category(), date, info.title());
    if (!info.button_url().empty()) view.SetUrlButton(info.button_text(), info.button_url());
    if (info.is_enable_comment()) view.SetCommentButton(info.id(), item->CommentCount());
    if (info.detail_case() == pb::NewsInfo::kPlainRichText) view.SetTextContent(info.plain_rich_text());
}

bool Presenter::IsNewsPopUpOpen() const {
    const UI::News::NewsPopUpView* view = newsPopUpView.Get();
    return view && !view->Closed() && newsPopUpNewsId.has_value();
}

void Presenter::ForgetNewsPopUp() {
    newsPopUpView = {};
    newsPopUpNewsId.reset();
    newsPopUpDisposables.Clear();
}

void Presenter::CloseNewsPopUp() {
    UI::News::NewsPopUpView* view = newsPopUpView.Get();
    ForgetNewsPopUp();
    if (view && !view->Closed()) view->Close(false);
}

void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    // What it still holds goes at once.
    UI::News::NewsPopUpView* view = newsPopUpView.Get();
    ForgetNewsPopUp();
    if (view && !view->Closed()) view->Close(true);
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
