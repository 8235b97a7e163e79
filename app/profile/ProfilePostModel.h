#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/post/Model.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/post.pb.h"
#include "proto/profile.pb.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}

namespace Engine {
class Texture2D;
}

namespace Tamsine {
class AwsFileUploader;
namespace ClientUser {
class ProfileBasicModel;
}
}  // namespace Tamsine

namespace Tamsine::Profile {

// One user's profile as the profile list shows it: the header rows, then that user's posts three
// to a row, paged and cached per post filter; the follower and following counts kept live; and
// the signed-in user's edits of the own profile. Main thread.
//
// Requests end with the model: a reply that comes after Clear, Dispose or the model's end is
// dropped.
class ProfilePostModel final : public Post::Model {
public:
    using FilterType = pb::GetPostListRequest::FilterType;
    using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

    static constexpr std::int32_t PostListLimit = 12;
    // The list pages on by itself until it holds this many rows of posts.
    static constexpr int FilledGroupRowCount = 12;
    // Profiles and pages come from other users: a faulty server must not flood the list.
    static constexpr int MaxPostsOfPage = 200;
    static constexpr int MaxLinksOfProfile = 5;

    // As the post list base; the own profile and the uploader may be null, which leaves the edits
    // that need them answering NONE.
    ProfilePostModel(ClientGetter getClient, ClientUser::ProfileBasicModel* selfProfileBasicModel,
                     UserFollowModel* followModel, UserFanModel* fanModel,
                     IReadOnlyFavoritePostModel* favoritePostModel, AwsFileUploader* fileUploader,
                     const User::IReadOnlyAccount* account, Engine::Rx::Subject<PostEvent> postEventSubject,
                     SaveData::ICoordDraftAccessor* coordDraftAccessor,
                     SaveData::TrackEventCountAccessor* trackEventCountAccessor, const IMasterHandler* masterHandler,
                     MessageCallback onMessage);
    ~ProfilePostModel() override;

    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> FollowerCountRp() const { return followerCount; }
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> FollowingCountRp() const { return followingCount; }
    // The shown profile; null before the first load and after Clear.
    const ClientUser::ProfileBasicModel* CurrentProfileModel() const { return currentProfileModel; }
    // The shown profile's mid; empty when none is shown.
    const std::string& CurrentMid() const { return currentMid; }
    // The shown profile is the signed-in user (false when none is shown).
    bool IsSelf() const;
    const RowCollection& DisplayListData() const { return displayListData; }
    // A row whose contents changed in place, by id.
    Engine::Rx::Observable<std::uint64_t> UpdateCellObs() const { return updateCellSubject; }
    FilterType CurrentPostType() const { return currentPostType; }
    // The filter has a further page.
    bool HasPostNext(FilterType filter) const;

    // Makes that user the shown one without a request: the own profile is the own model, another
    // user's has none until LoadProfile. Forgets the posts of the previous one.
    void SetCurrentMid(const std::string& mid);

    // Loads the profile and builds its header rows; false, with no rows and no profile, when it
    // cannot be loaded or the load was cancelled.
    Engine::Task<bool> LoadProfile(std::string mid, Engine::CancellationToken ct = {});
    // Shows the first page of the filter, or its pages already loaded without a request.
    Engine::Task<void> InitLoadPostList(FilterType postType, Engine::CancellationToken ct = {});
    void Clear() override;
    void Dispose() override;
    // Follows or unfollows the shown user; the counts and the fan row follow the answer.
    void OnFollow(bool isOn);
    // Drops the post from every filter's pages.
    void RemovePostLogicData(const std::string& removedPostId);

    // The edits of the own profile. They never throw: every failure is a result, NONE for a
    // failed call.
    Engine::Task<pb::UpdateThumbResponse::ResultType> ChangeThumb(std::shared_ptr<Engine::Texture2D> newTexture);
    Engine::Task<pb::UpdateNameResponse::ResultType> ChangeName(std::string newName);
    Engine::Task<pb::CheckPlayerCodeResponse::ResultType> CheckId(std::string newId);
    Engine::Task<pb::UpdatePlayerCodeResponse::ResultType> ChangeId(std::string newId);
    Engine::Task<pb::UpdateIntroResponse::ResultType> ChangeComment(std::string newComment);
    // The link list changes at once and goes back when the server refuses it.
    Engine::Task<pb::UpdateLinksResponse::ResultType> AddLink(std::string title, std::string url);
    Engine::Task<pb::UpdateLinksResponse::ResultType> ChangeLink(int index, std::string title, std::string url);
    Engine::Task<pb::UpdateLinksResponse::ResultType> DeleteLink(int index);

    // The rows of posts in the list, the rows of the header and the loading rows aside.
    int GroupRowCount() const;

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken ct) override;
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken ct) override;

private:
    using WirePosts = std::vector<pb::PostInfo>;

    std::uint64_t NextRowId() { return ++displayListIndex; }
    void AddHeaderRows(const pb::UserProfile& profile);
    void OnChangeFollowStatus();
    void RemoveFanRows();
    void ResetPostList();
    int FirstPostAreaRow() const;
    void AddPostViewData(const WirePosts& posts);
    void AddPostLogicData(FilterType filter, const WirePosts& posts);
    void AddNoPostsRow();
    void CancelPostLoads();
    std::shared_ptr<Engine::CancellationTokenSource> LinkedSource(Engine::CancellationToken ct) const;
    Engine::Task<pb::UpdateLinksResponse::ResultType> SendLinks();
    bool TrackFirstTime(UserEvent firstEvent);

    ClientUser::ProfileBasicModel* const selfProfileBasicModel;
    AwsFileUploader* const fileUploader;
    Engine::Rx::ReactiveProperty<std::int32_t> followerCount{0};
    Engine::Rx::ReactiveProperty<std::int32_t> followingCount{0};
    Engine::Rx::ReadOnlyReactiveProperty<bool> following;
    Engine::Rx::ReadOnlyReactiveProperty<bool> followed;
    std::map<FilterType, WirePosts> postInfoDic;
    ClientUser::ProfileBasicModel* currentProfileModel = nullptr;
    // Another user's profile, made from the reply; the own one is never held here.
    std::unique_ptr<ClientUser::ProfileBasicModel> otherProfileModel;
    std::string currentMid;
    FilterType currentPostType = pb::GetPostListRequest::ALL;
    std::uint64_t displayListIndex = 0;
    RowCollection displayListData;
    Engine::Rx::Subject<std::uint64_t> updateCellSubject;
    Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum> fanStatus;
    std::uint64_t fanIndex = 0;
    std::map<FilterType, std::string> LastPostIdDic;
    bool isInitLoadingPost = false;
    bool isMoreLoadingPost = false;
    std::shared_ptr<Engine::CancellationTokenSource> profileLoadingCancellation;
    std::shared_ptr<Engine::CancellationTokenSource> initPostLoadingCancellation;
    std::shared_ptr<Engine::CancellationTokenSource> morePostLoadingCancellation;
    Engine::CompositeDisposable profileDisposable;
    // One picture change at a time: a second would take the first one's picture for the old one.
    bool isChangingThumb = false;
    // Cleared first by the destructor: work resumed after it touches nothing of the model.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Profile
