/*
 * Opens posts, news, schedules and their replies, runs the steps due after the loading layer, and
 * puts the sharing screen over the post viewer. The targets of comments are loaded or looked up
 * first, because an id may no longer name anything, and a toast reports a missing one. Coroutines
 * hold their own copy of alive and test it after a wait; OpenPostComment and OpenOnePost leave
 * that to ShowOnePost. ProcessPostLoadingLayer shows forced news through ForceOpenNewsInternal
 * before the prompt check runs.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/comment/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/notification/NewsModel.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/notification/Presenter.h"
#include "app/notification/ScheduleModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/PostAtelier.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/postsharing/Presenter.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/user/UserModel.h"
#include "app/user/UserNewsModel.h"
#include "app/utility/text/StringExtension.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

using PostInfoPtr = Post::PostPresenter::PostInfoPtr;
using TargetCase = pb::CommentTargetId::TargetCase;

constexpr const char* PostNotFoundToast = "コーデが見つかりませんでした";
constexpr const char* NewsEndedToast = "対象のお知らせ掲載期間が終了しています";
constexpr const char* InfoFailedToast = "情報の取得に失敗しました";
constexpr float ToastSeconds = 1.5f;

// Accepts a null layer, so callers can pass the result of Layer() straight in.
void TopToast(LayerHandler* layer, const char* message) {
    if (layer) layer->AddTopToast(message, ToastSeconds).Forget();
}

// Gives an empty mid for a post without owner info instead of reading through a null pointer.
std::string PostOwnerMid(const Post::PostInfo& post) {
    if (!post.ownerUserInfo) return {};
    return post.ownerUserInfo->Basic().Mid();
}

// The first `false` of a closing stream: the end of the close transition. Ends at once when the
// stream has ended without one (the pop-up went away).
Engine::Task<void> WaitClosed(Engine::Rx::Observable<bool> closing, Engine::CancellationToken ct) {
    auto closed = std::make_shared<bool>(false);
    Engine::Disposable watching = closing.Where([](bool starting) { return !starting; }).Take(1).Subscribe(
        [closed](bool) { *closed = true; }, [closed] { *closed = true; });
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil([closed] { return *closed; }, ct);
    // The wait throws when ct is cancelled. The subscription has to be dropped on that path too,
    // before the cancellation travels on to ProcessPostLoadingLayer, which catches it.
    try {
        co_await waiting;
    } catch (...) {
        watching.Dispose();
        throw;
    }
    watching.Dispose();
}

}  // namespace

// Shows the post in the viewer first and then opens the replies. A result without a viewer means
// that the post was not shown or the scene has gone, so no member may be touched past that test.
Engine::Task<void> HomeScene::OpenPostComment(std::string postId, std::string commentId) {
    openerSubject.OnNext({"PostComment", {postId, commentId}});
    OnePostShown shown;
    {
        Engine::Task<OnePostShown> showing = ShowOnePost(std::move(postId));
        shown = co_await showing;
    }
    if (!shown.viewer) co_return;
    // postId was moved into ShowOnePost, so the id is read from the loaded post.
    if (Comment::Presenter* comments = CommentPresenter())
        comments->OpenReply(pb::CommentTargetId::kPostId, shown.post->postId, PostOwnerMid(*shown.post),
                            std::move(commentId))
            .Forget();
}

// Loads the post and then opens the single-post viewer. The result has either both fields filled
// or neither. A filled one means the scene was still there when the viewer had opened, and callers
// rely on this instead of testing alive themselves.
Engine::Task<HomeScene::OnePostShown> HomeScene::ShowOnePost(std::string postId) {
    const std::shared_ptr<bool> live = alive;
    HomeModel* bundle = Model();
    if (!bundle) co_return OnePostShown{};
    PostInfoPtr post;
    {
        Engine::Task<PostInfoPtr> loading = bundle->OnePostModel().LoadPostAsync(postId);
        post = co_await loading;
    }
    // A load that has ended stops without a word; the toast below is for a post that was looked up
    // and not found.
    if (!*live || !RegistryOpen()) co_return OnePostShown{};
    if (!post) {
        TopToast(Layer(), PostNotFoundToast);
        co_return OnePostShown{};
    }
    Post::PostPresenter* one = OnePostPresenter();
    if (!one) co_return OnePostShown{};
    {
        Engine::Task<void> opening = one->OpenListAsync(false, true);
        co_await opening;
    }
    // alive has to be tested first, because the other two are calls on this object. A different
    // presenter means that the viewer just opened is not the current one.
    if (!*live || !RegistryOpen() || OnePostPresenter() != one) co_return OnePostShown{};
    co_return OnePostShown{std::move(post), one};
}

Engine::Task<void> HomeScene::OpenOnePost(std::string postId) {
    openerSubject.OnNext({"OnePost", {postId}});
    OnePostShown shown;
    {
        Engine::Task<OnePostShown> showing = ShowOnePost(std::move(postId));
        shown = co_await showing;
    }
    if (!shown.viewer) co_return;
    UI::PostView* view = shown.viewer->PostView();
    Home::Presenter* home = MyHomePresenter();
    if (!view || !home) co_return;
    // The bars keep their light colours for as long as the viewer exists.
    const Engine::Disposable scope = home->UiLightScope();
    // Both handlers release the scope, so a stream that completes without a destroy signal does
    // not leave the bars light.
    view->OnDestroyAsObservable().Take(1).Subscribe([scope](Engine::Rx::Unit) { scope.Dispose(); },
                                                    [scope] { scope.Dispose(); });
}

// Opens the replies to a news item after checking that the item can still be loaded. newsId is not
// moved into LoadNewsInfo as it is in OpenNewsDetail, because OpenReply needs it afterwards.
Engine::Task<void> HomeScene::OpenNewsComment(std::string newsId, std::string commentId) {
    openerSubject.OnNext({"NewsComment", {newsId, commentId}});
    const std::shared_ptr<bool> live = alive;
    HomeModel* bundle = Model();
    if (!bundle) co_return;
    std::optional<pb::NewsInfo> info;
    {
        Engine::Task<std::optional<pb::NewsInfo>> loading = bundle->NewsModel().LoadNewsInfo(newsId);
        info = co_await loading;
    }
    if (!*live || !RegistryOpen()) co_return;
    if (!info) {
        TopToast(Layer(), NewsEndedToast);
        co_return;
    }
    Comment::Presenter* comments = CommentPresenter();
    if (!comments) co_return;
    Comment::CommentReplyView* reply = nullptr;
    {
        // The third argument is the owner's mid when a post is the target; for news it is left
        // empty.
        Engine::Task<Comment::CommentReplyView*> opening =
            comments->OpenReply(pb::CommentTargetId::kNewsId, newsId, "", std::move(commentId));
        reply = co_await opening;
    }
    if (!*live || !RegistryOpen()) co_return;
    if (reply) {
        reply->SetCurtainBg(true);
        // Once the replies have closed, the item's pop-up comes back unless a profile is in front.
        Disposable().Add(reply->ClosingObservable()
                             .Where([](bool starting) { return !starting; })
                             .Take(1)
                             .Subscribe([this, live, item = *info](bool) {
                                 // This handler runs long after the coroutine has finished, so it
                                 // works on its own copies of the flag and the item and tests the
                                 // scene's state again.
                                 if (!*live || !RegistryOpen()) return;
                                 // Asked of a profile presenter only when one was built.
                                 if (Cached(profilePresenterCache) && profilePresenterCache.value->HasProfileView())
                                     return;
                                 if (Notification::Presenter* notices = NotificationPresenter())
                                     notices->OpenNewsDetail(item).Forget();
                             }));
    }
    // Reached even when no reply view came back, so the notification screen is on the news tab in
    // both cases.
    if (Notification::Presenter* notices = NotificationPresenter())
        notices->ChangeTab(Notification::Presenter::TabType::News);
}

Engine::Task<void> HomeScene::OpenNewsDetail(std::string newsId) {
    openerSubject.OnNext({"NewsDetail", {newsId}});
    const std::shared_ptr<bool> live = alive;
    HomeModel* bundle = Model();
    if (!bundle) co_return;
    std::optional<pb::NewsInfo> info;
    {
        Engine::Task<std::optional<pb::NewsInfo>> loading = bundle->NewsModel().LoadNewsInfo(std::move(newsId));
        info = co_await loading;
    }
    if (!*live || !RegistryOpen()) co_return;
    if (!info) {
        TopToast(Layer(), NewsEndedToast);
        co_return;
    }
    if (Notification::Presenter* notices = NotificationPresenter()) notices->OpenNewsDetail(std::move(*info)).Forget();
}

// Checks that the schedule exists before opening its replies, using the display list if it has
// rows and a request otherwise. A schedule that is not listed and a request that failed get
// different toasts.
Engine::Task<void> HomeScene::OpenScheduleComment(std::string scheduleId, std::string commentId) {
    openerSubject.OnNext({"ScheduleComment", {scheduleId, commentId}});
    const std::shared_ptr<bool> live = alive;
    HomeModel* bundle = Model();
    if (!bundle) co_return;
    Notification::ScheduleModel& schedules = bundle->ScheduleModel();
    if (schedules.ScheduleDisplayList().Count() > 0) {
        // Rows without a schedule among them list nothing either.
        if (!schedules.FindScheduleItemData(scheduleId)) {
            TopToast(Layer(), NewsEndedToast);
            co_return;
        }
    } else {
        Brivel::Net::RpcResult<pb::GetScheduleResponse> result;
        {
            Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> fetching =
                schedules.GetSchedule(Brivel::Net::RequestFlag::Default, DestroyToken());
            result = co_await fetching;
        }
        // Tested before the result is looked at, since even the failure toast needs the scene.
        if (!*live) co_return;
        // An answer with no list at all is a failed one; an empty list is an answer.
        if (result.HasError() || !result.Result) {
            TopToast(Layer(), InfoFailedToast);
            co_return;
        }
        // The answer itself is searched, not the display list. An empty answer leaves listed false
        // and so gets the toast for an ended notice, not the one for a failure.
        bool listed = false;
        for (const pb::ScheduleInfo& schedule : result.Result->schedule_list())
            if (schedule.schedule_id() == scheduleId) listed = true;
        if (!listed) {
            TopToast(Layer(), NewsEndedToast);
            co_return;
        }
    }
    // Serves both branches; after the fetch only the alive flag has been tested so far.
    if (!RegistryOpen()) co_return;
    Comment::Presenter* comments = CommentPresenter();
    if (!comments) co_return;
    Comment::CommentReplyView* reply = nullptr;
    {
        Engine::Task<Comment::CommentReplyView*> opening =
            comments->OpenReply(pb::CommentTargetId::kScheduleId, scheduleId, "", std::move(commentId));
        reply = co_await opening;
    }
    if (!*live || !RegistryOpen()) co_return;
    // A reply view that did not open is reported here, while OpenNewsComment passes over it
    // without a toast.
    if (!reply) {
        TopToast(Layer(), InfoFailedToast);
        co_return;
    }
    reply->SetCurtainBg(true);
    if (Notification::Presenter* notices = NotificationPresenter()) notices->ToTargetSchedule(scheduleId);
}

// Shows one forced news item and waits until its pop-up has closed. True tells the caller to go on
// with the next item. False means that the scene has gone, no pop-up could be shown, or the user
// followed a link inside the app.
Engine::Task<bool> HomeScene::ForceOpenNewsInternal(pb::NewsInfo newsInfo, Engine::CancellationToken ct) {
    const std::shared_ptr<bool> live = alive;
    Notification::Presenter* notices = NotificationPresenter();
    if (!notices) co_return false;
    UI::News::NewsPopUpView* popUp = nullptr;
    {
        Engine::Task<UI::News::NewsPopUpView*> opening = notices->OpenNewsDetail(std::move(newsInfo));
        popUp = co_await opening;
    }
    if (!*live || !popUp) co_return false;
    auto followedInApp = std::make_shared<bool>(false);
    Disposable().Add(popUp->UrlButtonClickObservable().Subscribe([this, live, popUp, followedInApp](const std::string& url) {
        if (!*live) return;
        // Text that is not a valid URL is taken as a link inside the app. The flag is set before
        // Close, so it is in place by the time the wait on the closing stream ends. A valid URL
        // leaves the pop-up open and the result true. HandleAppScheme receives the text in either
        // case.
        if (!StringExtension::IsValidUrl(url)) {
            *followedInApp = true;
            popUp->Close(false);
        }
        HandleAppScheme(url);
    }));
    {
        Engine::Task<void> closing = WaitClosed(popUp->ClosingObservable(), ct);
        co_await closing;
    }
    co_return !*followedInApp;
}

// Runs in a fixed order: forced news one by one, the prompt check, then the toast for a finished
// post. An in-app link followed from a news item ends the whole sequence, so neither a prompt nor
// the toast covers the screen it leads to.
Engine::Task<void> HomeScene::ProcessPostLoadingLayer(bool showPostToast) {
    const std::shared_ptr<bool> live = alive;
    const Engine::CancellationToken ct = DestroyToken();
    User::UserModel* user = UserModel();
    try {
        pb::NewsInfo forced;
        // Checked before each take: an item taken is reported read, so none is taken for a scene
        // that is going.
        while (*live && RegistryOpen() && !ct.IsCancellationRequested() && user &&
               user->NewsEntity.TryDequeueForcePopNews(forced)) {
            // Awaited before the next item is taken, so two forced pop-ups are not up at once.
            Engine::Task<bool> showing = ForceOpenNewsInternal(std::move(forced), ct);
            const bool goOn = co_await showing;
            if (!goOn) co_return;
            // The message was moved from, so a fresh one gives the next take a known starting
            // state.
            forced = pb::NewsInfo();
        }
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // The loop also ends on an empty queue or a missing user, so the scene's state has to be
    // tested again before the prompt.
    if (!*live || !RegistryOpen() || ct.IsCancellationRequested()) co_return;
    try {
        Engine::Task<void> prompting = RunPromptCheck(showPostToast, ct);
        co_await prompting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live || ct.IsCancellationRequested()) co_return;
    if (showPostToast) {
        if (LayerHandler* layer = Layer()) layer->AddTopToast(PostDoneToastMessage, ToastSeconds, ct).Forget();
    }
}

void HomeScene::OpenPostSharing(Post::PostPresenter& presenter, PostInfoPtr info, std::int32_t thumbIndex) {
    OpenPostSharingCore(this, alive, &presenter, std::move(info), thumbIndex).Forget();
}

// Puts the sharing screen over the post viewer, with the bars disabled and the swipe locked
// meanwhile. The screen gets callbacks that reach back into the viewer to pause, advance and
// render its decorations. Once the viewer's load has ended, these do nothing or return empty
// values, so a screen that outlives it does not touch the old pointer.
Engine::Task<void> HomeScene::OpenPostSharingCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                  Post::PostPresenter* viewer, PostInfoPtr post,
                                                  std::int32_t thumbIndex) {
    PostSharing::Presenter* sharing = self->PostSharingPresenter();
    LayerHandler* layer = self->Layer();
    if (!sharing || !post || !viewer || !layer) co_return;
    // A second request while a sharing screen is up would give the bars and the swipe back under it.
    if (layer->Exists(LayerType::Back, SubLayerType::PostSharingView)) co_return;
    // The viewer belongs to this load; the sharing screen may outlive it.
    std::function<bool()> viewerStands = [self, alive, builtFor = self->SceneId()] {
        return *alive && self->RegistryOpen() && self->SceneId() == builtFor;
    };
    // Both are set before the wait, so the viewer cannot be swiped while the screen is opening.
    // Both are undone below if no view comes back.
    if (Home::Presenter* home = self->MyHomePresenter()) home->SetDisableUi(true);
    viewer->SwipeLock(true);
    auto unlock = [viewerStands, viewer] {
        if (viewerStands()) viewer->SwipeLock(false);
    };
    // Fetches the atelier at each use instead of keeping it, since the pointer is good only while
    // the viewer stands. Null covers an ended load as well as a viewer without a main atelier, so
    // the callbacks need a single test.
    auto rig = [viewerStands, viewer]() -> Post::PostAtelier* {
        return viewerStands() ? viewer->MainPostAtelier() : nullptr;
    };
    PostSharing::Presenter::DecoPauseScope pause = [rig]() -> Engine::Disposable {
        Post::PostAtelier* atelier = rig();
        return atelier ? atelier->DecoPauseScope() : Engine::Disposable();
    };
    PostSharing::Presenter::DecoSkip skip = [rig](float elapsed) {
        if (Post::PostAtelier* atelier = rig()) atelier->UpdateDecoTime(elapsed);
    };
    PostSharing::Presenter::RenderDecoToTexInfo render =
        [viewerStands, viewer]() -> std::pair<Engine::Disposable, Engine::Rx::Observable<bool>> {
        if (!viewerStands()) return {};
        return viewer->GetRenderDecoToTextureInfo();
    };
    UI::PostSharing::PostSharingView* view = nullptr;
    {
        Engine::Task<UI::PostSharing::PostSharingView*> opening =
            sharing->Open(std::move(post), thumbIndex, std::move(pause), std::move(render), std::move(skip));
        view = co_await opening;
    }
    // Calling unlock here would do nothing, because viewerStands tests the same flag.
    if (!*alive) co_return;
    if (!view) {
        // No screen will close to bring the bars back.
        if (Home::Presenter* home = self->MyHomePresenter()) home->SetDisableUi(false);
        unlock();
        co_return;
    }
    // What follows lives as long as the screen.
    auto screen = std::make_shared<Engine::CompositeDisposable>();
    screen->Add(view->ClosingObservable()
                    .Where([](bool starting) { return starting; })
                    .Take(1)
                    .Subscribe([unlock](bool) { unlock(); }));
    // Covers a view destroyed without a closing signal, which would otherwise leave the swipe
    // locked. Disposing of screen also marks the view pointer as no longer usable for the tutorial
    // handler below.
    screen->Add(view->OnDestroyAsObservable().Take(1).Subscribe([screen, unlock](Engine::Rx::Unit) {
        unlock();
        screen->Dispose();
    }));
    // Unloading the scene drops these subscriptions too, even if the view itself is still up.
    self->Disposable().Add(Engine::Disposable::Create([screen] { screen->Dispose(); }));
    Tutorial::PostViewTutorialPresenter* tutorial = self->PostViewTutorialPresenter();
    if (!tutorial) co_return;
    tutorial->ShowPostSharingTutorial(view).Forget();
    // Until the share button has been used once, the hint is shown again after the first capture.
    // Take(1) applies to the merged stream, so a picture followed by a video brings the hint back
    // once, not twice.
    if (!tutorial->Model().IsClickShareButtonOnce()) {
        auto again = [self, alive, view, screen](Engine::Rx::Unit) {
            // view is a raw pointer, and a disposed screen is the sign that it may have been
            // destroyed, so this test has to come before its use.
            if (!*alive || screen->IsDisposed()) return;
            if (Tutorial::PostViewTutorialPresenter* hints = self->PostViewTutorialPresenter())
                hints->ShowPostSharingTutorial(view).Forget();
        };
        screen->Add(sharing->TakePictureObs().Merge(sharing->TakeVideoObs()).Take(1).Subscribe(again));
    }
}

}  // namespace Tamsine::Home
