/*
 * Connects the home screen's presenters by subscribing to the streams of one and opening, closing
 * or refreshing another when an event arrives. WireLoadEvents needs the model and then wires the
 * feed tutorials, the notifications, the chat and comments, and finally the menu, shop and report
 * events; the profile's wiring takes its presenter as an argument. Subscriptions collected in
 * Disposable() fetch presenters again when they fire instead of keeping the pointers from wiring
 * time. Scene callbacks and the free coroutines carry a copy of the shared alive flag and test it
 * before using the scene, because an event or a finished wait can arrive after the scene has gone.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/achievement/AchievementPresenter.h"
#include "app/challenge/Presenter.h"
#include "app/comment/Presenter.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/nativechat/Presenter.h"
#include "app/newpost/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/Presenter.h"
#include "app/post/PostInfo.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/report/Presenter.h"
#include "app/setting/AccountPresenter.h"
#include "app/setting/SettingPresenter.h"
#include "app/submenu/Presenter.h"
#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "app/ticket/Presenter.h"
#include "app/trade/TradePresenter.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/popup/ShopDetailView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/popup/SpinConfirmView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/post/PostView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "app/userblock/BlockListPresenter.h"
#include "engine/core/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"

namespace Tamsine::Home {
namespace {

using Engine::Rx::Unit;
using Units = Engine::Rx::Observable<Unit>;

// Reads the count at the moment of the call, so a filter that uses it judges each event against
// the feed as it is then, not as it was at wiring time.
std::int32_t FeedCount(const Post::Model& feed) { return feed.PostGroupInfosCountRp().Value(); }

// Awaits an opening, then runs what follows it on the opened screen.
Engine::Task<void> AwaitThen(Engine::Task<void> opening, std::function<void()> then) {
    // An exception from the opening leaves the coroutine here, so the follow-up runs only after an
    // opening that completed normally.
    co_await opening;
    // Calling an empty std::function throws, so an absent follow-up is skipped.
    if (then) then();
}

// The tag a tapped hashtag names: one leading number sign dropped.
std::string TagOf(const std::string& tapped) {
    // "#cats" gives "cats" and "##cats" gives "#cats". A lone "#" gives an empty string, which the
    // caller has to handle.
    if (!tapped.empty() && tapped.front() == '#') return tapped.substr(1);
    return tapped;
}

// Waits for the viewer cell's canvas to come on, then shows the like hint on that cell.
Engine::Task<void> ShowLikeTutorialWhenShown(std::shared_ptr<bool> alive, HomeScene* self,
                                             Engine::ObjectRef<Engine::Canvas> canvas,
                                             UI::PostRelationGroupItem* cell,
                                             Tutorial::PostViewTutorialPresenter::CurrentCell currentCell, Units likes,
                                             Tutorial::PostViewTutorialPresenter::TabChanges tabChanges) {
    if (Engine::Canvas* waited = canvas.Get()) {
        // Ties the wait to the canvas: if it is destroyed before it comes on, the condition below
        // can no longer become true, and without this token the wait would have nothing to end it.
        const Engine::CancellationToken destroyed = waited->GetCancellationTokenOnDestroy();
        bool cancelled = false;
        try {
            // The canvas is looked up through its ref on every check, and the ref is tested before
            // enabled() is called, so a destroyed canvas counts as not shown.
            Engine::Task<void> waiting =
                Engine::Tasks::WaitUntil([canvas] { return canvas && canvas->enabled(); }, destroyed);
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation means the canvas has gone. It ends the hint quietly instead of
            // surfacing as an error from a task that nobody awaits.
            cancelled = true;
        }
        if (cancelled) co_return;
    }
    // The scene may have gone during the wait, so self must not be used above this test.
    if (!*alive) co_return;
    Tutorial::PostViewTutorialPresenter* tutorial = self->PostViewTutorialPresenter();
    if (!tutorial) co_return;
    Engine::Task<void> showing = tutorial->ShowLikeTutorial(currentCell, cell, likes, tabChanges);
    co_await showing;
}

// Hides the news pop-up, opens the comment thread of that news item and brings the pop-up back
// when the thread closes or could not be opened. The pop-up can be destroyed at any wait, so it
// travels as an ObjectRef and is fetched again after each one.
Engine::Task<void> OpenNewsCommentThread(HomeScene* self, std::shared_ptr<bool> alive,
                                                  std::shared_ptr<Notification::NewsInfoModel> news,
                                                  Engine::ObjectRef<UI::News::NewsPopUpView> popUp) {
    if (UI::News::NewsPopUpView* shown = popUp.Get()) shown->Show(false);
    Comment::Presenter* comments = self->CommentPresenter();
    // Stays null when there is no comment presenter, so that case takes the same path as an
    // opening that yields no view.
    Comment::CommentView* view = nullptr;
    if (comments) {
        // The thread gets a property of its own, seeded with the count the news item has now: if
        // that is 12, the thread starts from 12.
        auto count = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(news->CommentCount().Value());
        Engine::Task<Comment::CommentView*> opening =
            comments->OpenThreadTop(pb::CommentTargetId::kNewsId, news->Info().id(), "", count, nullptr);
        view = co_await opening;
    }
    // Covers the time spent opening the thread; the subscription below uses self as well and tests
    // the flag again for its own delay.
    if (!*alive) co_return;
    UI::News::NewsPopUpView* shown = popUp.Get();
    if (!shown) co_return;
    const Engine::ObjectRef<Comment::CommentView> opened(view);
    if (!opened) {
        // With no thread there will be no closing event to restore the pop-up, so it is shown
        // again right here.
        shown->Show(true);
        co_return;
    }
    opened->SetCurtainBg(true);
    // Comments that led to a profile leave the pop-up closed behind it.
    Engine::TakeUntilDestroy(opened->ClosingObservable().Where([](bool closing) { return !closing; }), *opened)
        .Subscribe([self, alive, popUp](bool) {
            // Runs long after the coroutine has returned, which is why self, the flag and the
            // pop-up ref are captured by value and checked anew.
            if (!*alive) return;
            UI::News::NewsPopUpView* again = popUp.Get();
            if (!again) return;
            Profile::ProfilePostThumbPresenter* profile = self->ProfilePresenter();
            // How the thread ended is not reported; it is inferred from whether a profile view
            // exists at this moment.
            if (profile && profile->HasProfileView()) {
                again->Close(false);
                if (Notification::Presenter* notices = self->NotificationPresenter()) notices->CloseNewsPopUp();
            } else {
                again->Show(true);
            }
        });
}

// Opens the comment thread of a schedule. It is simpler than the news flow because no pop-up has
// to be hidden, restored or closed around the thread.
Engine::Task<void> OpenScheduleCommentThread(HomeScene* self, std::shared_ptr<bool> alive,
                                                            std::string scheduleId, std::int64_t commentCount) {
    Comment::Presenter* comments = self->CommentPresenter();
    if (!comments) co_return;
    // The caller's number is raised to zero if negative, so the thread never starts below it: -1
    // becomes 0, while 7 stays 7.
    auto count = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(commentCount < 0 ? 0 : commentCount);
    Engine::Task<Comment::CommentView*> opening =
        comments->OpenThreadTop(pb::CommentTargetId::kScheduleId, std::move(scheduleId), "", count, nullptr);
    Comment::CommentView* view = co_await opening;
    // The scene flag is tested before the view, so a view that arrives after the scene has gone is
    // left untouched.
    if (*alive && view) view->SetCurtainBg(true);
}


// The chat's input bar is drawn above every layer: hidden from the report dialog's opening to the
// end of its closing.
Engine::Task<void> HideChatInputWhileOpen(Engine::Task<UI::ContentReportView*> opening,
                                          std::function<void(bool)> showInput) {
    // Keeps the dialog as a ref, so that the lookup after the wait decides whether it still
    // exists.
    Engine::ObjectRef<UI::ContentReportView> viewRef;
    {
        // The inner scope destroys the task as soon as its result has been taken, instead of
        // keeping it in this coroutine's frame until the end.
        auto waiting = std::move(opening);
        viewRef = co_await waiting;
    }
    UI::ContentReportView* view = viewRef.Get();
    // For a missing or already closed dialog the input must not be hidden, since there would be no
    // closing event left to show it again.
    if (!view || view->Closed()) co_return;
    showInput(false);
    // A false on the closing stream marks the end of the closing. Take(1) drops the subscription
    // after it, so the input is brought back once, and showInput is copied because the coroutine
    // returns while the dialog is still open.
    view->ClosingObservable().Where([](bool closing) { return !closing; }).Take(1).Subscribe([showInput](bool) {
        showInput(true);
    });
}

}  // namespace

// Entry point of the wiring, which does nothing without a model. Each call subscribes afresh, so a
// second call on the same scene would make the handlers react twice to one event.
void HomeScene::WireLoadEvents() {
    if (!model) return;
    Post::PostThumbPresenter* main = MainPostPresenter();
    Home::Presenter* home = MyHomePresenter();
    // The tutorials need both presenters at once. If either is missing only they are left out, and
    // the wiring below still takes place.
    if (main && home) WireFeedTutorials(*main, *home);
    // The profile's streams are wired when its presenter is built.
    ProfilePresenter();
    WireNotificationEvents();
    WireChatEvents();
    WireMenuAndShopEvents();
}

// Builds the streams that the tutorial steps share, then arms the steps whose progress is not yet
// recorded in the two tutorial models. It reads model without a test, relying on WireLoadEvents to
// have checked it, and does nothing unless both tutorial presenters exist.
void HomeScene::WireFeedTutorials(Post::PostThumbPresenter& main, Home::Presenter& home) {
    Engine::CompositeDisposable& keep = Disposable();
    Tutorial::PostViewTutorialModel& viewModel = model->TutorialModel().PostViewModel();
    Tutorial::PostCreateTutorialModel& createModel = model->TutorialModel().PostCreateModel();
    Tutorial::PostViewTutorialPresenter* viewTutorial = PostViewTutorialPresenter();
    Tutorial::PostCreateTutorialPresenter* createTutorial = PostCreateTutorialPresenter();
    if (!viewTutorial || !createTutorial) return;
    Post::Model& feed = main.PostModel();

    const Engine::Rx::Observable<std::int32_t> index = main.VIndexRp();
    // The first value a subscriber receives is the starting position, not a swipe. If the index
    // delivers 0, 1, 2, swipes passes on 1 and 2, while steps below fires three times.
    const Engine::Rx::Observable<std::int32_t> swipes = index.Skip(1);
    const Units steps = index.AsUnitObservable();
    // The tutorial hooks take the home tab of each list switch other than the recommended feed.
    const Tutorial::PostViewTutorialPresenter::TabChanges tabChanges =
        home.VisitObservable()
            .Where([](const std::pair<VisitType, std::string>& visit) { return visit.first != VisitType::Recommend; })
            .Select([](const std::pair<VisitType, std::string>&) { return UiEvent::Home; });
    std::optional<Tutorial::PostViewTutorialPresenter::CurrentCell> currentCell;
    // The presenter may have no cell stream to offer. If it has one, cells reported while the feed
    // is empty are dropped, with the count read at each event.
    if (std::optional<Tutorial::PostViewTutorialPresenter::CurrentCell> cells = main.CurrentPostItemObservable())
        currentCell = cells->Where([&feed](UI::PostRelationGroupItem*) { return FeedCount(feed) > 0; });
    // Stands in a subject that nothing here feeds when there is no cell stream, so the tutorials
    // below can take a stream in either case without a special branch.
    const Tutorial::PostViewTutorialPresenter::CurrentCell cells =
        currentCell ? *currentCell : Tutorial::PostViewTutorialPresenter::CurrentCell(Engine::Rx::Subject<UI::PostRelationGroupItem*>());
    // Maps each index after the first to the owner of the post there. Indexes past the end are
    // dropped: with 5 groups, 4 passes and 5 does not. A post without info gives a null owner
    // instead of no event, and the sharing step below relies on that difference.
    const Engine::Rx::Observable<std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>> owners =
        index.Skip(1)
            .Where([&feed](std::int32_t i) { return i < FeedCount(feed); })
            .Select([&feed](std::int32_t i) -> std::shared_ptr<const ClientUser::IReadOnlyClientUserModel> {
                const std::shared_ptr<Post::PostInfo> post = feed.GetPostInfo(i);
                return post ? post->ownerUserInfo : nullptr;
            });
    const Units likes = main.LikePostObservable().AsUnitObservable();

    // 1.
    if (!viewModel.IsSwipePostFirst()) viewTutorial->ShowPostSwipeTutorial(swipes, tabChanges).Forget();
    // 2.
    if (!createModel.IsClickCreateButtonPostOnce())
        createTutorial->SetupPostCreateTutorial(swipes.AsUnitObservable(), home.GetPostCreateButtonRect());
    // 3.
    if (!viewModel.IsRewardActivitySelected()) {
        if (Notification::Presenter* notices = NotificationPresenter()) {
            // Fires on an index step once the create button has been used, and also on the opening
            // of the create menu itself, which therefore counts without a further swipe.
            const Units createdSteps =
                steps.Where([&createModel](Unit) { return createModel.IsClickCreateButtonPostOnce(); })
                    .Merge(createModel.OpenPostCreateMenuObservable());
            using Opened = Notification::Presenter::TopViewRef;
            // The tutorial reads the screen within the report, while it stands.
            const auto opens = notices->ViewOpenObservable().Select([](const Opened& view) { return view.Get(); });
            viewTutorial->SetupNotificationTutorial(model->ActivityModel(), home.NotificationTutorialPopPosRect(), opens,
                                                    createdSteps, createModel.IsClickCreateButtonPostOnce());
            // The order of the two filters matters. TakeWhile ends the subscription at the first
            // opening after the reward was selected, while Where only skips an opening and keeps
            // listening for the next.
            keep.Add(notices->ViewOpenObservable()
                         .TakeWhile([&viewModel](const Opened&) { return !viewModel.IsRewardActivitySelected(); })
                         .Where([&viewModel](const Opened&) { return viewModel.IsOpenNoticeView(); })
                         .Subscribe([this, alive = alive](const Opened& view) {
                             // The lambda holds its own shared copy of the flag, so the flag can
                             // be read even when this no longer points to a scene. The member
                             // model may be read only after that test.
                             if (!*alive || !model || !view) return;
                             if (Tutorial::PostViewTutorialPresenter* tutorial = PostViewTutorialPresenter())
                                 tutorial->ShowActivityRewardTutorial(model->ActivityModel(), view.Get()).Forget();
                         }));
            // The screen's own close stands for its view's: the view is the presenter's alone.
            keep.Add(notices->ViewOpenObservable()
                         .TakeWhile([&viewModel](const Opened&) { return !viewModel.IsRewardActivitySelected(); })
                         .Subscribe([this, alive = alive, cells, likes, tabChanges](const Opened&) {
                             if (!*alive) return;
                             Notification::Presenter* current = NotificationPresenter();
                             // A screen that is no longer open may have no close to come, so no
                             // listener is left waiting for one.
                             if (!current || !current->IsOpen()) return;
                             // Each opening adds one listener for its own close. Without Take(1)
                             // the earlier ones would stay, and after three openings a single
                             // close would run the like step three times.
                             Disposable().Add(current->ClosedObservable().Take(1).Subscribe(
                                 [this, alive, cells, likes, tabChanges](Unit) {
                                     if (*alive) LikeStepAfterNotice(cells, likes, tabChanges);
                                 }));
                         }));
        }
    }
    // 4.
    if (viewModel.GetLikeCount() < 1)
        viewTutorial->SetupLikeTutorial(cells, likes, [this, alive = alive] {
            if (!*alive) return;
            if (Home::Presenter* front = MyHomePresenter()) front->MoveFrontHeader();
        }, tabChanges, index);
    // 5.
    if (!viewModel.IsOpenProfileView())
        viewTutorial->SetupOpenProfileTutorial(index, openSelfProfileSubject, home.ProfileTutorialPopPosRect());
    // 6.
    if (!viewModel.IsOpenSharingViewOnce()) {
        using Owner = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;
        // The owner stream is passed twice, split by whether the post has an owner. For the owners
        // A, null, B the first argument fires twice and the last one once.
        viewTutorial->SetupPostSharingTutorial(
            owners.Where([](const Owner& owner) { return owner != nullptr; }).AsUnitObservable(),
            main.OpenPostSharingObservable().AsUnitObservable(),
            owners.Where([](const Owner& owner) { return owner == nullptr; }).AsUnitObservable());
        keep.Add(main.OpenPostSharingObservable().Subscribe(
            [&viewModel](const std::pair<Post::PostPresenter::PostInfoPtr, std::int32_t>&) { viewModel.SetOpenSharingView(); }));
    }
    // 7.
    if (!viewModel.IsOpenSubMenu()) {
        // Skips the starting position in the same way as swipes does, and stops listening at the
        // first step after the sub-menu has been opened.
        keep.Add(steps.Skip(1)
                     .TakeWhile([&viewModel](Unit) { return !viewModel.IsOpenSubMenu(); })
                     .Subscribe([this, alive = alive, &viewModel, &createModel](Unit) {
                         if (!*alive) return;
                         Tutorial::PostViewTutorialPresenter* tutorial = PostViewTutorialPresenter();
                         const bool swiped = viewModel.IsSwipePostFirst();
                         // Once the first swipe step is done, a swipe is counted only if the
                         // create button has been used and at least one like was given: 0 likes
                         // returns below, 1 like goes on. While that step is still open, both
                         // tests are passed over.
                         if (swiped && !createModel.IsClickCreateButtonPostOnce()) return;
                         if (swiped && viewModel.GetLikeCount() < 1) return;
                         // Swipes made while the profile hint is on screen are not counted.
                         if (tutorial && tutorial->HasProfileTutorialLayer()) return;
                         viewModel.IncrementPostSwipeCount();
                     }));
        // The first stream passes index steps only after a profile view has been opened, so the
        // sub-menu step stays behind the profile step however many swipes are made.
        viewTutorial->SetupSubMenuTutorial(
            steps.Where([&viewModel](Unit) { return viewModel.IsOpenProfileView(); }),
            home.UiEventObservable().Where([](UiEvent e) { return e == UiEvent::OpenMenu; }).AsUnitObservable(),
            home.SubMenuTutorialPosRect());
    }
}

// Takes the like step up again when the notification screen closes, provided the reward was
// selected. It walks from the main presenter to the viewer, its current cell and its canvas, and
// ends silently where one is missing. The hint itself is left to ShowLikeTutorialWhenShown, since
// the canvas may still be off at this moment.
void HomeScene::LikeStepAfterNotice(Engine::Rx::Observable<UI::PostRelationGroupItem*> cells, Engine::Rx::Observable<Unit> likes,
                                    Engine::Rx::Observable<UiEvent> tabChanges) {
    if (!model || !model->TutorialModel().PostViewModel().IsRewardActivitySelected()) return;
    Post::PostThumbPresenter* main = MainPostPresenter();
    UI::PostView* viewer = main ? main->PostView() : nullptr;
    UI::PostRelationGroupItem* cell = viewer ? viewer->GetCurrentGroupItem() : nullptr;
    if (!cell) return;
    // The viewer cannot be null here, because the cell tested above could only have come from it.
    Engine::Canvas* canvas = viewer->GetComponent<Engine::Canvas>();
    if (!canvas) return;
    ShowLikeTutorialWhenShown(alive, this, Engine::ObjectRef<Engine::Canvas>(canvas), cell, std::move(cells),
                              std::move(likes), std::move(tabChanges))
        .Forget();
}

// Subscribes to the requests a profile raises and opens the matching screen. The presenter is
// passed in because this wiring belongs to its building, as WireLoadEvents notes; callbacks that
// need it later fetch it through ProfilePresenter().
void HomeScene::WireProfileEvents(Profile::ProfilePostThumbPresenter& presenter) {
    Profile::ProfilePostThumbPresenter* profile = &presenter;
    Engine::CompositeDisposable& keep = Disposable();
    keep.Add(profile->OpenPresentObs().Subscribe([this, alive = alive](const Post::PostPresenter::PresentRequest& ask) {
        if (*alive) OpenPresent(ask.owner, ask.maySend, ask.isJoinedFan);
    }));
    keep.Add(profile->OpenMessageObs().Subscribe([this, alive = alive](const std::string& mid) {
        if (!*alive) return;
        NativeChat::Presenter* chat = NativeChatPresenter();
        if (!chat) return;
        // The profile stream supplies only the mid, so the second argument is empty and no chat
        // client is given, whereas the talk list passes both.
        chat->Open(mid, "", [this, alive] {
            if (!*alive) return;
            if (Home::Presenter* home = MyHomePresenter()) home->SetDisableUi(false);
        }, nullptr);
    }));
    keep.Add(profile->OpenFollowSubject().Subscribe([this, alive = alive](const Profile::ProfilePostThumbPresenter::FollowRequest& ask) {
        if (!*alive) return;
        // Done before the follow list is looked up, so the home screen's controls are released
        // even if no list can be opened.
        if (Home::Presenter* home = MyHomePresenter()) home->SetDisableUi(false);
        FollowList::Presenter* follows = FollowListPresenter();
        if (!follows) return;
        follows->Open(ask.mid, ask.userName,
                      ask.isFollower ? FollowList::Presenter::TabStatus::Follower
                                     : FollowList::Presenter::TabStatus::Following,
                      LightScopeFactory(), MoveFooterFrontAction(), {});
    }));
    keep.Add(profile->OpenFanJoinDialogObs().Subscribe([this, alive = alive](const Post::PostPresenter::BasicProfile& host) {
        if (*alive) OpenFanJoinDialog(host);
    }));
    keep.Add(profile->OpenFanListObs().Subscribe([this, alive = alive](Unit) {
        if (*alive) OpenFanList();
    }));
    // A block from either flow clears the profile it started from.
    auto clearProfile = [this, alive = alive] {
        if (!*alive) return;
        // Fetched at the time of the call, because the dialog that holds this callback may finish
        // long after it was opened.
        if (Profile::ProfilePostThumbPresenter* current = ProfilePresenter()) current->Clear();
    };
    keep.Add(profile->OpenReportObs().Subscribe([this, alive = alive, clearProfile](const std::pair<std::string, std::string>& user) {
        if (!*alive) return;
        if (Report::Presenter* report = ReportPresenter())
            report->OpenUserReportView(user.first, user.second, clearProfile).Forget();
    }));
    keep.Add(profile->OpenBlockObs().Subscribe([this, alive = alive, clearProfile](const std::pair<std::string, std::string>& user) {
        if (!*alive) return;
        if (Report::Presenter* report = ReportPresenter())
            report->OpenBlockDialog(user.first, user.second, false, clearProfile).Forget();
    }));
    keep.Add(profile->OpenDlThumbObs().Subscribe([this, alive = alive](Unit) {
        if (!*alive) return;
        if (ThumbnailDownload::ThumbnailDownloadPresenter* download = ThumbnailDownloadPresenter())
            download->OpenAsync().Forget();
    }));
}

// Leads each request from the notification screen to its destination. Three helpers cover the
// repeated cases: route raises a home UI event, openTrade makes a handler for one trade tab, and
// RefreshActivityListWhenOpened serves screens whose closing should refresh the activity list.
void HomeScene::WireNotificationEvents() {
    Notification::Presenter* notices = NotificationPresenter();
    if (!notices) return;
    Engine::CompositeDisposable& keep = Disposable();
    // Makes a handler for one fixed event. The inner lambda accepts any arguments and ignores
    // them, so the same maker fits streams with different payloads: route(UiEvent::Shop) raises
    // Shop whatever the stream delivers.
    auto route = [this, alive = alive](UiEvent e) {
        return [this, alive, e](auto&&...) {
            if (*alive) InvokeUiEvent(e, true).Forget();
        };
    };
    // 9.
    // An activity no longer in the list leads nowhere.
    keep.Add(notices->SelectActivityObservable().Subscribe([this, alive = alive](const std::optional<pb::Activity>& activity) {
        // The payload is optional, and an empty one is dropped before it is dereferenced.
        if (*alive && activity) TransitionByActivity(*activity);
    }));
    // 10.
    keep.Add(notices->OpenProfileObservable().Subscribe([this, alive = alive](const std::string& mid) {
        if (!*alive) return;
        // Clearing must come before the opening; the other way round it could clear the profile
        // that was just asked for.
        if (Profile::ProfilePostThumbPresenter* profile = ProfilePresenter()) profile->Clear();
        OpenProfileAsync(mid).Forget();
    }));
    // 11.
    keep.Add(notices->FollowerListOpenObservable().Subscribe([this, alive = alive](Unit) {
        if (!*alive) return;
        FollowList::Presenter* follows = FollowListPresenter();
        User::UserModel* user = UserModel();
        if (!follows || !user) return;
        // The user's own client model may be absent. The list then opens with an empty name, while
        // the mid still comes from the account.
        const ClientUser::IReadOnlyClientUserModel* myself = user->ProfileEntity.MyselfClientUserModel();
        follows->Open(user->AccountEntity.Mid(), myself ? myself->Basic().Name().Value() : std::string(),
                      FollowList::Presenter::TabStatus::Follower, LightScopeFactory(), MoveFooterFrontAction(), {});
    }));
    // 12.
    keep.Add(notices->OpenChallengeObservable().Subscribe([this, alive = alive](Challenge::ChallengeTab tab) {
        if (!*alive) return;
        Challenge::Presenter* challenge = ChallengePresenter();
        if (!challenge) return;
        // WhenAll around this single task only adapts it to the Task<void> parameter; there is
        // nothing else to wait for.
        RefreshActivityListWhenOpened(Engine::Tasks::WhenAll(challenge->OpenChallenge(tab)), [this, challenge] {
            // Runs after the opening, when the captured pointer may be out of date. It is compared
            // with the cached presenter first, and IsOpen() is called only if they match. In all
            // other cases nullopt means that no refresh is arranged.
            return Cached(challengePresenterCache) && challengePresenterCache.value == challenge && challenge->IsOpen()
                       ? std::optional(challenge->ClosedObservable())
                       : std::nullopt;
        });
    }));
    // 13.
    keep.Add(notices->OpenAchievementObservable().Subscribe([this, alive = alive](Unit) {
        if (!*alive) return;
        Achievement::AchievementPresenter* achievement = AchievementAchievementPresenter();
        if (!achievement) return;
        RefreshActivityListWhenOpened(achievement->OpenProgress(), [this, achievement] {
            // The identity test used for challenges applies here too: the cache is compared before
            // the captured pointer is dereferenced, so the order of the conditions must stay.
            return Cached(achievementAchievementPresenterCache) &&
                           achievementAchievementPresenterCache.value == achievement && achievement->IsOpen()
                       ? std::optional(achievement->ClosedObservable())
                       : std::nullopt;
        });
    }));
    // 14., 15.
    keep.Add(notices->OpenTrendListObservable().Subscribe(route(UiEvent::OpenTrend)));
    keep.Add(notices->OpenWishObservable().Subscribe(route(UiEvent::OpenWishList)));
    // 16.
    keep.Add(notices->NewsUrlOpenObservable().Subscribe([this, alive = alive](const std::string& link) {
        if (!*alive) return;
        // The footer is set before the link is handled, so a link that selects another entry is
        // not overwritten afterwards.
        if (Home::Presenter* home = MyHomePresenter()) home->SetFooterSelectedWithoutNotify(UiEvent::Home);
        HandleAppScheme(link);
    }));
    // 17. to 21.
    keep.Add(notices->OpenGiftBoxObservable().Subscribe(route(UiEvent::OpenGiftBox)));
    keep.Add(notices->OpenMyFanClubSubject().Subscribe(route(UiEvent::OpenMyFanRequest)));
    keep.Add(notices->OpenFanListSubject().Subscribe(route(UiEvent::OpenFanList)));
    keep.Add(notices->OpenShopListObservable().Subscribe(route(UiEvent::Shop)));
    keep.Add(notices->OpenDirectMessageObservable().Subscribe(route(UiEvent::DirectMessage)));
    // 22. and 24.
    auto openTrade = [this, alive = alive](UI::TradeTopView::TabType tab) {
        // Works in two stages: the outer call fixes the tab at wiring time, and the returned
        // lambda runs at each event. The search and history handlers therefore differ only in
        // their tab.
        return [this, alive, tab](Unit) {
            if (!*alive) return;
            Trade::TradePresenter* trade = TradePresenter();
            if (!trade) return;
            RefreshActivityListWhenOpened(Engine::Tasks::WhenAll(trade->OpenTopAsync(tab)), [this, trade] {
                // Guards against a trade presenter that was replaced during the opening, with the
                // same cache comparison as the challenge handler.
                return Cached(tradePresenterCache) && tradePresenterCache.value == trade && trade->IsOpen()
                           ? std::optional(trade->ClosedObservable())
                           : std::nullopt;
            });
        };
    };
    keep.Add(notices->OpenTradeSearchObservable().Subscribe(openTrade(UI::TradeTopView::TabType::Search)));
    // 23.
    keep.Add(notices->OpenShopDetailObservable().Subscribe([this, alive = alive](const std::string& shopId) {
        if (!*alive) return;
        if (ItemShop::Presenter* shop = ItemShopPresenter()) shop->OpenDetailAsync(shopId).Forget();
        // A started task can run code at once, before it first suspends, so the flag is tested
        // again before the scene is used a second time.
        if (*alive) InvokeUiEvent(UiEvent::Shop, true).Forget();
    }));
    keep.Add(notices->OpenTradeHistoryObservable().Subscribe(openTrade(UI::TradeTopView::TabType::History)));
    // 25.
    keep.Add(notices->OpenNewsCommentObservable().Subscribe([this, alive = alive](const Notification::Presenter::NewsComment& ask) {
        // A request without a news item is dropped here, because OpenNewsCommentThread
        // dereferences it without a test.
        if (*alive && ask.first) OpenNewsCommentThread(this, alive, ask.first, ask.second).Forget();
    }));
    // 26.
    keep.Add(notices->OpenScheduleCommentObservable().Subscribe([this, alive = alive](const Notification::Presenter::ScheduleComment& ask) {
        // The count is read at the moment of the request and handed on as a plain number.
        if (*alive) OpenScheduleCommentThread(this, alive, ask.first, ask.second.Value()).Forget();
    }));
}

// Wires the talk list, the chat and the comments. Each block depends only on its own presenter, so
// a missing one leaves the other two working.
void HomeScene::WireChatEvents() {
    Engine::CompositeDisposable& keep = Disposable();
    // 27.
    if (TalkList::Presenter* talks = TalkListPresenter()) {
        keep.Add(talks->SelectUserObs().Subscribe([this, alive = alive](const std::pair<std::string, std::string>& row) {
            if (!*alive) return;
            NativeChat::Presenter* chat = NativeChatPresenter();
            TalkList::Presenter* list = TalkListPresenter();
            // The chat is opened with the list's client, so a missing list stops the opening just
            // as a missing chat does.
            if (!chat || !list) return;
            chat->Open(row.first, row.second, [this, alive] {
                if (!*alive) return;
                if (Home::Presenter* home = MyHomePresenter()) home->SetDisableUi(false);
                // The list is fetched again because this callback can run much later than the row
                // selection that created it.
                if (TalkList::Presenter* again = TalkListPresenter()) again->ReloadView().Forget();
            }, list->ChatClient());
        }));
    }
    if (NativeChat::Presenter* chat = NativeChatPresenter()) {
        // 28.
        keep.Add(chat->OpenProfileObs().Subscribe([this, alive = alive](const std::string& mid) {
            if (!*alive) return;
            // Without this the chat view would still be open while the profile is being opened.
            if (NativeChat::Presenter* current = NativeChatPresenter()) current->CloseView();
            if (Profile::ProfilePostThumbPresenter* profile = ProfilePresenter()) profile->Clear();
            OpenProfileAsync(mid).Forget();
        }));
        // 29.
        keep.Add(chat->OpenReportObs().Subscribe([this, alive = alive](const NativeChat::Presenter::ReportRequest& ask) {
            if (!*alive) return;
            Report::Presenter* report = ReportPresenter();
            if (!report) return;
            // The callback passed here closes the chat. It is separate from the input handling
            // below, which follows the closing of the dialog itself.
            auto opening = report->OpenMessageReportView(ask.messageId, ask.mid, ask.name, [this, alive] {
                if (!*alive) return;
                if (NativeChat::Presenter* current = NativeChatPresenter()) current->CloseView();
            });
            // HideChatInputWhileOpen knows neither the scene nor its flag, so the scene test has
            // to be inside the callback handed to it.
            HideChatInputWhileOpen(std::move(opening), [this, alive](bool show) {
                if (!*alive) return;
                if (NativeChat::Presenter* current = NativeChatPresenter()) current->ShowNativeInput(show);
            }).Forget();
        }));
        // 30.
        keep.Add(chat->RequestApproveObs().Merge(chat->RequestDeleteObs()).Subscribe([this, alive = alive](const std::string& mid) {
            // Approved and deleted requests both leave the list, so the two streams are merged
            // into one handler. The model is tested separately, since the flag speaks only for the
            // scene.
            if (*alive && model) model->TalkListModel().MessageRequestListModel().RemoveData(mid);
        }));
    }
    if (Comment::Presenter* comments = CommentPresenter()) {
        // 31.
        keep.Add(comments->OpenUserReportObs().Subscribe([this, alive = alive](const Comment::Presenter::UserReportRequest& ask) {
            if (!*alive) return;
            if (Report::Presenter* report = ReportPresenter())
                report->OpenCommentReportView(ask.commentId, ask.mid, ask.name, ask.action).Forget();
        }));
        // 32.
        keep.Add(comments->OpenProfileObs().Subscribe([this, alive = alive](const std::string& mid) {
            if (!*alive) return;
            // A thread can also be opened from the shop, see 39 below, so the shop details are
            // closed along with all comment views before the profile opens.
            if (ItemShop::Presenter* shop = ItemShopPresenter()) shop->CloseDetails(false);
            if (Comment::Presenter* current = CommentPresenter()) current->CloseAllView();
            OpenProfileAsync(mid).Forget();
        }));
        // 33.
        keep.Add(comments->OnTapHashtagObs().Subscribe([this, alive = alive](const std::string& tapped) {
            if (!*alive || tapped.empty()) return;
            // A lone sign names no tag either.
            std::string tag = TagOf(tapped);
            // For "#cats" the visit goes to "cats"; for "#" the tag is empty by now and the
            // comments stay open.
            if (tag.empty()) return;
            InvokeVisit({VisitType::HashTag, std::move(tag)});
            // InvokeVisit runs scene code that may end the scene, so the flag is tested again
            // before the comments are fetched and closed.
            if (*alive)
                if (Comment::Presenter* current = CommentPresenter()) current->CloseAllView();
        }));
    }
}

// Wires the new post, sub-menu, settings, shop, report and avatar chooser streams. Each presenter
// is looked up on its own, so an absent one leaves out just its own subscriptions.
void HomeScene::WireMenuAndShopEvents() {
    Engine::CompositeDisposable& keep = Disposable();
    // Shared by the sub-menu and the shop: both ticket events lead to the list of owned tickets,
    // and neither passes on which ticket was meant.
    auto openTickets = [this, alive = alive](Unit) {
        if (!*alive) return;
        if (Ticket::Presenter* tickets = TicketPresenter()) tickets->OpenTicketOwnedListView();
    };
    // 34.
    if (NewPost::Presenter* newPost = NewPostPresenter())
        keep.Add(newPost->NewPostObs().Subscribe([this, alive = alive](const NewPost::Presenter::NewPostChoice& choice) {
            if (*alive) InvokeNewPost(choice);
        }));
    if (SubMenu::Presenter* menu = SubMenuPresenter()) {
        // 35., 36.
        keep.Add(menu->HomeUiEventObs().Subscribe([this, alive = alive](UiEvent e) {
            if (*alive) InvokeUiEvent(e, true).Forget();
        }));
        keep.Add(menu->TicketDetailOpenObs().Subscribe(openTickets));
    }
    if (Setting::Presenter* setting = SettingPresenter()) {
        // 37., 38.
        keep.Add(setting->OpenBlockedUserListObs().Subscribe([this, alive = alive](Unit) {
            if (!*alive) return;
            if (UserBlock::BlockListPresenter* blocks = BlockListPresenter()) blocks->OpenBlockedUserList();
        }));
        keep.Add(setting->AccountDeleteObs().Subscribe([this, alive = alive](Unit) {
            if (!*alive) return;
            if (Account::Presenter* account = AccountPresenter()) account->OpenAccountDelete();
        }));
    }
    if (ItemShop::Presenter* shop = ItemShopPresenter()) {
        // 39.
        keep.Add(shop->OpenCommentObservable().Subscribe([this, alive = alive](const ItemShop::Presenter::CommentRequest& post) {
            if (!*alive) return;
            Comment::Presenter* comments = CommentPresenter();
            if (!comments) return;
            // A count supplied by the shop is passed on as the same shared property, so the thread
            // and the shop work on one value. Without one, the thread gets a new property that
            // starts at 0.
            auto count = post.second ? post.second : std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(0);
            comments->OpenThreadTop(pb::CommentTargetId::kPostId, post.first, "", count, nullptr).Forget();
        }));
        // 40.
        keep.Add(shop->OpenTicketDetailObservable().Subscribe(openTickets));
        // 41. Only the first spin question of the visit gets the shop tutorial.
        keep.Add(shop->OpenSpinConfirmObservable().Take(1).Subscribe(
            [this, alive = alive](const std::pair<UI::ShopSpinConfirmView*, UI::CurrencyHeader*>& opened) {
                if (!*alive) return;
                // Take(1) has counted the event by now, so if the tutorial presenter is missing at
                // this moment, the next spin question does not try again.
                if (Tutorial::ShopTutorialPresenter* tutorial = ShopTutorialPresenter())
                    tutorial->SetupShopTutorial(opened.first, opened.second).Forget();
            }));
        // 42.
        keep.Add(shop->OpenShopDetailViewObservable().Subscribe([this, alive = alive](UI::GachaDetailView* view) {
            if (!*alive) return;
            if (Tutorial::ShopTutorialPresenter* tutorial = ShopTutorialPresenter()) tutorial->SetupSpinBonusTutorial(view);
        }));
    }
    // 43.
    if (Report::Presenter* report = ReportPresenter()) {
        keep.Add(report->BlockUserObs().Subscribe([this, alive = alive](const std::string& mid) {
            if (!*alive) return;
            // Comments close only if the current post belongs to the blocked user, so blocking A
            // while a thread under B's post is open leaves that thread alone. The chat below is
            // closed whoever was blocked, and the talk list is reloaded.
            if (Comment::Presenter* comments = CommentPresenter())
                if (comments->CurrentPostUserMid() == mid) comments->CloseAllView();
            if (NativeChat::Presenter* chat = NativeChatPresenter()) chat->CloseView();
            if (TalkList::Presenter* talks = TalkListPresenter()) talks->ReloadView().Forget();
        }));
    }
    // 44.
    if (Coord::CoordAvatarSelectPresenter* chooser = CoordAvatarSelectPresenter()) {
        keep.Add(chooser->CloseObservable().Subscribe([this, alive = alive](Unit) {
            if (!*alive) return;
            if (NewPost::Presenter* newPost = NewPostPresenter()) newPost->Close();
        }));
    }
}

// Waits for a screen to open, then asks the opened function for the stream that reports its
// closing and hands it to RefreshActivityListOnClosing. The question is put after the wait because
// only then is it known whether the screen really opened; nullopt means no refresh is set up.
void HomeScene::RefreshActivityListWhenOpened(Engine::Task<void> opening,
                                              std::function<std::optional<Engine::Rx::Observable<Unit>>()> opened) {
    AwaitThen(std::move(opening), [this, alive = alive, opened = std::move(opened)] {
        // The callers' opened functions capture the scene without the flag, so this test has to
        // come before they are called.
        if (!*alive) return;
        if (std::optional<Engine::Rx::Observable<Unit>> closed = opened()) RefreshActivityListOnClosing(*closed);
    }).Forget();
}

// Returns an action that the follow list can keep for later. It carries its own copy of the flag,
// so calling it after the scene has gone does nothing.
std::function<void()> HomeScene::MoveFooterFrontAction() {
    return [this, alive = alive] {
        if (!*alive) return;
        if (Home::Presenter* home = MyHomePresenter()) home->MoveFooterFront();
    };
}

}  // namespace Tamsine::Home
