/*
 * Turns a post's likers into list rows tied to the shared follow and fan models. Liker rows and
 * loading rows share one collection and one id counter. Row taps go out through profileSubject,
 * while follow taps come back to OnFollow as long as the alive token exists.
 */
#include "app/likelist/LikeListDataModel.h"

#include <utility>

#include "app/ui/userlist/LikeListRows.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"

namespace Tamsine::LikeList {

using UI::LikeList::LikeListItemData;

LikeListDataModel::LikeListDataModel(const User::IReadOnlyAccount& account, UserFollowModel& followModel,
                                     UserFanModel& fanModel)
    : account(account), followModel(followModel), fanModel(fanModel) {}

LikeListDataModel::~LikeListDataModel() { profileSubject.OnCompleted(); }

void LikeListDataModel::Init(const std::string& postId,
                             const google::protobuf::RepeatedPtrField<pb::LikeInfo>& likes) {
    // Dispose clears PostId before the assignment, so postId must not refer to PostId itself.
    Dispose();
    PostId = postId;
    for (const pb::LikeInfo& like : likes) AddData(like);
}

void LikeListDataModel::AddData(const pb::LikeInfo& likeInfo) {
    const pb::UserProfileSummary& profile = likeInfo.profile();
    const std::string& mid = profile.mid();
    // A toggle made earlier in this run (a follow from another screen) knows better than the page.
    if (!followModel.GetFollowingInfoModel(mid)) followModel.AddFollowingInfo(mid, profile.follow_relation());
    if (!followModel.GetFollowedInfoModel(mid)) followModel.AddFollowedInfo(mid, profile.follow_relation());
    auto fanStatus = fanModel.AddFanStatus(mid, likeInfo.fanclub_join_status());
    // The handler holds the subject rather than this, so unlike onFollow it needs no alive check.
    Engine::Rx::Subject<std::string> tapped = profileSubject;
    auto onSelect = [tapped](const std::string& tappedMid) { tapped.OnNext(tappedMid); };
    // A cell may still hold the row after the data model is gone.
    std::weak_ptr<bool> live = alive;
    auto onFollow = [this, live](const std::string& tappedMid) {
        if (!live.expired()) OnFollow(tappedMid);
    };
    listData.Add(std::make_shared<LikeListItemData>(
        ++listIndex, mid, profile.thumb_url(), profile.name(), profile.player_code(), profile.follow_relation(),
        std::move(fanStatus), profile.fan_of_self(), likeInfo.fan_of_post_owner(),
        TimeUtility::ServerTimeToUtcDateTime(likeInfo.like_time()), std::move(onSelect), std::move(onFollow),
        followModel.GetFollowingReactiveProperty(mid), followModel.GetFollowedReactiveProperty(mid),
        !mid.empty() && mid == account.Mid()));
}

// The loading row uses up an id: after 20 likers it gets 21, and the next liker 22 even once it is
// removed.
void LikeListDataModel::AddLoading() { listData.Add(std::make_shared<UI::LikeLoadingItemData>(++listIndex)); }

void LikeListDataModel::RemoveLoading() {
    // Model::MoreLoad appends the new likers before removing the loading row, so that row may sit
    // in the middle and has to be searched for.
    for (int i = listData.Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const UI::LikeLoadingItemData*>(listData[i].get())) {
            listData.RemoveAt(i);
            return;
        }
    }
}

void LikeListDataModel::OnFollow(const std::string& mid) {
    const auto toggle = followModel.GetFollowingInfoModel(mid);
    if (!toggle) return;
    toggle->SetIsOn(!toggle->IsOn().Value());
}

// Leaves HasNext and LastId to the caller and keeps profileSubject open, so subscribers survive a
// refill through Init; the destructor completes it.
void LikeListDataModel::Dispose() {
    listData.Clear();
    listIndex = 0;
    PostId.clear();
}

}  // namespace Tamsine::LikeList
