/*
 * Turns what a post viewer asks for into navigation by the home scene. SetupAtelier subscribes to
 * the request streams of one viewer; each handler first checks that the scene is still alive, then
 * usually records the action in viewerActionSubject and hands over to a scene method or to another
 * feature's presenter. The subscriptions go into the scene's disposables and end with them.
 * Opening a collab list takes several awaited steps, so OpenMixListCore checks the scene and the
 * list again after each one.
 */
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/comment/Presenter.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/likelist/Presenter.h"
#include "app/post/MixListPostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/PostAtelier.h"
#include "app/post/presenter/MixListPostThumbPresenter.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/postsharing/Presenter.h"
#include "app/present/Presenter.h"
#include "app/report/Presenter.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/user/UserModel.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

using PostInfoPtr = Post::PostPresenter::PostInfoPtr;

// These titles go both to the list's header and into the recorded OpenMixList action, so a changed
// title also changes what watchers of viewerActionSubject receive.
constexpr const char* MixListTitle = "mix";
constexpr const char* MashUpListTitle = "switch";
// A tag comes from another user's post: only this much of it is used.
constexpr std::size_t MaxTagCodePoints = 100;

// The tag as the hashtag list searches it: one leading "#" off, at most MaxTagCodePoints code
// points, never cut inside a UTF-8 sequence. Empty when nothing is left.
std::string VisitTag(const std::string& shown) {
    std::string tag = shown;
    // "#cat" becomes "cat" and "##cat" becomes "#cat". A lone "#" becomes empty, which the tap
    // handler drops.
    if (!tag.empty() && tag.front() == '#') tag.erase(0, 1);
    std::size_t points = 0;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so they are passed over and only
        // the first byte of each code point is counted.
        if ((static_cast<unsigned char>(tag[i]) & 0xC0) == 0x80) continue;
        // The test comes before the count. With 100 points counted, i is at the first byte of the
        // 101st, so resize(i) keeps 100 whole code points: for three-byte characters that is a cut
        // at byte 300. A tag of exactly 100 is never cut.
        if (points == MaxTagCodePoints) {
            tag.resize(i);
            break;
        }
        ++points;
    }
    return tag;
}

// The owner's mid, empty when the post has no owner.
std::string OwnerMid(const Post::PostInfo& post) {
    if (!post.ownerUserInfo) return {};
    return post.ownerUserInfo->Basic().Mid();
}

// A missing profile gives an empty string, so a request without an owner or host can still be
// recorded.
std::string MidOf(const Post::PostPresenter::BasicProfile& profile) { return profile ? profile->Mid() : std::string(); }

// Tells whether the scene still holds the list a coroutine started with. It compares addresses and
// never reads through list, so it may be asked about a presenter that has been destroyed. It does
// read scene, so the alive flag has to be tested first.
bool IsCurrent(HomeScene& scene, Post::MixListPostThumbPresenter* list) {
    return scene.MixListPostPresenter() == list;
}

// What one kind of post needs to open its list: the filter for the request, the title for the
// header and the filter's name for the action record. The strings are literals, so the pointers
// stay good across awaits.
struct CollabList {
    Post::MixListPostModel::FilterType filter;
    const char* title;
    const char* filterName;
};

// Mixes and mash-ups have a collab list; any other kind opens none.
std::optional<CollabList> CollabListOf(Post::PostInfo::PostType postType) {
    // A mash-up post gives MASH_UP_ONLY, "switch" and "MashUpOnly". Callers test for nullopt
    // before they record or load anything.
    if (postType == Post::PostInfo::PostType::Mashup)
        return CollabList{pb::GetCollabListRequest::MASH_UP_ONLY, MashUpListTitle, "MashUpOnly"};
    if (postType == Post::PostInfo::PostType::Mix)
        return CollabList{pb::GetCollabListRequest::MIX_ONLY, MixListTitle, "MixOnly"};
    return std::nullopt;
}

// The collab list of one post, for a kind that has one.
Engine::Task<void> OpenMixListCore(HomeScene& scene, std::shared_ptr<bool> alive, std::string postId,
                                   Post::PostInfo::PostType postType) {
    const std::optional<CollabList> kind = CollabListOf(postType);
    if (!kind) co_return;
    const Post::MixListPostModel::FilterType filter = kind->filter;
    const char* title = kind->title;
    HomeModel* bundle = scene.Model();
    Post::MixListPostThumbPresenter* list = scene.MixListPostPresenter();
    // list is kept as a raw pointer across the awaits below. That is why each of them is followed
    // by the same test before list is used again.
    if (!bundle || !list) co_return;
    {
        // The posts are loaded before InitThumbList is called. Each task sits in its own block, so
        // it is destroyed before the next step starts.
        Engine::Task<void> loading = bundle->MixListPostModel().LoadAsync(postId, filter, true);
        co_await loading;
    }
    // The order of the two tests matters: scene may dangle once the flag is false. The flag itself
    // stays readable, because this coroutine holds its own share of it.
    if (!*alive || !IsCurrent(scene, list)) co_return;
    {
        Engine::Task<void> initing = list->InitThumbList(postType);
        co_await initing;
    }
    if (!*alive || !IsCurrent(scene, list)) co_return;
    {
        // The grid stays in front of the viewer it opens.
        Engine::Task<void> opening = list->OpenListAsync(false, false, [list](UI::PostView*) {
            if (UI::IPostThumbView* grid = list->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!*alive || !IsCurrent(scene, list)) co_return;
    list->SetupHeader(false, title, "", std::nullopt, {});
}

}  // namespace

// Meant to run once for a viewer: a second call with the same presenter would add a second set of
// subscriptions, and one tap would then be handled twice.
void HomeScene::SetupAtelier(Post::PostPresenter& presenter) {
    Post::PostPresenter* const viewer = &presenter;
    // Each handler captures a share of this flag next to this. The flag outlives the scene, so a
    // late event can read it and return without touching the scene.
    const std::shared_ptr<bool> live = alive;

    Engine::CompositeDisposable& keep = Disposable();
    keep.Add(presenter.OpenPostSharingObservable().Subscribe(
        [this, live, viewer](const std::pair<PostInfoPtr, std::int32_t>& request) {
            if (!*live) return;
            // A request without a post is recorded with an empty id and is still passed on to
            // OpenPostSharing.
            viewerActionSubject.OnNext({"OpenPostSharing", {request.first ? request.first->postId : std::string(),
                                                            std::to_string(request.second)}});
            OpenPostSharing(*viewer, request.first, request.second);
        }));
    keep.Add(presenter.MyHomeEventObservable().Subscribe([this, live](UiEvent e) {
        if (!*live) return;
        viewerActionSubject.OnNext({"InvokeUiEvent", {Engine::Enums::ToString(e)}});
        // The handler is no coroutine and can't await, so the task is let go with Forget. The same
        // holds for the other tasks started in these handlers.
        InvokeUiEvent(e, true).Forget();
    }));
    keep.Add(presenter.OpenProfileObservable().Subscribe([this, live](const std::string& mid) {
        if (!*live) return;
        viewerActionSubject.OnNext({"OpenProfileAsync", {mid}});
        OpenProfileAsync(mid).Forget();
    }));
    keep.Add(presenter.OpenLikeListObservable().Subscribe(
        [this, live](const std::pair<std::string, std::int64_t>& likes) {
            if (!*live) return;
            // Where a presenter is needed, it is looked up when the event comes and tested before
            // the record, so an action that has nowhere to go isn't recorded.
            if (LikeList::Presenter* list = LikeListPresenter()) {
                viewerActionSubject.OnNext({"LikeList.Open", {likes.first, std::to_string(likes.second)}});
                list->Open(likes.first, likes.second, LightScopeFactory(),
                           [this, live](const std::string& mid) {
                               // This runs on a later tap inside the list, when the scene may
                               // already be gone, so the flag is tested again.
                               if (*live) OpenProfileAsync(mid).Forget();
                           },
                           {})
                    .Forget();
            }
        }));
    keep.Add(presenter.OpenCommentObservable().Subscribe([this, live](const PostInfoPtr& post) {
        if (!*live || !post) return;
        if (Comment::Presenter* comments = CommentPresenter()) {
            viewerActionSubject.OnNext({"Comment.OpenThreadTop", {"PostId", post->postId, OwnerMid(*post),
                                                                  std::to_string(post->commentCount.Value())}});
            // The counter lies inside the post, so its address is handed over together with the
            // post that holds it.
            comments->OpenThreadTop(pb::CommentTargetId::kPostId, post->postId, OwnerMid(*post),
                                    Comment::Presenter::CommentCount(post, &post->commentCount), post)
                .Forget();
        }
    }));
    keep.Add(presenter.OnTapHashTagObservable().Subscribe([this, live](const std::string& shown) {
        if (!*live || shown.empty()) return;
        std::string tag = VisitTag(shown);
        if (tag.empty()) return;
        // The record copies tag and the next line moves it away, so the two can't change places.
        viewerActionSubject.OnNext({"InvokeVisit", {"HashTag", tag}});
        InvokeVisit({VisitType::HashTag, std::move(tag)});
    }));
    keep.Add(presenter.OpenPresentObservable().Subscribe([this, live](const Post::PostPresenter::PresentRequest& ask) {
        if (!*live) return;
        // Without maySend the info dialog is recorded, with maySend and an owner the sending. With
        // maySend and no owner nothing is recorded, yet OpenPresent is called in all three cases.
        if (!ask.maySend) viewerActionSubject.OnNext({"Present.OpenInfoDialog", {MidOf(ask.owner)}});
        else if (ask.owner)
            viewerActionSubject.OnNext({"Present.Open", {ask.owner->Mid(), ask.owner->Name().Value(),
                                                         ask.isJoinedFan ? "true" : "false"}});
        OpenPresent(ask.owner, ask.maySend, ask.isJoinedFan);
    }));
    keep.Add(presenter.OpenFanJoinDialogObservable().Subscribe(
        [this, live](const Post::PostPresenter::FanJoinRequest& ask) {
            if (!*live) return;
            if (Fan::Presenter* fans = FanPresenter()) {
                viewerActionSubject.OnNext({"Fan.OpenFanJoinDialog", {MidOf(ask.host), ask.withFollow ? "true" : "false"}});
                fans->OpenFanJoinDialog(ask.host, ask.withFollow);
            }
        }));
    keep.Add(presenter.OpenTrendListObservable().Subscribe([this, live](Engine::Rx::Unit) {
        if (!*live) return;
        // Recorded under the same name as a MyHomeEvent, so a watcher sees one kind of action
        // whichever stream asked for the trend list.
        viewerActionSubject.OnNext({"InvokeUiEvent", {Engine::Enums::ToString(UiEvent::OpenTrend)}});
        InvokeUiEvent(UiEvent::OpenTrend, true).Forget();
    }));
    keep.Add(presenter.OpenNewArrivalListObservable().Subscribe([this, live](Engine::Rx::Unit) {
        if (!*live) return;
        viewerActionSubject.OnNext({"InvokeUiEvent", {Engine::Enums::ToString(UiEvent::OpenNewArrivalList)}});
        InvokeUiEvent(UiEvent::OpenNewArrivalList, true).Forget();
    }));
    keep.Add(presenter.OpenRelationListObservable().Subscribe([this, live](Engine::Rx::Unit) {
        if (!*live) return;
        if (UserSearch::UserSearchPresenter* search = UserSearchPresenter()) {
            viewerActionSubject.OnNext({"UserSearch.OpenAsync", {"User"}});
            search->OpenAsync(UserSearch::UserSearchPresenter::TabType::User).Forget();
        }
    }));
    keep.Add(presenter.OpenFollowListObservable().Subscribe([this, live](Engine::Rx::Unit) {
        if (!*live) return;
        FollowList::Presenter* follows = FollowListPresenter();
        User::UserModel* user = UserModel();
        if (!follows || !user) return;
        const ClientUser::IReadOnlyClientUserModel* myself = user->ProfileEntity.MyselfClientUserModel();
        // The name is empty while the own profile isn't there. The list opens all the same, since
        // it goes by the account's mid.
        std::string name = myself ? myself->Basic().Name().Value() : std::string();
        viewerActionSubject.OnNext({"FollowList.Open", {user->AccountEntity.Mid(), name, "Following"}});
        follows->Open(user->AccountEntity.Mid(), std::move(name), FollowList::Presenter::TabStatus::Following,
                      LightScopeFactory(),
                      [this, live] {
                          // Called back later, so both the flag and the home presenter are looked
                          // at anew.
                          if (!*live) return;
                          if (Home::Presenter* home = MyHomePresenter()) home->MoveFooterFront();
                      },
                      {});
    }));
    keep.Add(presenter.OpenMixListObservable().Subscribe(
        [this, live](const std::pair<std::string, Post::PostInfo::PostType>& request) {
            if (!*live) return;
            // OpenMixListCore makes this test too. It is needed here so that a kind without a
            // collab list leaves no record.
            const std::optional<CollabList> kind = CollabListOf(request.second);
            if (!kind) return;
            viewerActionSubject.OnNext({"OpenMixList", {request.first, kind->filterName, kind->title}});
            // request lasts only for this call while the coroutine goes on after it, so the post
            // id is passed by value.
            OpenMixListCore(*this, live, request.first, request.second).Forget();
        }));
    keep.Add(presenter.GotoShopObservable().Subscribe([this, live](const std::string& shopId) {
        if (!*live) return;
        if (ItemShop::Presenter* shop = ItemShopPresenter()) {
            viewerActionSubject.OnNext({"ItemShop.OpenDetailAsync", {shopId}});
            shop->OpenDetailAsync(shopId).Forget();
        }
    }));
    keep.Add(presenter.OpenOptionReportPostObservable().Subscribe(
        [this, live](const Post::PostPresenter::ReportPostRequest& report) {
            if (!*live) return;
            if (Report::Presenter* reports = ReportPresenter()) {
                viewerActionSubject.OnNext({"Report.OpenPostReportView", {report.postId, report.ownerMid}});
                reports->OpenPostReportView(report.postId, report.ownerMid).Forget();
            }
        }));
    keep.Add(presenter.DraftNewPostObservable().Subscribe(
        [this, live](const std::pair<UI::NewPostType, Coord::EditMode>& item) {
            if (!*live) return;
            viewerActionSubject.OnNext(
                {"InvokeNewPost", {Engine::Enums::ToString(item.first), Engine::Enums::ToString(item.second)}});
            InvokeNewPost(item);
        }));
    keep.Add(presenter.OpenOnePostObservable().Subscribe([this, live](const std::string& postId) {
        if (!*live) return;
        viewerActionSubject.OnNext({"OpenOnePost", {postId}});
        // The viewer still open from before closes and stops its loads first.
        if (Post::PostPresenter* one = OnePostPresenter()) one->Clear();
        OpenOnePost(postId).Forget();
    }));
}

}  // namespace Tamsine::Home
