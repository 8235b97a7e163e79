#include "app/profile/ProfilePostModel.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "app/network/AwsFileUploader.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/graphics/TextureUtility.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Operators.h"
#include "engine/render/Texture2D.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/ProfileServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Profile {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;
using UI::Profile::ProfileContentListItemData;
using UI::Profile::ProfileEditListItemData;
using UI::Profile::ProfileFanListItemData;
using UI::Profile::ProfileLinkListItemData;
using UI::Profile::ProfileLoadingListItemData;
using UI::Profile::ProfileOtherUserButtonListItemData;
using UI::Profile::ProfilePostGroupListItemData;
using UI::Profile::ProfilePostInitLoadingListItemData;
using UI::Profile::ProfilePostNoneListItemData;
using UI::Profile::ProfilePostTabListItemData;

constexpr int JpegQuality = 75;

std::int32_t SaturatedAdd(std::int32_t value, std::int32_t add) {
    const auto sum = static_cast<std::int64_t>(value) + add;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::shared_ptr<const RequestArgs> DefaultArgs() { return std::make_shared<const RequestArgs>(); }

std::shared_ptr<const RequestArgs> QuietArgs() {
    return std::make_shared<const RequestArgs>(RequestFlag::None, ErrorNotifyRule::Ignore);
}

// The server's answer to an edit, or none when the call failed or the model went away meanwhile.
template <typename Response>
Engine::Task<std::optional<Response>> AnswerOf(std::shared_ptr<bool> isAlive,
                                               Engine::Task<RpcResult<Response>> sending) {
    const auto result = co_await sending;
    if (!*isAlive || result.HasError() || !result.Result) co_return std::nullopt;
    co_return *result.Result;
}

// The reply as the model uses it: its enums drawn through tables, its links capped, and the mid
// the one asked for, so the follow toggles and pages are keyed by the user the screen shows.
pb::UserProfile TakenProfile(const pb::UserProfile& received, const std::string& mid) {
    pb::UserProfile profile = received;
    profile.set_mid(mid);
    if (!pb::LoginStatus_Enum_IsValid(profile.online())) profile.set_online(pb::LoginStatus::OTHER);
    if (!pb::FanclubJoinStatus_Enum_IsValid(profile.fanclub_join_status()))
        profile.set_fanclub_join_status(pb::FanclubJoinStatus::NONE);
    if (profile.links_size() > ProfilePostModel::MaxLinksOfProfile)
        profile.mutable_links()->DeleteSubrange(ProfilePostModel::MaxLinksOfProfile,
                                                profile.links_size() - ProfilePostModel::MaxLinksOfProfile);
    return profile;
}

std::vector<pb::PostInfo> TakenPosts(const google::protobuf::RepeatedPtrField<pb::PostInfo>& received) {
    const int taken = std::min(received.size(), ProfilePostModel::MaxPostsOfPage);
    if (taken < received.size())
        Brivel::R7Debug::LogWarning("profile posts: a page of " + std::to_string(received.size()) + " cut to " +
                                    std::to_string(taken));
    return {received.begin(), received.begin() + taken};
}

bool IsPostAreaRow(const ProfilePostModel::RowRecord& row) {
    const auto* record = row.get();
    return dynamic_cast<const ProfilePostGroupListItemData*>(record) ||
           dynamic_cast<const ProfilePostNoneListItemData*>(record) ||
           dynamic_cast<const ProfileLoadingListItemData*>(record) ||
           dynamic_cast<const ProfilePostInitLoadingListItemData*>(record);
}

// Ends a first-page or next-page load: its flag drops only while it is still the running one.
class LoadEnd {
public:
    LoadEnd(std::shared_ptr<bool> alive, std::shared_ptr<Engine::CancellationTokenSource>& current,
            std::shared_ptr<Engine::CancellationTokenSource> mine, bool& flag)
        : alive(std::move(alive)), current(current), mine(std::move(mine)), flag(flag) {}
    ~LoadEnd() {
        if (!*alive || current != mine) return;
        current = nullptr;
        flag = false;
    }
    LoadEnd(const LoadEnd&) = delete;
    LoadEnd& operator=(const LoadEnd&) = delete;

private:
    std::shared_ptr<bool> alive;
    std::shared_ptr<Engine::CancellationTokenSource>& current;
    std::shared_ptr<Engine::CancellationTokenSource> mine;
    bool& flag;
};

}  // namespace

ProfilePostModel::ProfilePostModel(ClientGetter getClient, ClientUser::ProfileBasicModel* selfProfileBasicModel,
                                   UserFollowModel* followModel, UserFanModel* fanModel,
                                   IReadOnlyFavoritePostModel* favoritePostModel, AwsFileUploader* fileUploader,
                                   const User::IReadOnlyAccount* account,
                                   Engine::Rx::Subject<PostEvent> postEventSubject,
                                   SaveData::ICoordDraftAccessor* coordDraftAccessor,
                                   SaveData::TrackEventCountAccessor* trackEventCountAccessor,
                                   const IMasterHandler* masterHandler, MessageCallback onMessage)
    : Model(followModel, fanModel, favoritePostModel, account, std::move(getClient), std::move(postEventSubject),
            coordDraftAccessor, trackEventCountAccessor, masterHandler, std::move(onMessage)),
      selfProfileBasicModel(selfProfileBasicModel),
      fileUploader(fileUploader) {}

ProfilePostModel::~ProfilePostModel() {
    *alive = false;
    ProfilePostModel::Dispose();
}

bool ProfilePostModel::IsSelf() const {
    if (currentMid.empty()) return false;
    if (account) return account->Mid() == currentMid;
    return selfProfileBasicModel && selfProfileBasicModel->Mid() == currentMid;
}

bool ProfilePostModel::HasPostNext(FilterType filter) const {
    const auto found = LastPostIdDic.find(filter);
    return found != LastPostIdDic.end() && !found->second.empty();
}

void ProfilePostModel::SetCurrentMid(const std::string& mid) {
    if (mid == currentMid) return;
    Clear();
    currentMid = mid;
    if (IsSelf()) currentProfileModel = selfProfileBasicModel;
}

void ProfilePostModel::Clear() {
    // A load still running belongs to the profile being forgotten.
    if (auto loading = std::exchange(profileLoadingCancellation, nullptr)) loading->Cancel();
    CancelPostLoads();
    followerCount.SetValue(0);
    followingCount.SetValue(0);
    postInfoDic.clear();
    LastPostIdDic.clear();
    displayListData.Clear();
    currentProfileModel = nullptr;
    currentMid.clear();
    profileDisposable.Clear();
    following = {};
    followed = {};
    otherProfileModel.reset();
    Model::Clear();
}

void ProfilePostModel::Dispose() {
    Clear();
    Model::Dispose();
}

void ProfilePostModel::CancelPostLoads() {
    isInitLoadingPost = false;
    isMoreLoadingPost = false;
    if (auto running = std::exchange(initPostLoadingCancellation, nullptr)) running->Cancel();
    if (auto running = std::exchange(morePostLoadingCancellation, nullptr)) running->Cancel();
}

std::shared_ptr<Engine::CancellationTokenSource> ProfilePostModel::LinkedSource(Engine::CancellationToken ct) const {
    return std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, allCts->Token()}));
}

Engine::Task<bool> ProfilePostModel::LoadProfile(std::string mid, Engine::CancellationToken ct) {
    const auto isAlive = alive;
    Clear();
    displayListIndex = 0;
    const bool isSelfMid =
        account ? account->Mid() == mid : selfProfileBasicModel && selfProfileBasicModel->Mid() == mid;
    const auto linked = LinkedSource(ct);
    profileLoadingCancellation = linked;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    pb::GetProfileRequest request;
    request.set_mid(mid);
    Engine::Task<RpcResult<pb::GetProfileResponse>> sending = client->ProfileService().GetProfileAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::AllowDuplicate));
    const auto result = co_await sending;
    if (!*isAlive || linked->IsCancellationRequested()) co_return false;
    profileLoadingCancellation = nullptr;
    if (result.HasError() || !result.Result || result.Result->result_type() != pb::GetProfileResponse::SUCCESS)
        co_return false;

    const pb::UserProfile profile = TakenProfile(result.Result->profile(), mid);
    currentMid = mid;
    if (isSelfMid && selfProfileBasicModel) {
        currentProfileModel = selfProfileBasicModel;
    } else {
        otherProfileModel = std::make_unique<ClientUser::ProfileBasicModel>(
            profile, std::vector<pb::EquippedItem>{}, fanModel, isSelfMid);
        currentProfileModel = otherProfileModel.get();
    }
    if (followModel) {
        followModel->AddFollowingInfo(mid, profile.follow_relation());
        followModel->AddFollowedInfo(mid, profile.follow_relation());
        following = followModel->GetFollowingReactiveProperty(mid).value_or(following);
        followed = followModel->GetFollowedReactiveProperty(mid).value_or(followed);
    }
    profileDisposable.Add(following.Subscribe([this](bool on) {
        followerCount.SetValue(SaturatedAdd(followerCount.Value(), on ? 1 : -1));
        OnChangeFollowStatus();
    }));
    profileDisposable.Add(followed.Subscribe([this](bool on) {
        followingCount.SetValue(SaturatedAdd(followingCount.Value(), on ? 1 : -1));
        OnChangeFollowStatus();
    }));
    // Set after subscribing: the current values the subscriptions were handed must not count.
    followerCount.SetValue(profile.follower_count());
    followingCount.SetValue(profile.follow_count());
    AddHeaderRows(profile);
    co_return true;
}

void ProfilePostModel::AddHeaderRows(const pb::UserProfile& profile) {
    const ClientUser::ProfileBasicModel& shown = *currentProfileModel;
    auto content = std::make_shared<ProfileContentListItemData>(NextRowId());
    content->isSelfProfile = IsSelf();
    content->loginStatus = profile.online();
    content->thumbRp = shown.ThumbUrl();
    content->userName = shown.Name();
    content->fanOfMySelf = shown.FanOfSelf();
    content->playerId = shown.Id();
    content->comment = shown.Comment();
    content->postCount = profile.post_count();
    content->followerCount = followerCount;
    content->followingCount = followingCount;
    displayListData.Add(content);

    auto link = std::make_shared<ProfileLinkListItemData>(NextRowId());
    link->firstLink = shown.FirstLink();
    const auto linkCount = shown.Links()
                               .ObserveCountChanged()
                               .Select([](int count) { return static_cast<std::int32_t>(count); })
                               .ToReadOnlyReactiveProperty(static_cast<std::int32_t>(shown.Links().Count()));
    link->linkCount = linkCount;
    profileDisposable.Add(Engine::Disposable::Create([linkCount] { linkCount.Dispose(); }));
    displayListData.Add(link);

    if (IsSelf()) {
        // No fan row on the own profile, whatever a previous profile left in the counter.
        fanIndex = 0;
        displayListData.Add(std::make_shared<ProfileEditListItemData>(NextRowId()));
    } else {
        auto buttons = std::make_shared<ProfileOtherUserButtonListItemData>(NextRowId());
        buttons->following = following;
        buttons->followed = followed;
        displayListData.Add(buttons);
        if (fanModel) fanStatus = fanModel->AddFanStatus(currentMid, profile.fanclub_join_status());
        fanIndex = displayListIndex;
        if (following.Value()) {
            // A row id of its own: the buttons row holds the counter's value as its id.
            auto fan = std::make_shared<ProfileFanListItemData>(NextRowId());
            fan->FanStatus = fanStatus;
            displayListData.Add(fan);
        }
    }
    displayListData.Add(std::make_shared<ProfilePostTabListItemData>(NextRowId()));
}

void ProfilePostModel::OnChangeFollowStatus() {
    if (fanIndex == 0 || fanIndex >= static_cast<std::uint64_t>(displayListData.Count())) return;
    RemoveFanRows();
    if (!following.Value()) return;
    auto fan = std::make_shared<ProfileFanListItemData>(NextRowId());
    fan->FanStatus = fanStatus;
    const auto position = std::min<std::uint64_t>(fanIndex, static_cast<std::uint64_t>(displayListData.Count()));
    displayListData.Insert(static_cast<int>(position), fan);
}

void ProfilePostModel::RemoveFanRows() {
    for (int i = displayListData.Count() - 1; i >= 0; --i)
        if (dynamic_cast<const ProfileFanListItemData*>(displayListData[i].get())) displayListData.RemoveAt(i);
}

void ProfilePostModel::OnFollow(bool isOn) {
    if (!followModel || currentMid.empty()) return;
    if (auto toggle = followModel->GetFollowingInfoModel(currentMid)) toggle->SetIsOn(isOn);
}

int ProfilePostModel::FirstPostAreaRow() const {
    for (int i = 0; i < displayListData.Count(); ++i)
        if (IsPostAreaRow(displayListData[i])) return i;
    return -1;
}

int ProfilePostModel::GroupRowCount() const {
    return static_cast<int>(std::count_if(displayListData.begin(), displayListData.end(), [](const RowRecord& row) {
        return dynamic_cast<const ProfilePostGroupListItemData*>(row.get()) != nullptr;
    }));
}

void ProfilePostModel::ResetPostList() {
    const int first = FirstPostAreaRow();
    if (first < 0) return;
    for (int i = displayListData.Count() - 1; i >= first; --i) displayListData.RemoveAt(i);
    Model::Clear();
}

void ProfilePostModel::AddNoPostsRow() {
    displayListData.Add(std::make_shared<ProfilePostNoneListItemData>(NextRowId()));
}

void ProfilePostModel::AddPostLogicData(FilterType filter, const WirePosts& posts) {
    auto& cached = postInfoDic[filter];
    cached.insert(cached.end(), posts.begin(), posts.end());
}

void ProfilePostModel::RemovePostLogicData(const std::string& removedPostId) {
    for (auto& [filter, posts] : postInfoDic)
        std::erase_if(posts, [&](const pb::PostInfo& post) { return post.post_id() == removedPostId; });
}

void ProfilePostModel::AddPostViewData(const WirePosts& posts) {
    auto scope = IgnoreViewUpdateScope();
    auto next = posts.begin();
    // A post the list holds already is skipped, and the next one takes its slot.
    const auto takeNext = [&]() -> PostInfoPtr {
        while (next != posts.end())
            if (auto listed = AddPostInfo(*next++, false, false)) return listed;
        return nullptr;
    };

    std::shared_ptr<ProfilePostGroupListItemData> last;
    for (int i = displayListData.Count() - 1; i >= 0 && !last; --i)
        last = std::dynamic_pointer_cast<ProfilePostGroupListItemData>(displayListData[i]);
    bool lastGrew = false;
    while (last && static_cast<int>(last->postInfos.size()) < ProfilePostGroupListItemData::MaxGroupCount) {
        auto post = takeNext();
        if (!post) break;
        last->postInfos.push_back({std::move(post)});
        lastGrew = true;
    }
    for (auto post = takeNext(); post;) {
        auto row = std::make_shared<ProfilePostGroupListItemData>(NextRowId());
        do {
            row->postInfos.push_back({std::move(post)});
            post = takeNext();
        } while (post && static_cast<int>(row->postInfos.size()) < ProfilePostGroupListItemData::MaxGroupCount);
        displayListData.Add(row);
    }
    if (lastGrew) {
        // A handler may end the model: the stream and the scope are held here.
        auto announce = updateCellSubject;
        announce.OnNext(last->id);
    }
    scope.Dispose();
}

Engine::Task<void> ProfilePostModel::InitLoadPostList(FilterType postType, Engine::CancellationToken ct) {
    const auto isAlive = alive;
    CancelPostLoads();
    const auto source = LinkedSource(ct);
    initPostLoadingCancellation = source;
    isInitLoadingPost = true;
    const LoadEnd end(isAlive, initPostLoadingCancellation, source, isInitLoadingPost);
    currentPostType = postType;

    if (const auto cached = postInfoDic.find(postType); cached != postInfoDic.end()) {
        ResetPostList();
        const auto posts = cached->second;
        AddPostViewData(posts);
        if (!*isAlive) co_return;
        if (posts.empty()) AddNoPostsRow();
        SetCanMoreLoad(HasPostNext(postType));
        co_return;
    }

    LastPostIdDic[postType] = std::string();
    auto client = getClient ? getClient() : nullptr;
    std::optional<RpcResult<pb::GetPostListResponse>> result;
    if (client) {
        pb::GetPostListRequest request;
        request.set_mid(currentMid);
        request.set_limit(PostListLimit);
        request.set_filter_type(postType);
        request.set_is_pin_to_top(true);
        Engine::Task<RpcResult<pb::GetPostListResponse>> sending = client->PostService().GetPostListAsync(
            std::move(request), std::make_shared<const RequestArgs>(source->Token()));
        result = co_await sending;
        if (!*isAlive || source->IsCancellationRequested()) co_return;
    }

    ResetPostList();
    const bool failed = !result || result->HasError() || !result->Result ||
                        result->Result->result() == pb::GetPostListResponse::NOT_FOUND ||
                        result->Result->post_info().empty();
    if (failed) {
        postInfoDic[postType] = {};
        AddNoPostsRow();
    } else {
        auto posts = TakenPosts(result->Result->post_info());
        postInfoDic[postType] = posts;
        const std::string lastId = result->Result->last_id();
        AddPostViewData(posts);
        if (!*isAlive) co_return;
        LastPostIdDic[postType] = lastId;
    }
    SetCanMoreLoad(HasPostNext(postType));
}

Engine::Task<void> ProfilePostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    if (isInitLoadingPost || isMoreLoadingPost || !HasPostNext(currentPostType)) co_return;
    const auto isAlive = alive;
    const FilterType filter = currentPostType;
    const std::string lastIdSent = LastPostIdDic[filter];
    if (auto running = std::exchange(morePostLoadingCancellation, nullptr)) running->Cancel();
    const auto source = LinkedSource(ct);
    morePostLoadingCancellation = source;
    auto loadingRow = std::make_shared<ProfileLoadingListItemData>(NextRowId());
    displayListData.Add(loadingRow);
    isMoreLoadingPost = true;
    bool added = false;
    {
        const LoadEnd end(isAlive, morePostLoadingCancellation, source, isMoreLoadingPost);
        auto client = getClient ? getClient() : nullptr;
        std::optional<RpcResult<pb::GetPostListResponse>> result;
        if (client) {
            pb::GetPostListRequest request;
            request.set_mid(currentMid);
            request.set_limit(PostListLimit);
            request.set_last_id(lastIdSent);
            request.set_filter_type(filter);
            request.set_is_pin_to_top(true);
            Engine::Task<RpcResult<pb::GetPostListResponse>> sending = client->PostService().GetPostListAsync(
                std::move(request),
                std::make_shared<const RequestArgs>(RequestFlag::None, ErrorNotifyRule::Ignore, source->Token()));
            result = co_await sending;
            if (!*isAlive) co_return;
        }
        if (result && !source->IsCancellationRequested() && !result->HasError() && result->Result) {
            auto posts = TakenPosts(result->Result->post_info());
            AddPostLogicData(filter, posts);
            AddPostViewData(posts);
            if (!*isAlive) co_return;
            // The same continuation again would page in a circle.
            const auto& lastId = result->Result->last_id();
            LastPostIdDic[filter] = lastId == lastIdSent ? std::string() : lastId;
            SetCanMoreLoad(HasPostNext(filter));
            added = true;
        }
        if (const int index = displayListData.IndexOf(loadingRow); index >= 0) displayListData.RemoveAt(index);
    }
    if (added && GroupRowCount() < FilledGroupRowCount && HasPostNext(filter) && currentPostType == filter)
        MoreLoadInternalAsync(ct).Forget();
}

Engine::Task<void> ProfilePostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    const std::string mid = currentMid;
    const FilterType filter = currentPostType;
    Engine::Task<bool> loading = LoadProfile(mid, ct);
    if (!co_await loading) co_return;
    Engine::Task<void> posts = InitLoadPostList(filter, ct);
    co_await posts;
}

bool ProfilePostModel::TrackFirstTime(UserEvent firstEvent) {
    if (!trackEventCountAccessor || trackEventCountAccessor->GetCount(firstEvent) >= 1) return false;
    trackEventCountAccessor->IncrementCount(firstEvent);
    SendUserEvent(firstEvent);
    return true;
}

Engine::Task<pb::UpdateNameResponse::ResultType> ProfilePostModel::ChangeName(std::string newName) {
    const auto isAlive = alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::UpdateNameResponse::NONE;
    pb::UpdateNameRequest request;
    request.set_name(newName);
    Engine::Task<std::optional<pb::UpdateNameResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().UpdateNameAsync(std::move(request), DefaultArgs()));
    const auto result = co_await sending;
    if (!result) co_return pb::UpdateNameResponse::NONE;
    const auto answer = result->result_type();
    if (answer == pb::UpdateNameResponse::SUCCESS) {
        TrackFirstTime(UserEvent::ProfileName1st);
        SendUserEvent(UserEvent::ProfileName);
        if (selfProfileBasicModel) selfProfileBasicModel->name.SetValue(newName);
    }
    co_return answer;
}

Engine::Task<pb::UpdateIntroResponse::ResultType> ProfilePostModel::ChangeComment(std::string newComment) {
    const auto isAlive = alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::UpdateIntroResponse::NONE;
    pb::UpdateIntroRequest request;
    request.set_intro(newComment);
    Engine::Task<std::optional<pb::UpdateIntroResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().UpdateIntroAsync(std::move(request), DefaultArgs()));
    const auto result = co_await sending;
    if (!result) co_return pb::UpdateIntroResponse::NONE;
    const auto answer = result->result_type();
    if (answer == pb::UpdateIntroResponse::SUCCESS) {
        TrackFirstTime(UserEvent::ProfileText1st);
        SendUserEvent(UserEvent::ProfileText);
        if (selfProfileBasicModel) selfProfileBasicModel->comment.SetValue(newComment);
    }
    co_return answer;
}

Engine::Task<pb::CheckPlayerCodeResponse::ResultType> ProfilePostModel::CheckId(std::string newId) {
    if (newId.empty()) co_return pb::CheckPlayerCodeResponse::INVALID_FORMAT;
    if (selfProfileBasicModel && selfProfileBasicModel->Id().Value() == newId)
        co_return pb::CheckPlayerCodeResponse::NONE;
    const auto isAlive = alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::CheckPlayerCodeResponse::NONE;
    pb::CheckPlayerCodeRequest request;
    request.set_player_code(newId);
    Engine::Task<std::optional<pb::CheckPlayerCodeResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().CheckPlayerCodeAsync(std::move(request), QuietArgs()));
    const auto result = co_await sending;
    if (!result) co_return pb::CheckPlayerCodeResponse::NONE;
    co_return result->result_type();
}

Engine::Task<pb::UpdatePlayerCodeResponse::ResultType> ProfilePostModel::ChangeId(std::string newId) {
    const auto isAlive = alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return pb::UpdatePlayerCodeResponse::NONE;
    pb::UpdatePlayerCodeRequest request;
    request.set_player_code(newId);
    Engine::Task<std::optional<pb::UpdatePlayerCodeResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().UpdatePlayerCodeAsync(std::move(request), DefaultArgs()));
    const auto result = co_await sending;
    if (!result) co_return pb::UpdatePlayerCodeResponse::NONE;
    const auto answer = result->result_type();
    if (answer == pb::UpdatePlayerCodeResponse::SUCCESS && selfProfileBasicModel) {
        selfProfileBasicModel->id.SetValue(newId);
        selfProfileBasicModel->idEditableDate.SetValue(
            TimeUtility::ServerTimeToUtcDateTime(result->available_date()));
    }
    co_return answer;
}

Engine::Task<pb::UpdateLinksResponse::ResultType> ProfilePostModel::SendLinks() {
    const auto isAlive = alive;
    auto client = getClient ? getClient() : nullptr;
    if (!client || !selfProfileBasicModel) co_return pb::UpdateLinksResponse::NONE;
    pb::UpdateLinksRequest request;
    for (auto& link : selfProfileBasicModel->CreateProtoLinkModel()) *request.add_links() = std::move(link);
    Engine::Task<std::optional<pb::UpdateLinksResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().UpdateLinksAsync(std::move(request), DefaultArgs()));
    const auto result = co_await sending;
    if (!result) co_return pb::UpdateLinksResponse::NONE;
    co_return result->result_type();
}

Engine::Task<pb::UpdateLinksResponse::ResultType> ProfilePostModel::AddLink(std::string title, std::string url) {
    if (!selfProfileBasicModel) co_return pb::UpdateLinksResponse::NONE;
    const auto isAlive = alive;
    auto link = std::make_shared<ClientUser::ProfileLinkModel>();
    link->Title.SetValue(title);
    link->Url.SetValue(url);
    selfProfileBasicModel->links.Add(link);
    Engine::Task<pb::UpdateLinksResponse::ResultType> sending = SendLinks();
    const auto answer = co_await sending;
    if (!*isAlive) co_return pb::UpdateLinksResponse::NONE;
    // Found again by identity: another edit may have moved it meanwhile.
    if (answer != pb::UpdateLinksResponse::SUCCESS) selfProfileBasicModel->links.Remove(link);
    co_return answer;
}

Engine::Task<pb::UpdateLinksResponse::ResultType> ProfilePostModel::ChangeLink(int index, std::string title,
                                                                              std::string url) {
    if (!selfProfileBasicModel || index < 0 || index >= selfProfileBasicModel->links.Count())
        co_return pb::UpdateLinksResponse::NONE;
    const auto isAlive = alive;
    const auto link = selfProfileBasicModel->links[index];
    const std::string oldTitle = link->Title.Value();
    const std::string oldUrl = link->Url.Value();
    link->Title.SetValue(title);
    link->Url.SetValue(url);
    Engine::Task<pb::UpdateLinksResponse::ResultType> sending = SendLinks();
    const auto answer = co_await sending;
    if (!*isAlive) co_return pb::UpdateLinksResponse::NONE;
    if (answer != pb::UpdateLinksResponse::SUCCESS) {
        link->Title.SetValue(oldTitle);
        link->Url.SetValue(oldUrl);
    }
    co_return answer;
}

Engine::Task<pb::UpdateLinksResponse::ResultType> ProfilePostModel::DeleteLink(int index) {
    if (!selfProfileBasicModel || index < 0 || index >= selfProfileBasicModel->links.Count())
        co_return pb::UpdateLinksResponse::NONE;
    const auto isAlive = alive;
    const auto link = selfProfileBasicModel->links[index];
    selfProfileBasicModel->links.RemoveAt(index);
    Engine::Task<pb::UpdateLinksResponse::ResultType> sending = SendLinks();
    const auto answer = co_await sending;
    if (!*isAlive) co_return pb::UpdateLinksResponse::NONE;
    if (answer != pb::UpdateLinksResponse::SUCCESS) {
        auto& links = selfProfileBasicModel->links;
        links.Insert(std::min(index, links.Count()), link);
    }
    co_return answer;
}

Engine::Task<pb::UpdateThumbResponse::ResultType> ProfilePostModel::ChangeThumb(
    std::shared_ptr<Engine::Texture2D> newTexture) {
    if (!newTexture) co_return pb::UpdateThumbResponse::NONE;
    if (!selfProfileBasicModel || isChangingThumb) {
        Engine::Object::Destroy(newTexture.get());
        co_return pb::UpdateThumbResponse::NONE;
    }
    std::shared_ptr<Engine::Texture2D> opaque;
    try {
        opaque = App::Scripts::Utility::TextureUtility::ConvertTransparentToSolidColor(*newTexture,
                                                                                     Engine::Color::white());
    } catch (const std::exception& error) {
        Brivel::R7Debug::LogWarning(std::string("profile picture not taken: ") + error.what());
    }
    Engine::Object::Destroy(newTexture.get());
    newTexture.reset();
    if (!opaque) co_return pb::UpdateThumbResponse::NONE;

    const auto isAlive = alive;
    isChangingThumb = true;
    struct ChangeEnd {
        std::shared_ptr<bool> alive;
        bool& flag;
        ~ChangeEnd() {
            if (*alive) flag = false;
        }
    } const changeEnd{isAlive, isChangingThumb};
    ClientUser::ProfileBasicModel& own = *selfProfileBasicModel;
    const std::string previousUrl = own.ThumbUrl().Value().first;
    own.SetThumb(std::string(), opaque);
    const auto putBack = [&] { own.SetThumb(previousUrl, nullptr); };

    std::optional<std::string> uploaded;
    if (fileUploader) {
        // Only the re-encoded picture leaves the device, never the source's bytes or metadata.
        const auto jpeg = opaque->EncodeToJPG(JpegQuality);
        if (!jpeg.empty()) {
            Engine::Disposable quiet = fileUploader->NotDisplayLoadingScope();
            Engine::Task<std::optional<std::string>> uploading =
                fileUploader->UploadJpegAsync(std::string(jpeg.begin(), jpeg.end()), pb::USER_THUMB, true);
            uploaded = co_await uploading;
            quiet.Dispose();
            if (!*isAlive) co_return pb::UpdateThumbResponse::NONE;
        }
    }
    auto client = getClient ? getClient() : nullptr;
    if (!uploaded || uploaded->empty() || !client) {
        putBack();
        co_return pb::UpdateThumbResponse::NONE;
    }
    pb::UpdateThumbRequest request;
    request.set_thumb_url(*uploaded);
    Engine::Task<std::optional<pb::UpdateThumbResponse>> sending =
        AnswerOf(isAlive, client->ProfileService().UpdateThumbAsync(std::move(request), QuietArgs()));
    const auto result = co_await sending;
    if (!result) {
        if (*isAlive) putBack();
        co_return pb::UpdateThumbResponse::NONE;
    }
    const auto answer = result->result_type();
    if (answer != pb::UpdateThumbResponse::SUCCESS) {
        putBack();
        co_return answer;
    }
    // Counted only for a picture the server took: a refused one is no change.
    TrackFirstTime(UserEvent::ProfileIcon1st);
    SendUserEvent(UserEvent::ProfileIcon);
    own.SetThumb(*uploaded, nullptr);
    co_return answer;
}

}  // namespace Tamsine::Profile
