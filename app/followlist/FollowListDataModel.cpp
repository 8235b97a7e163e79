/*
 * Turns pages of follow entries into rows for two lists and keeps the cursor from which each list
 * continues. Model hands the first pages to Init and later ones to AddPage; both go through
 * AddData, which feeds the relation to the toggles, builds a row around them and appends it to the
 * list its type names. Profile and status taps leave through the two subjects, while the follow
 * button comes back to OnFollow. Loading rows draw their ids from the same counters as user rows.
 */
#include "app/followlist/FollowListDataModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/IToggleModel.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::FollowList {

using UI::FollowList::FollowListItem;

FollowListDataModel::FollowListDataModel(const User::IReadOnlyAccount& account, UserFollowModel& followModel,
                                         UserFanModel& fanModel)
    : account(account), followModel(followModel), fanModel(fanModel) {}

FollowListDataModel::~FollowListDataModel() {
    *alive = false;
    profileSubject.OnCompleted();
    unFollowSubject.OnCompleted();
}

void FollowListDataModel::Init(const std::string& mid, const pb::FollowList* followerList,
                               const pb::FollowList* followingList, TabStatus) {
    // Must come before the assignment below, because it clears Mid; it also resets the counters,
    // so the new rows start at id 1.
    Dispose();
    Mid = mid;
    // A page the answer lacks leaves its list empty and without a further page.
    FollowerHasNext = FollowingHasNext = false;
    FollowerLastId.clear();
    FollowingLastId.clear();
    // The type written in the page, not its argument position, picks the list and the cursor. A
    // page of a third type sets no cursor and adds no row.
    for (const pb::FollowList* page : {followerList, followingList}) {
        if (!page) continue;
        AddPage(page->list_type(), *page);
        if (page->list_type() == pb::FOLLOWER_LIST) {
            FollowerLastId = page->last_id();
            FollowerHasNext = page->has_next();
        } else if (page->list_type() == pb::FOLLOWING_LIST) {
            FollowingLastId = page->last_id();
            FollowingHasNext = page->has_next();
        }
    }
}

void FollowListDataModel::AddPage(pb::FollowListType listType, const pb::FollowList& page) {
    const int count = std::min(page.list_size(), MaxEntriesOfPage);
    if (page.list_size() > MaxEntriesOfPage)
        Brivel::R7Debug::LogWarning("follow list page of " + std::to_string(page.list_size()) + " entries: only the first " +
                                    std::to_string(MaxEntriesOfPage) + " are listed");
    for (int i = 0; i < count; ++i) AddData(listType, page.list(i));
}

void FollowListDataModel::AddData(pb::FollowListType listType, const pb::FollowInfo& followInfo) {
    const pb::UserProfileSummary& profile = followInfo.profile();
    const std::string& mid = profile.mid();
    // Without a mid the row could neither open a profile nor follow anyone, and its toggles would
    // be shared with every other such entry.
    if (mid.empty()) {
        Brivel::R7Debug::LogWarning("follow list entry without a mid: not listed");
        return;
    }
    // The page's relation is the latest word: every row and screen bound to these toggles follows it.
    followModel.AddFollowingInfo(mid, profile.follow_relation());
    followModel.AddFollowedInfo(mid, profile.follow_relation());
    RowCollection* rows = nullptr;
    std::uint64_t* counter = nullptr;
    if (listType == pb::FOLLOWING_LIST) {
        rows = &followingData;
        counter = &followingListIndex;
    } else if (listType == pb::FOLLOWER_LIST) {
        rows = &followerData;
        counter = &followerListIndex;
    } else {
        // The toggles above have already taken the relation, but no row is added and no id is used
        // up.
        return;
    }
    auto fanStatus = fanModel.AddFanStatus(mid, followInfo.fanclub_join_status());
    // The tap handlers hold a copy of the subject instead of this, since a row can outlive the
    // data model.
    Engine::Rx::Subject<std::string> tapped = profileSubject;
    auto onSelect = [tapped](const std::string& tappedMid) { tapped.OnNext(tappedMid); };
    // A cell may still hold the row after the data model is gone.
    const std::weak_ptr<bool> live = alive;
    auto onFollow = [this, live](const std::string& tappedMid) {
        // The lock fails once the flag is freed, and the flag reads false as soon as the
        // destructor starts; in both cases the tap is dropped.
        if (auto l = live.lock(); l && *l) OnFollow(tappedMid);
    };
    Engine::Rx::Subject<UnFollowRequest> unFollow = unFollowSubject;
    auto onUnFollow = [unFollow](const std::string& tappedMid, pb::FanclubJoinStatus::Enum status,
                                 Engine::ObjectRef<Engine::RectTransform> anchor) {
        unFollow.OnNext(UnFollowRequest{tappedMid, status, std::move(anchor)});
    };
    // The counter rises before use: from 0 the first row gets id 1. Each list counts for itself,
    // so a follower row and a following row can both have id 1.
    auto row = std::make_shared<FollowListItem::Data>(
        ++*counter, mid, profile.thumb_url(), profile.name(), profile.player_code(), profile.follow_relation(),
        std::move(fanStatus), profile.fan_of_self(), std::move(onSelect), std::move(onFollow), std::move(onUnFollow),
        followModel.GetFollowingReactiveProperty(mid), followModel.GetFollowedReactiveProperty(mid));
    // Set before Add, so whoever observes the collection receives a finished row.
    row->IsMine = mid == account.Mid();
    rows->Add(std::move(row));
}

void FollowListDataModel::AddLoading(TabStatus tab) {
    std::uint64_t& counter = tab == TabStatus::Following ? followingListIndex : followerListIndex;
    DataOf(tab).Add(std::make_shared<UI::FollowLoadingItem::Data>(++counter));
}

void FollowListDataModel::RemoveLoading(TabStatus tab) {
    RowCollection& rows = DataOf(tab);
    // Model::MoreLoad appends the new page before its scope exit calls this, so the loading row
    // need not be last: with 20 old rows and 20 new ones it sits at index 20, and the scan from
    // index 40 passes the new rows first.
    for (int i = rows.Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const UI::FollowLoadingItem::Data*>(rows[i].get())) {
            rows.RemoveAt(i);
            return;
        }
    }
}

void FollowListDataModel::OnFollow(const std::string& mid) {
    const auto toggle = followModel.GetFollowingInfoModel(mid);
    if (!toggle) return;
    toggle->SetIsOn(!toggle->IsOn().Value());
}

// Loading rows fail the cast and are skipped. The scan stops at the first match, so a second row
// of the same user stays.
void FollowListDataModel::RemoveFirstOf(RowCollection& rows, const std::string& mid) {
    for (int i = 0; i < rows.Count(); ++i) {
        const auto* row = dynamic_cast<const FollowListItem::Data*>(rows[i].get());
        if (row && row->Mid == mid) {
            rows.RemoveAt(i);
            return;
        }
    }
}

void FollowListDataModel::RemoveFollowingUser(const std::string& mid) { RemoveFirstOf(followingData, mid); }

void FollowListDataModel::RemoveFollowerUser(const std::string& mid) { RemoveFirstOf(followerData, mid); }

// Leaves the cursors and HasNext flags as they are until the next Init. The cleared Mid keeps
// Model::MoreLoad from using them, as it refuses a target that is empty or differs from Mid. The
// subjects stay open, so the data model can be filled again.
void FollowListDataModel::Dispose() {
    followerListIndex = 0;
    followingListIndex = 0;
    Mid.clear();
    followerData.Clear();
    followingData.Clear();
}

}  // namespace Tamsine::FollowList
