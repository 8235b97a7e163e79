/*
 * Holds one list of posts and keeps it current for the models derived from it. Pages enter through
 * AddPostInfo, while deletes, lost favourites and avatar renames arrive on a post event stream
 * that the constructor subscribes to. MoreLoadAsync and ReloadAsync check the loading flag and
 * leave the request itself to the derived class's hooks. The request coroutines here copy allCts
 * or self before they wait and test the copy before touching a member, because the list may end in
 * the meantime. Count changes are held back from the views while an IgnoreViewUpdateScope is open.
 */
#include "app/post/Model.h"

#include <limits>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IMasterHandler.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFollowModel.h"
#include "engine/rx/Operators.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

template <class T>
Engine::Task<RpcResult<T>> NotReachableOfPost() {
    co_return RpcResult<T>(Brivel::Net::GrpcClientException::CreateNotReachable());
}

// Adds in 64 bits and clamps: 2147483647 + 1 gives 2147483648 there and returns 2147483647, where
// a 32-bit signed sum would be undefined behaviour.
std::int32_t SaturatedAdd(std::int32_t value, std::int32_t add) {
    const auto sum = static_cast<std::int64_t>(value) + add;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

Model::Model(UserFollowModel* followModel, UserFanModel* fanModel, IReadOnlyFavoritePostModel* favoritePostModel,
             const User::IReadOnlyAccount* account, ClientGetter getClient,
             Engine::Rx::Subject<PostEvent> postEventSubject, SaveData::ICoordDraftAccessor* coordDraftAccessor,
             SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
             MessageCallback onMessage)
    : followModel(followModel),
      fanModel(fanModel),
      favoritePostModel(favoritePostModel),
      account(account),
      getClient(std::move(getClient)),
      postEventSubject(std::move(postEventSubject)),
      coordDraftAccessor(coordDraftAccessor),
      trackEventCountAccessor(trackEventCountAccessor),
      masterHandler(masterHandler),
      onMessage(std::move(onMessage)) {
    // The member is named through this because the parameter of the same name has been moved from.
    // The handler captures the raw pointer, so the subscription must be disposed before the object
    // goes.
    eventSubscription = this->postEventSubject.Subscribe([this](const PostEvent& postEvent) { OnPostEvent(postEvent); });
}

Model::~Model() {
    *self = nullptr;
    // By now the derived part is destroyed, so the base version is named outright; the virtual
    // Clear inside it also resolves to Model's own.
    Model::Dispose();
}

// Cancels first, so that requests still waiting see the cancel when they resume, then cuts the
// event streams and empties the list. The test avoids a second Cancel when the destructor follows
// an explicit Dispose.
void Model::Dispose() {
    if (!allCts->IsCancellationRequested()) allCts->Cancel();
    eventSubscription.Dispose();
    disposable.Dispose();
    Clear();
}

// Leaves canMoreLoad true, as an empty list has everything still to load. A loader that clears
// must therefore set the flag afterwards.
void Model::Clear() {
    postInfos.Clear();
    canMoreLoad = true;
}

Engine::Task<void> Model::MoreLoadAsync(Engine::CancellationToken cts) {
    // Refusing while a load is running keeps two requests from being sent with the same offset,
    // for instance when the view asks twice in a row.
    if (!canMoreLoad || isLoading.Value()) co_return;
    Engine::Task<void> loading = MoreLoadInternalAsync(cts);
    co_await loading;
}

Engine::Task<void> Model::ReloadAsync(Engine::CancellationToken cts) {
    if (isLoading.Value()) co_return;
    // Held across the whole reload, so the count observers do not see the list drop to zero and
    // fill up again; they get the final count when it closes.
    auto scope = IgnoreViewUpdateScope();
    try {
        Engine::Task<void> loading = ReloadInternalAsync(cts);
        co_await loading;
    } catch (...) {
        // The scope is closed on the failing way out as well. A counter left above zero would
        // silence PostGroupInfosCountRp from then on.
        scope.Dispose();
        throw;
    }
    scope.Dispose();
}

Model::PostInfoPtr Model::AddPostInfo(const pb::PostInfo& postInfo, bool insertTop, bool existsShiftLast) {
    return AddPostInfo(ConvertPostInfo(postInfo), insertTop, existsShiftLast);
}

// Returns the record that was added, or the older listed record if the post was moved, or null if
// nothing changed. With A, B, C listed, adding A with existsShiftLast gives B, C, A and returns
// the old A; the new record is dropped. insertTop has no effect on a post already listed.
Model::PostInfoPtr Model::AddPostInfo(PostInfoPtr postInfo, bool insertTop, bool existsShiftLast) {
    if (!postInfo) return nullptr;
    const int index = IndexOfListed(postInfo->postId);
    if (index >= 0) {
        if (!existsShiftLast) return nullptr;
        // A move keeps the count, so the views see no dip while the record changes place.
        auto old = postInfos[index];
        postInfos.Move(index, postInfos.Count() - 1);
        return old;
    }
    if (insertTop)
        postInfos.Insert(0, postInfo);
    else
        postInfos.Add(postInfo);
    return postInfo;
}

// Converts without adding the record to the list.
Model::PostInfoPtr Model::GetPostInfo(const pb::PostInfo& postInfo) { return ConvertPostInfo(postInfo); }

Model::PostInfoPtr Model::GetPostInfo(int index) const {
    if (index < 0 || index >= postInfos.Count()) return nullptr;
    return postInfos[index];
}

Model::PostInfoPtr Model::FindPostInfo(const std::string& postId) const {
    const int index = IndexOfListed(postId);
    return index < 0 ? nullptr : postInfos[index];
}

// An unlisted post gives 0, the same as the first post, because the -1 is raised to 0. Use
// FindPostInfo where the two must be told apart.
int Model::IndexOf(const std::string& postId) const { return std::max(0, IndexOfListed(postId)); }

// A linear search that answers -1 for an unlisted post. AddPostInfo relies on it to keep each post
// id in the list once.
int Model::IndexOfListed(const std::string& postId) const {
    for (int i = 0; i < postInfos.Count(); ++i)
        if (postInfos[i]->postId == postId) return i;
    return -1;
}

// Merges two sources: the list's own count changes and the count read when the outermost scope
// closes. Values that arrive while a scope is open are dropped. Three posts added to ten within a
// scope yield 11, 12 and 13, all filtered out, then a single 13 at the end. The lambdas hold
// copied handles, not this.
Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> Model::PostGroupInfosCountRp() const {
    auto counter = countIgnoreViewUpdate;
    auto infos = postInfos;
    auto atScopeEnd = endIgnoreViewUpdateScopeSubject.Select([infos](const Engine::Rx::Unit&) { return infos.Count(); });
    return postInfos.ObserveCountChanged(true)
        .Merge(atScopeEnd)
        .Where([counter](int) { return *counter == 0; })
        .Select([](int count) { return static_cast<std::int32_t>(count); })
        .ToReadOnlyReactiveProperty();
}

// The returned disposable holds its own handle to the flag, so it can be closed after the model is
// gone. This is a flag and not a count: the first scope closed sets it to false.
Engine::Disposable Model::LoadingScope() {
    isLoading.SetValue(true);
    return Engine::Disposable::Create([loading = isLoading]() mutable { loading.SetValue(false); });
}

// Scopes nest through a shared counter, and the end signal is sent when it returns to zero. A
// reload raises it to 1 and a page added inside to 2; closing the page's scope brings it to 1
// without a signal, closing the reload's to 0 with one.
Engine::Disposable Model::IgnoreViewUpdateScope() {
    ++*countIgnoreViewUpdate;
    return Engine::Disposable::Create([counter = countIgnoreViewUpdate, end = endIgnoreViewUpdateScopeSubject]() mutable {
        if (--*counter == 0) end.OnNext(Engine::Rx::Unit{});
    });
}

void Model::AddViewedList(const std::string&) {}

// The base remembers no counts: it reports false and still sets the output to 0.
bool Model::TryGetPreviousLikeCount(const std::string&, std::int64_t& likeCount) {
    likeCount = 0;
    return false;
}

Engine::Task<void> Model::MoreLoadHorizontalAsync(int postIndex) {
    // The record is held rather than its index, which may point to another post once the answer is
    // there.
    auto record = GetPostInfo(postIndex);
    if (!record || !record->hasMoreThumb) co_return;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    const auto cts = allCts;
    pb::GetPostImageListRequest request;
    request.set_post_id(record->postId);
    request.set_offset_id(record->thumbNextOffsetId);
    Engine::Task<RpcResult<pb::GetPostImageListResponse>> sending =
        client->PostService().GetPostImageListAsync(std::move(request), std::make_shared<const RequestArgs>(cts->Token()));
    auto result = co_await sending;
    // The list may be gone by now: nothing of it is touched before this test.
    if (cts->IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    // Compares the record itself, not its id. If a reload has replaced it with a new record for
    // the same post, the answer belongs to the old one and is dropped.
    if (postInfos.IndexOf(record) < 0) co_return;
    const auto& response = *result.Result;
    // The next offset and the flag are stored before the pictures are published, so an observer
    // that reacts by asking for more already uses the new offset.
    record->thumbNextOffsetId = response.next_offset_id();
    record->hasMoreThumb = response.has_next();
    // Works on a copy and sets it once, so observers get one change for the whole batch.
    auto pictures = record->thumbInfos.Value();
    for (auto& added : ConvertPictures(response.post_image_list())) pictures.push_back(std::move(added));
    record->thumbInfos.SetValue(pictures);
}

// The pointer can be set even when the result is not SUCCESS, since the message is taken from
// whatever answer arrived. Callers must check the result as well; NONE with a null pointer covers
// no client, an error and a cancel.
Engine::Task<std::pair<std::shared_ptr<pb::PostInfo>, pb::GetPostResponse::ResultType>> Model::GetPostAsync(
    const std::string& postId) {
    using Answer = std::pair<std::shared_ptr<pb::PostInfo>, pb::GetPostResponse::ResultType>;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return Answer{nullptr, pb::GetPostResponse::NONE};
    const auto cts = allCts;
    pb::GetPostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::GetPostResponse>> sending =
        client->PostService().GetPostAsync(std::move(request), std::make_shared<const RequestArgs>(cts->Token()));
    auto result = co_await sending;
    if (cts->IsCancellationRequested() || result.HasError() || !result.Result)
        co_return Answer{nullptr, pb::GetPostResponse::NONE};
    // The pointer aims at the post inside the response but shares ownership of the whole response,
    // so the post stays valid without being copied.
    auto post = std::shared_ptr<pb::PostInfo>(result.Result, result.Result->mutable_post_info());
    co_return Answer{std::move(post), result.Result->result()};
}

// FAILED also stands for no client, an error or a cancel, so it does not prove that the server
// kept the post. postId is a reference read again after the wait: the caller's string must live
// until the task ends.
Engine::Task<pb::DeletePostResponse::ResultType> Model::DeletePostAsync(const std::string& postId,
                                                                       Engine::CancellationToken cts) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::DeletePostResponse::FAILED;
    const auto listCts = allCts;
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({cts, listCts->Token()});
    pb::DeletePostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::DeletePostResponse>> sending = client->PostService().DeletePostAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::Default, ErrorNotifyRule::Open, linked.Token()));
    auto result = co_await sending;
    if (linked.IsCancellationRequested() || result.HasError() || !result.Result) co_return pb::DeletePostResponse::FAILED;
    const auto answer = result.Result->result();
    if (answer == pb::DeletePostResponse::SUCCESS) {
        // A handler of the event may end this list: what follows reads only locals.
        const auto* signedIn = account;
        auto events = postEventSubject;
        // This list drops the post through its own OnPostEvent, in the same way as other lists on
        // the stream, so nothing is removed directly here.
        events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByPostId, postId, {}, std::nullopt});
        if (signedIn) {
            // Deleting a pinned post changes the number of pins, so the server's new count is
            // taken over.
            auto pins = signedIn->PostPinCountProperty();
            pins.SetValue(result.Result->pin_count());
        }
    }
    co_return answer;
}

// postId is taken by value because it is needed after the wait. This request follows self instead
// of allCts: a Dispose alone does not discard the answer, the destructor does.
Engine::Task<void> Model::AddPinPost(std::string postId) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    const auto alive = self;
    pb::AddPinPostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::AddPinPostResponse>> sending = client->PostService().AddPinPostAsync(std::move(request));
    auto result = co_await sending;
    // The destructor sets the shared pointer to null, so this must come before any use of a
    // member, including ShowMessage.
    if (!*alive) co_return;
    if (result.HasError() || !result.Result) {
        ShowMessage("ピン留めに失敗しました");
        co_return;
    }
    switch (result.Result->result()) {
        case pb::AddPinPostResponse::SUCCESS:
            // The count belongs to the account and is updated even if the post has left the list;
            // the pin mark and the success message need a listed record.
            SetPinCount(result.Result->pin_count());
            if (auto record = FindPostInfo(postId)) {
                record->isPinned.SetValue(true);
                ShowMessage("コーデが固定されました");
            }
            break;
        case pb::AddPinPostResponse::NOT_FOUND: ShowMessage("コーデが見つかりませんでした"); break;
        case pb::AddPinPostResponse::ALREADY_PINNED: ShowMessage("すでにピン留めされています"); break;
        default: ShowMessage("ピン留めに失敗しました"); break;
    }
}

// The counterpart of AddPinPost, with the same lifetime rule. An answer of NOT_PINNED shows a
// message but changes neither the mark nor the count.
Engine::Task<void> Model::RemovePinPost(std::string postId) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    const auto alive = self;
    pb::RemovePinPostRequest request;
    request.set_post_id(postId);
    Engine::Task<RpcResult<pb::RemovePinPostResponse>> sending =
        client->PostService().RemovePinPostAsync(std::move(request));
    auto result = co_await sending;
    if (!*alive) co_return;
    if (result.HasError() || !result.Result) {
        ShowMessage("ピン留め解除に失敗しました");
        co_return;
    }
    switch (result.Result->result()) {
        case pb::RemovePinPostResponse::SUCCESS:
            SetPinCount(result.Result->pin_count());
            if (auto record = FindPostInfo(postId)) {
                record->isPinned.SetValue(false);
                ShowMessage("コーデの固定が解除されました");
            }
            break;
        case pb::RemovePinPostResponse::NOT_PINNED: ShowMessage("ピン留めされていません"); break;
        default: ShowMessage("ピン留め解除に失敗しました"); break;
    }
}

void Model::SetPinCount(std::int32_t pinCount) const {
    if (!account) return;
    auto pins = account->PostPinCountProperty();
    pins.SetValue(pinCount);
}

// postId names the derived post, while the count changed is that of its origin. For a Mix made
// from P with addCount -1, P's mixCount goes from 4 to 3 and its mashUpCount stays. Both posts
// must be listed, otherwise nothing happens.
void Model::UpdateCollabCount(const std::string& postId, std::int32_t addCount) {
    const auto found = FindPostInfo(postId);
    if (!found) return;
    const auto originId = found->originPostId;
    const auto type = found->postType;
    for (const auto& record : postInfos) {
        if (record->postId != originId) continue;
        if (type == PostInfo::PostType::Mashup)
            record->mashUpCount.SetValue(SaturatedAdd(record->mashUpCount.Value(), addCount));
        else if (type == PostInfo::PostType::Mix)
            record->mixCount.SetValue(SaturatedAdd(record->mixCount.Value(), addCount));
    }
}

void Model::ChangeFollowing(const std::string& mid) {
    if (!followModel) return;
    auto toggle = followModel->GetFollowingInfoModel(mid);
    if (!toggle) return;
    toggle->SetIsOn(!toggle->IsOn().Value());
}

// Without a draft store there is no draft, and the two getters below then answer with their
// defaults, Avatar and AvatarOrRoom.
std::optional<SaveData::PostTempDraftData> Model::GetPostDraftData() const {
    if (!coordDraftAccessor) return std::nullopt;
    return coordDraftAccessor->PostTempDraftAccessor().GetOrDefault(0);
}

UI::NewPostType Model::GetDraftPostType() const {
    const auto draft = GetPostDraftData();
    return draft ? draft->CurrentType : UI::NewPostType::Avatar;
}

Coord::EditMode Model::GetEditMode() const {
    const auto draft = GetPostDraftData();
    return draft ? draft->EditMode : Coord::EditMode::AvatarOrRoom;
}

void Model::ShowMessage(const std::string& text) const {
    if (onMessage && !text.empty()) onMessage(text);
}

void Model::OnPostEvent(const PostEvent& postEvent) {
    switch (postEvent.OneOf) {
        case PostEvent::OneOfCase::DeleteByPostId: {
            const int index = IndexOfListed(postEvent.PostId);
            if (index < 0) return;
            // Keeps the record alive past RemoveAt, since the removal stream hands it to its
            // observers.
            auto removed = postInfos[index];
            postInfos.RemoveAt(index);
            // The stream is copied because an observer may end this list during the call.
            auto removedStream = postRemovedSubject;
            removedStream.OnNext(removed);
            break;
        }
        case PostEvent::OneOfCase::DeleteByUserMid: RemoveByUserMid(postEvent.UserMid); break;
        case PostEvent::OneOfCase::UnFavoritePost: {
            // Losing a favourite matters just to lists that opt in. Such a removal is not sent to
            // postRemovedSubject, unlike a delete.
            if (!RemovesUnfavoritedPosts()) return;
            const int index = IndexOfListed(postEvent.PostId);
            if (index >= 0) postInfos.RemoveAt(index);
            break;
        }
        case PostEvent::OneOfCase::RenameAvatarName:
            if (postEvent.RenameAvatarEvent) RenameAvatar(*postEvent.RenameAvatarEvent);
            break;
    }
}

// Collects the user's records first, because removing inside the first loop would disturb its
// iteration. They are then removed from the bottom up: with A and C owned in A, B, C, first C goes
// and then A. The scope turns this into one count update, while each removal is still announced on
// its own.
void Model::RemoveByUserMid(const std::string& mid) {
    const auto alive = self;
    auto scope = IgnoreViewUpdateScope();
    std::vector<PostInfoPtr> owned;
    for (const auto& record : postInfos)
        if (record->ownerUserInfo && record->ownerUserInfo->Basic().Mid() == mid) owned.push_back(record);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        // Looked up again: a handler of the previous removal may have changed the list.
        const int index = postInfos.IndexOf(*it);
        if (index < 0) continue;
        postInfos.RemoveAt(index);
        // A handler may end the list: the stream and the scope are held here.
        auto removedStream = postRemovedSubject;
        removedStream.OnNext(*it);
        // If a handler destroyed the model, the loop must stop before it reads postInfos again.
        if (!*alive) break;
    }
    // Usable even after the model is gone, because the scope holds its own counter and end stream.
    scope.Dispose();
}

// The list is not changed: the name is set in the avatar's own property, so whoever observes it
// gets the new text. A post qualifies if the user owns it or its origin, which also reaches
// avatars shown in posts that other users derived.
void Model::RenameAvatar(const PostEvent::RenameAvatarNameEvent& rename) {
    const auto ownedBy = [&](const PostInfo::UserInfo& user) { return user && user->Basic().Mid() == rename.ownerMid; };
    for (const auto& record : postInfos) {
        if (!ownedBy(record->ownerUserInfo) && !ownedBy(record->originUserInfo)) continue;
        for (const auto& picture : record->thumbInfos.Value()) {
            if (!picture) continue;
            // Both avatar lists of the picture are searched, whichever of the two owners matched;
            // the avatar id decides which entries are renamed.
            for (auto* avatars : {&picture->postThumbAvatarInfos, &picture->originPostThumbAvatarInfos})
                for (auto& avatar : *avatars)
                    if (avatar.avatarId == rename.avatarId) avatar.avatarName.SetValue(rename.avatarName);
        }
    }
}

void Model::SendUserEvent(UserEvent userEvent) { UserEventTracker::TrackEvent(userEvent, ""); }

}  // namespace Tamsine::Post
