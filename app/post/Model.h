#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/define/UserEvent.h"
#include "app/post/PostInfo.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/RpcResult.h"
#include "proto/post.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class IMasterHandler;
class IReadOnlyFavoritePostModel;
class UserFanModel;
class UserFollowModel;
namespace ClientUser {
class ClientUserModel;
}
namespace SaveData {
class ICoordDraftAccessor;
class TrackEventCountAccessor;
}  // namespace SaveData
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::Post {

// The base of every paged list of posts: the records without duplicates, the count the views
// show, more pictures of one post, likes, deletes and pins, and the post events shared by every
// open list. Subclasses load the pages. Main thread.
//
// Requests of the list end with it: after Dispose their answers are dropped. Pins and unpins
// still apply a late answer while the list object exists.
class Model {
public:
    // A change to apply to every open list.
    class PostEvent {
    public:
        enum class OneOfCase : std::int32_t { DeleteByPostId = 0, DeleteByUserMid = 1, UnFavoritePost = 2, RenameAvatarName = 3 };
        ENGINE_ENUM_IN_CLASS(OneOfCase, DeleteByPostId, DeleteByUserMid, UnFavoritePost, RenameAvatarName)

        class RenameAvatarNameEvent {
        public:
            RenameAvatarNameEvent(std::string ownerMid, std::int64_t avatarId, std::string avatarName)
                : ownerMid(std::move(ownerMid)), avatarId(avatarId), avatarName(std::move(avatarName)) {}
            std::string ownerMid;
            std::int64_t avatarId = 0;
            std::string avatarName;
        };

        OneOfCase OneOf = OneOfCase::DeleteByPostId;
        std::string PostId;
        std::string UserMid;
        std::optional<RenameAvatarNameEvent> RenameAvatarEvent;
    };

    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using MessageCallback = std::function<void(const std::string&)>;
    using PostInfoPtr = std::shared_ptr<PostInfo>;

    // Any of the pointers may be null where the list has no use for it; what they point to must
    // outlive the list.
    Model(UserFollowModel* followModel, UserFanModel* fanModel, IReadOnlyFavoritePostModel* favoritePostModel,
          const User::IReadOnlyAccount* account, ClientGetter getClient,
          Engine::Rx::Subject<PostEvent> postEventSubject, SaveData::ICoordDraftAccessor* coordDraftAccessor,
          SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
          MessageCallback onMessage);
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Cancels the list's requests, ends its event subscriptions, releases its user models and
    // empties it.
    virtual void Dispose();
    virtual void Clear();

    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    bool CanMoreLoad() const { return canMoreLoad; }
    void SetCanMoreLoad(bool value) { canMoreLoad = value; }
    const Engine::Rx::ReactiveCollection<PostInfoPtr>& PostInfos() const { return postInfos; }
    // Posts removed because they were deleted or their owner was blocked.
    Engine::Rx::Observable<PostInfoPtr> PostRemovedObservable() const { return postRemovedSubject; }
    const User::IReadOnlyAccount* Account() const { return account; }

    // Nothing after the last page or while a page loads.
    Engine::Task<void> MoreLoadAsync(Engine::CancellationToken cts = {});
    // Nothing while a page loads; the views see one count for the whole reload.
    Engine::Task<void> ReloadAsync(Engine::CancellationToken cts = {});

    // Lists the converted post unless its id is listed already; returns the listed record, or
    // null. existsShiftLast moves an already listed record to the end and returns it instead.
    PostInfoPtr AddPostInfo(const pb::PostInfo& postInfo, bool insertTop = false, bool existsShiftLast = false);
    PostInfoPtr AddPostInfo(PostInfoPtr postInfo, bool insertTop = false, bool existsShiftLast = false);
    // The converted post, not listed.
    PostInfoPtr GetPostInfo(const pb::PostInfo& postInfo);
    // Null outside the list.
    PostInfoPtr GetPostInfo(int index) const;
    PostInfoPtr FindPostInfo(const std::string& postId) const;
    // 0 when the id is not listed.
    int IndexOf(const std::string& postId) const;
    // The listed count, held back while an ignore-view-update scope is open. Each call makes a
    // new property.
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> PostGroupInfosCountRp() const;

    // MoreLoadAsync and ReloadAsync do nothing until the first dispose of the handle.
    Engine::Disposable LoadingScope();
    // Nested scopes count; closing the last one tells the count once.
    Engine::Disposable IgnoreViewUpdateScope();

    virtual void AddViewedList(const std::string& postId);
    virtual bool TryGetPreviousLikeCount(const std::string& postId, std::int64_t& likeCount);

    Engine::Task<void> MoreLoadHorizontalAsync(int postIndex);
    // (null, NONE) on any failure.
    Engine::Task<std::pair<std::shared_ptr<pb::PostInfo>, pb::GetPostResponse::ResultType>> GetPostAsync(
        const std::string& postId);
    // FAILED on any failure; SUCCESS removes the post from every list sharing the event stream.
    Engine::Task<pb::DeletePostResponse::ResultType> DeletePostAsync(const std::string& postId,
                                                                    Engine::CancellationToken cts = {});
    // The id is kept by value: callers start these without awaiting them.
    Engine::Task<void> AddPinPost(std::string postId);
    Engine::Task<void> RemovePinPost(std::string postId);
    void UpdateCollabCount(const std::string& postId, std::int32_t addCount);
    void ChangeFollowing(const std::string& mid);

    UI::NewPostType GetDraftPostType() const;
    Coord::EditMode GetEditMode() const;
    std::optional<SaveData::PostTempDraftData> GetPostDraftData() const;

    // The conversion of wire posts and the like toggle.
    PostInfoPtr ConvertPostInfo(const pb::PostInfo& postInfo);
    // Null when the picture cannot be converted.
    std::shared_ptr<PostThumbInfo> ConvertPostThumbInfo(const pb::PostImage& postImage) const;
    std::shared_ptr<IToggleModel> CreateLikeModel(const std::string& postId, pb::PostOrigin::Enum postOrigin, bool isLike);
    Engine::Task<Brivel::Net::RpcResult<pb::LikeToPostResponse>> RequestLike(const std::string& postId,
                                                                           pb::PostOrigin::Enum postOrigin,
                                                                           Engine::CancellationToken token);
    Engine::Task<Brivel::Net::RpcResult<pb::UnlikeToPostResponse>> RequestUnlike(const std::string& postId,
                                                                               Engine::CancellationToken token);
    void OnLikeFailed(const std::shared_ptr<pb::LikeToPostResponse>& response);
    void OnUnlikeFailed(const std::shared_ptr<pb::UnlikeToPostResponse>& response);
    void TrackLikeEvent();

    // The texts of a refused like or unlike; a null response is a call without an answer.
    static std::string LikeFailedText(const std::shared_ptr<pb::LikeToPostResponse>& response);
    static std::string UnlikeFailedText(const std::shared_ptr<pb::UnlikeToPostResponse>& response);

protected:
    virtual Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken cts) = 0;
    virtual Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken cts) = 0;
    // Whether an unfavourited post leaves this list; only the favourites list says yes.
    virtual bool RemovesUnfavoritedPosts() const { return false; }
    // Sends one user event to the trackers.
    virtual void SendUserEvent(UserEvent userEvent);

    void ShowMessage(const std::string& text) const;

    UserFollowModel* const followModel;
    UserFanModel* const fanModel;
    IReadOnlyFavoritePostModel* const favoritePostModel;
    const User::IReadOnlyAccount* const account;
    const ClientGetter getClient;
    Engine::Rx::Subject<PostEvent> postEventSubject;
    SaveData::ICoordDraftAccessor* const coordDraftAccessor;
    SaveData::TrackEventCountAccessor* const trackEventCountAccessor;
    const IMasterHandler* const masterHandler;
    const MessageCallback onMessage;

    std::shared_ptr<Engine::CancellationTokenSource> allCts = std::make_shared<Engine::CancellationTokenSource>();
    Engine::CompositeDisposable disposable;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    bool canMoreLoad = false;
    std::shared_ptr<std::int32_t> countIgnoreViewUpdate = std::make_shared<std::int32_t>(0);
    Engine::Rx::ReactiveCollection<PostInfoPtr> postInfos;
    Engine::Rx::Subject<Engine::Rx::Unit> endIgnoreViewUpdateScopeSubject;
    Engine::Rx::Subject<PostInfoPtr> postRemovedSubject;

private:
    std::shared_ptr<ClientUser::ClientUserModel> CreateUserModel(const pb::UserProfileSummary& profile);
    PostInfoPtr ConvertUserPost(const pb::PostInfo& postInfo, PostInfo::PostType postType,
                                PostInfo::ThumbInfos thumbInfos);
    PostInfoPtr ConvertShopPost(const pb::PostInfo& postInfo, PostInfo::PostType postType,
                                PostInfo::ThumbInfos thumbInfos);
    PostInfo::ThumbInfos ConvertPictures(const google::protobuf::RepeatedPtrField<pb::PostImage>& images) const;
    void OnPostEvent(const PostEvent& postEvent);
    void RemoveByUserMid(const std::string& mid);
    void RenameAvatar(const PostEvent::RenameAvatarNameEvent& rename);
    int IndexOfListed(const std::string& postId) const;
    void SetPinCount(std::int32_t pinCount) const;

    // Cleared by the destructor: requests and handles that outlive the list check it first.
    std::shared_ptr<Model*> self = std::make_shared<Model*>(this);
    Engine::Disposable eventSubscription;
};

}  // namespace Tamsine::Post
