/*
 * Fills the home list from one of two feeds and merges each page into what is already listed. For
 * Recommend, the ids collected by AddViewedList go out with the request and leave the store once
 * the answer is applied; for Timeline, the last listed post is the offset. LoadListFromCoordAsync
 * puts a post on top first and then runs the same load as a next page. The kind last asked for is
 * kept, so the load-more and reload hooks continue with it.
 */
#include "app/post/HomePostModel.h"

#include <string_view>
#include <unordered_set>

#include "app/home/HomeSceneParam.h"
#include "app/post/FeedPage.h"
#include "app/savedata/SelfPostLikeCountAccessor.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/MeetUpServiceRpcClient.h"
#include "framework/net/RequestArgs.h"
#include "proto/meetup.pb.h"

namespace Tamsine::Post {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RpcResult;
using Home::HomeSceneParam;
using Home::VisitType;

}  // namespace

HomePostModel::HomePostModel(SaveData::SimpleStringAccessor* viewedPostIdsHistory,
                             SaveData::SelfPostLikeCountAccessor* selfPostLikeCountAccessor,
                             UserFollowModel* followModel, UserFanModel* fanModel,
                             IReadOnlyFavoritePostModel* favoritePostModel, const User::IReadOnlyAccount* account,
                             ClientGetter getClient, Engine::Rx::Subject<PostEvent> postEventSubject,
                             SaveData::ICoordDraftAccessor* coordDraftAccessor,
                             SaveData::TrackEventCountAccessor* trackEventCountAccessor,
                             const IMasterHandler* masterHandler, MessageCallback onMessage)
    : Model(followModel, fanModel, favoritePostModel, account, std::move(getClient), std::move(postEventSubject),
            coordDraftAccessor, trackEventCountAccessor, masterHandler, std::move(onMessage)),
      viewedPostIdsHistory(viewedPostIdsHistory),
      selfPostLikeCountAccessor(selfPostLikeCountAccessor) {}

// Both branches only fetch: they leave their posts in received and set canMore, and the shared
// tail changes the list. Each early return before that tail therefore keeps the posts, and for
// Recommend the viewed ids, as they were.
Engine::Task<void> HomePostModel::LoadListAsync(VisitType visitType, bool isInit, bool forceIncludeSelfPost,
                                                Engine::CancellationToken cts) {
    FeedPage::HeldScope loading(LoadingScope());
    currentVisitType = visitType;
    if (visitType != VisitType::Recommend && visitType != VisitType::Timeline)
        throw Engine::ArgumentOutOfRangeException(
            "visitType", "Specified argument was out of the range of valid values. Actual value was " +
                             std::string(Engine::Enums::ToString(visitType)) + ".");
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    // The shared source is copied into the coroutine, so it can still be tested after the wait.
    // The linked source reports a cancel from either the list or the caller.
    const auto listCts = allCts;
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({listCts->Token(), cts});
    const auto args = std::make_shared<const RequestArgs>(isInit ? FeedPage::FirstPageFlag : FeedPage::NextPageFlag,
                                                          ErrorNotifyRule::Open, linked.Token());

    google::protobuf::RepeatedPtrField<pb::PostInfo> received;
    bool canMore = true;
    std::vector<std::string> sentIds;
    std::string offsetSent;
    if (visitType == VisitType::Recommend) {
        pb::MeetUpRequest request;
        if (viewedPostIdsHistory) sentIds = viewedPostIdsHistory->GetAll();
        for (const auto& id : sentIds) request.add_watch_post_infos()->set_post_id(id);
        // The first page asks for the user's own post first; a later page does so only when the
        // caller forces it.
        request.set_is_self_post_first(forceIncludeSelfPost || isInit);
        Engine::Task<RpcResult<pb::MeetUpResponse>> sending =
            client->MeetUpService().MeetUpAsync(std::move(request), args);
        auto result = co_await sending;
        if (result.HasError() || !result.Result) co_return;
        // The list may be gone by now: nothing of it is touched before these tests.
        if (result.Result->client_update_required() && !listCts->IsCancellationRequested()) {
            // The subject is copied because a handler may end this list while the notice is being
            // sent.
            auto needUpdate = needUpdateSubject;
            needUpdate.OnNext(Engine::Rx::Unit{});
        }
        // Tested after the update notice, whose handlers may have cancelled the load. The notice
        // itself goes out even if just the caller's token was cancelled.
        if (linked.IsCancellationRequested()) co_return;
        received.Swap(result.Result->mutable_post_list());
    } else {
        pb::GetTimelineRequest request;
        // Read before the wait and compared again at the end: if the last listed id is still the
        // one sent, the page brought no progress.
        if (!isInit) offsetSent = FeedPage::LastListedId(*this);
        request.set_offset_id(offsetSent);
        Engine::Task<RpcResult<pb::GetTimelineResponse>> sending =
            client->MeetUpService().GetTimelineAsync(std::move(request), args);
        auto result = co_await sending;
        if (result.HasError() || !result.Result || linked.IsCancellationRequested()) co_return;
        canMore = result.Result->has_next();
        received.Swap(result.Result->mutable_post_list());
    }

    // Clear sets the can-load-more flag back to true, so the answer's value must be stored after
    // it. For Recommend canMore keeps its initial true: that feed has no end here.
    if (isInit) Clear();
    SetCanMoreLoad(canMore);
    // Ids viewed while the request was out were not sent: they stay for the next page.
    if (visitType == VisitType::Recommend && viewedPostIdsHistory) viewedPostIdsHistory->Remove(sentIds);
    const int count = FeedPage::PostsToApply(received.size(), "home");
    std::vector<PostInfoPtr> page;
    page.reserve(count);
    for (int i = 0; i < count; ++i) page.push_back(ConvertPostInfo(received.Get(i)));
    AddReceivedPosts(page);
    // A timeline that lists nothing new would be asked for the same page again and again.
    if (visitType == VisitType::Timeline && canMore && FeedPage::LastListedId(*this) == offsetSent) SetCanMoreLoad(false);
}

// With A, B, C, D listed, a page of A, D has n = 2 and the window C, D: A lies above it and moves
// to the end, D stays, giving B, C, D, A. A post that occurs twice in the page and is not in the
// window is appended first and then moved to the end by its second occurrence.
void HomePostModel::AddReceivedPosts(const std::vector<PostInfoPtr>& posts) {
    FeedPage::HeldScope scope(IgnoreViewUpdateScope());
    const int count = static_cast<int>(posts.size());
    std::unordered_set<std::string_view> lastListed;
    const int listed = postInfos.Count();
    for (int i = std::max(0, listed - count); i < listed; ++i) lastListed.insert(postInfos[i]->postId);
    // The ids are views into the listed records, which the page only moves, never drops.
    std::vector<bool> shift;
    // The flags for the whole page are settled before the first post is added, since each move or
    // append changes which posts are the last n. A null post gets false and is skipped by
    // AddPostInfo.
    shift.reserve(posts.size());
    for (const auto& post : posts) shift.push_back(post && !lastListed.contains(post->postId));
    // Drops the views before the list starts to change.
    lastListed.clear();
    for (int i = 0; i < count; ++i) AddPostInfo(posts[i], false, shift[i]);
}

Engine::Task<std::pair<bool, std::string>> HomePostModel::LoadListFromCoordAsync(const SceneArgs& args,
                                                                                VisitType visitType,
                                                                                Engine::CancellationToken cts) {
    // Unlike a reload, this empties the list before anything is requested, so a failed load leaves
    // at most the post put on top.
    Clear();
    bool showToast = false;
    std::string shopId;
    std::shared_ptr<const pb::PostInfo> newPost;
    if (const auto* collab = HomeSceneParam::Find<Home::CollabFinishedParam>(args, HomeSceneParam::CollabFinishedParamKey))
        newPost = collab->newPostInfo;
    // A finished solo post takes precedence over a collab, and it alone turns the toast on.
    if (const auto* solo = HomeSceneParam::Find<Home::SoloPostFinishedParam>(args, HomeSceneParam::SoloPostFinishedParamKey);
        solo && solo->newPostInfo) {
        newPost = solo->newPostInfo;
        showToast = true;
    }
    if (const auto* back = HomeSceneParam::Find<Home::ReturnFromCoordParam>(args, HomeSceneParam::ReturnFromCoordParamKey)) {
        shopId = back->rentalShopId;
        if (!back->returnPostId.empty()) {
            const auto listCts = allCts;
            // Copied because GetPostAsync takes the id by reference and the scene arguments need
            // not outlive the wait.
            const auto returnPostId = back->returnPostId;
            Engine::Task<std::pair<std::shared_ptr<pb::PostInfo>, pb::GetPostResponse::ResultType>> fetching =
                GetPostAsync(returnPostId);
            auto [post, result] = co_await fetching;
            if (listCts->IsCancellationRequested()) co_return std::pair{showToast, shopId};
            // The fetched post replaces one found above, even when the fetch fails: newPost is
            // then null, and nothing is put on top.
            newPost = result == pb::GetPostResponse::SUCCESS ? std::move(post) : nullptr;
        }
    }
    if (newPost) AddPostInfo(*newPost, true, false);
    // isInit is false although this is a fresh start, because a first page would clear the post
    // just inserted. Without such a post, the request is forced to bring the user's own post first
    // instead.
    Engine::Task<void> loading = LoadListAsync(visitType, false, !newPost, cts);
    co_await loading;
    co_return std::pair{showToast, shopId};
}

Engine::Task<void> HomePostModel::MoreLoadInternalAsync(Engine::CancellationToken cts) {
    Engine::Task<void> loading = LoadListAsync(currentVisitType, false, false, cts);
    co_await loading;
}

Engine::Task<void> HomePostModel::ReloadInternalAsync(Engine::CancellationToken cts) {
    Engine::Task<void> loading = LoadListAsync(currentVisitType, true, false, cts);
    co_await loading;
}

void HomePostModel::AddViewedList(const std::string& postId) {
    if (postId.empty() || currentVisitType != VisitType::Recommend || !viewedPostIdsHistory) return;
    viewedPostIdsHistory->Save(postId);
}

// The stored count is read before it is overwritten. With 5 stored and 8 likes now, the caller
// gets 5 and the store 8, so a second call reports 8. Without a store an own listed post still
// answers true, with 0.
bool HomePostModel::TryGetPreviousLikeCount(const std::string& postId, std::int64_t& prevLikeCount) {
    prevLikeCount = 0;
    if (postId.empty()) return false;
    const auto post = FindPostInfo(postId);
    if (!post || !post->IsSelfPost()) return false;
    if (!selfPostLikeCountAccessor) return true;
    prevLikeCount = selfPostLikeCountAccessor->GetLikeCount(postId);
    selfPostLikeCountAccessor->Save(postId, post->likeCount.Value());
    return true;
}

}  // namespace Tamsine::Post
