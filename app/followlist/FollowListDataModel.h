#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/social.pb.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::FollowList {

// The two lists, in the order of the tab row.
enum class TabStatus : std::int32_t { Follower = 0, Following = 1 };

using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
// The rows of one list, in display order; the type an AsyncScrollListView binds.
using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

// A tap on a row's status button: whom, their fan club status then, and where the menu goes.
struct UnFollowRequest {
    std::string mid;
    pb::FanclubJoinStatus::Enum status = pb::FanclubJoinStatus::NONE;
    Engine::ObjectRef<Engine::RectTransform> anchor;
};

// The rows of one user's follower and following lists with their paging state. Main thread.
class FollowListDataModel {
public:
    // Rows past this many in one page are dropped, with a warning.
    static constexpr int MaxEntriesOfPage = 200;

    // Everything is borrowed and must outlive the data model.
    FollowListDataModel(const User::IReadOnlyAccount& account, UserFollowModel& followModel, UserFanModel& fanModel);
    ~FollowListDataModel();
    FollowListDataModel(const FollowListDataModel&) = delete;
    FollowListDataModel& operator=(const FollowListDataModel&) = delete;

    RowCollection& FollowerData() { return followerData; }
    RowCollection& FollowingData() { return followingData; }
    RowCollection& DataOf(TabStatus tab) { return tab == TabStatus::Following ? followingData : followerData; }
    // The mids of tapped rows.
    Engine::Rx::Observable<std::string> ProfileObservable() const { return profileSubject; }
    // Taps on the status buttons.
    Engine::Rx::Observable<UnFollowRequest> UnFollowObservable() const { return unFollowSubject; }

    // Replaces both lists with the first pages of `mid`. A missing page is an empty list without
    // a further page. The tab stays as it was.
    void Init(const std::string& mid, const pb::FollowList* followerList, const pb::FollowList* followingList,
              TabStatus defaultTab);
    // Appends the entries of one page to the list its type names, at most MaxEntriesOfPage.
    void AddPage(pb::FollowListType listType, const pb::FollowList& page);
    // Appends one row to the list of that type; nothing for another type.
    void AddData(pb::FollowListType listType, const pb::FollowInfo& followInfo);
    // The loading row at the end of that tab's list, with its next row id.
    void AddLoading(TabStatus tab);
    // Removes the last loading row of that tab's list; nothing when there is none.
    void RemoveLoading(TabStatus tab);
    // Switches the following toggle of the mid, which asks the server; nothing without a toggle.
    void OnFollow(const std::string& mid);
    // Each removes the first row of that user from its list; the row counters stay.
    void RemoveFollowingUser(const std::string& mid);
    void RemoveFollowerUser(const std::string& mid);
    // Empties both lists and forgets the user; the next rows have id 1 again.
    void Dispose();

    std::string Mid;
    TabStatus CurrentTab = TabStatus::Follower;
    bool FollowerHasNext = false;
    bool FollowingHasNext = false;
    // The last_id of the latest page of that list.
    std::string FollowerLastId;
    std::string FollowingLastId;
    // The last row id given out in that list.
    std::uint64_t FollowerListIndex() const { return followerListIndex; }
    std::uint64_t FollowingListIndex() const { return followingListIndex; }

private:
    static void RemoveFirstOf(RowCollection& rows, const std::string& mid);

    RowCollection followerData;
    RowCollection followingData;
    Engine::Rx::Subject<std::string> profileSubject;
    Engine::Rx::Subject<UnFollowRequest> unFollowSubject;
    const User::IReadOnlyAccount& account;
    UserFollowModel& followModel;
    UserFanModel& fanModel;
    std::uint64_t followerListIndex = 0;
    std::uint64_t followingListIndex = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::FollowList
