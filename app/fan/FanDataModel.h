#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/fanclub.pb.h"

namespace Tamsine::UI {
struct FanMemberListItemData;
struct FanRequestListItemData;
}  // namespace Tamsine::UI

namespace Tamsine::Fan {

// The tabs of the own club.
enum class TabStatus : std::int32_t { Fan = 0, Request = 1 };

using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
// The rows of one list, in display order; the type an AsyncScrollListView binds.
using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

// The rows of the three fan club lists (own club's members and requests, clubs joined) with their
// paging state. Main thread.
class FanDataModel {
public:
    // Entries past this many in one page are dropped, with a warning.
    static constexpr int MaxEntriesOfPage = 200;

    FanDataModel();
    ~FanDataModel();
    FanDataModel(const FanDataModel&) = delete;
    FanDataModel& operator=(const FanDataModel&) = delete;

    RowCollection& MemberList() { return memberList; }
    RowCollection& RequestList() { return requestList; }
    RowCollection& FanList() { return fanList; }
    const RowCollection& MemberList() const { return memberList; }
    const RowCollection& RequestList() const { return requestList; }
    const RowCollection& FanList() const { return fanList; }
    // A tapped row's mid.
    Engine::Rx::Observable<std::string> ProfileObservable() const { return profileSubject; }
    // A member row's menu button: (mid, isMyFanClub).
    Engine::Rx::Observable<std::pair<std::string, bool>> OptionObservable() const { return optionSubject; }
    // A request row's accept (true) or reject (false) button: (mid, accept).
    Engine::Rx::Observable<std::pair<std::string, bool>> AcceptOrRejectObservable() const {
        return acceptOrRejectSubject;
    }

    // Appends the page's entries as member rows (own club when isMyFanClub, else joined clubs) and
    // takes its has_next and last join time; an absent page is empty without a further page.
    void FillMembers(RowCollection& list, const pb::FanclubListInfoList* page, bool isMyFanClub);
    // The same for join requests, with the last request time.
    void FillRequests(const pb::FanclubListInfoList* page);
    // A further page of the own club for that tab: the entries of both lists in the response become
    // that tab's rows. A page without entries ends the tab's paging.
    void AppendFurtherPage(TabStatus tab, const pb::GetMyFanclubInfoResponse& response);
    // A further page of the joined clubs; one without entries ends the paging.
    void AppendJoinedPage(const pb::GetJoinedFanclubListResponse& response);
    // A member row at the end of that list (memberList or fanList), with its next id.
    void AddMember(RowCollection& list, const std::string& mid, const std::string& thumbUrl,
                   const std::string& userName, bool fanOfSelf, Engine::DateTime date, bool isMyFanClub);
    // The first member row of that list with this mid, or null.
    std::shared_ptr<UI::FanMemberListItemData> FindMember(const RowCollection& list, const std::string& mid) const;
    // The first request row with this mid, or null.
    std::shared_ptr<UI::FanRequestListItemData> FindRequest(const std::string& mid) const;
    // Remove the first such row; false when there was none.
    bool RemoveMember(RowCollection& list, const std::string& mid);
    bool RemoveRequest(const std::string& mid);
    // A loading row at the end of that list, with its next id.
    void AddLoading(RowCollection& list);
    // Removes the last loading row of that list; nothing when there is none.
    void RemoveLoading(RowCollection& list);
    // Empties the three lists; the next rows have id 1 again. Paging state stays.
    void Clear();

    TabStatus CurrentTab = TabStatus::Fan;
    bool MemberHasNext = false;
    bool RequestHasNext = false;
    bool FanHasNext = false;
    // ms since 1970 UTC of the last loaded entry of that list; 0 when none.
    std::int64_t MemberLastTime = 0;
    std::int64_t RequestLastTime = 0;
    std::int64_t FanLastTime = 0;

private:
    std::uint64_t& CounterOf(const RowCollection& list);
    void AddMember(RowCollection& list, const pb::UserProfileSummary& profile, std::int64_t joinTime, bool isMyFanClub);
    void AddRequest(RowCollection& list, const pb::FanclubListInfo& info);
    // Appends the listed entries of the page (at most MaxEntriesOfPage), having first set the
    // list's paging state from them.
    void AppendPage(RowCollection& list, const pb::FanclubListInfoList& page, bool asRequests, bool isMyFanClub,
                    bool& hasNext, std::int64_t& lastTime);
    void AppendEntries(RowCollection& list, const pb::FanclubListInfoList& page, int count, bool asRequests,
                       bool isMyFanClub);

    RowCollection memberList;
    RowCollection requestList;
    RowCollection fanList;
    Engine::Rx::Subject<std::string> profileSubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> optionSubject;
    Engine::Rx::Subject<std::pair<std::string, bool>> acceptOrRejectSubject;
    std::uint64_t memberListIndex = 0;
    std::uint64_t requestListIndex = 0;
    std::uint64_t fanListIndex = 0;
};

}  // namespace Tamsine::Fan
