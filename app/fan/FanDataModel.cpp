#include "app/fan/FanDataModel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/fan/FanListRows.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Fan {

namespace {

using MemberRow = UI::FanMemberListItemData;
using RequestRow = UI::FanRequestListItemData;

// The entries of a page that are listed; the rest are dropped with a warning.
int ListedCount(const pb::FanclubListInfoList& page, const char* what) {
    if (page.list_size() <= FanDataModel::MaxEntriesOfPage) return page.list_size();
    Brivel::R7Debug::LogWarning(std::string(what) + " page of " + std::to_string(page.list_size()) +
                                " entries: only the first " + std::to_string(FanDataModel::MaxEntriesOfPage) +
                                " are listed");
    return FanDataModel::MaxEntriesOfPage;
}

// Takes the page's has-next and the time of its last listed entry; returns how many are listed.
// The cursor passes every listed entry, also one without a mid, so no page comes twice; entries cut
// from an over-long page come again after it.
int TakePagingState(const pb::FanclubListInfoList& page, bool requests, bool& hasNext, std::int64_t& lastTime) {
    const int count = ListedCount(page, requests ? "fan club request" : "fan club member");
    if (count > 0) {
        const pb::FanclubListInfo& last = page.list(count - 1);
        lastTime = requests ? last.request_time() : last.join_time();
    }
    hasNext = page.has_next() || count < page.list_size();
    return count;
}

}  // namespace

FanDataModel::FanDataModel() = default;

FanDataModel::~FanDataModel() = default;

std::uint64_t& FanDataModel::CounterOf(const RowCollection& list) {
    if (&list == &requestList) return requestListIndex;
    if (&list == &fanList) return fanListIndex;
    return memberListIndex;
}

void FanDataModel::AddMember(RowCollection& list, const pb::UserProfileSummary& profile, std::int64_t joinTime,
                             bool isMyFanClub) {
    AddMember(list, profile.mid(), profile.thumb_url(), profile.name(), profile.fan_of_self(),
              TimeUtility::ServerTimeToUtcDateTime(joinTime), isMyFanClub);
}

void FanDataModel::AddMember(RowCollection& list, const std::string& mid, const std::string& thumbUrl,
                             const std::string& userName, bool fanOfSelf, Engine::DateTime date, bool isMyFanClub) {
    // Handles of the subjects: a row a cell still holds may be tapped after the model has gone.
    const Engine::Rx::Subject<std::string> profile = profileSubject;
    const Engine::Rx::Subject<std::pair<std::string, bool>> option = optionSubject;
    list.Add(std::make_shared<MemberRow>(
        ++CounterOf(list), mid, thumbUrl, userName, fanOfSelf, date,
        [profile](const std::string& tapped) { profile.OnNext(tapped); },
        [option](const std::pair<std::string, bool>& menu) { option.OnNext(menu); }, isMyFanClub));
}

void FanDataModel::AddRequest(RowCollection& list, const pb::FanclubListInfo& info) {
    const pb::UserProfileSummary& profile = info.profile_summary();
    const Engine::Rx::Subject<std::string> tap = profileSubject;
    const Engine::Rx::Subject<std::pair<std::string, bool>> action = acceptOrRejectSubject;
    list.Add(std::make_shared<RequestRow>(
        ++CounterOf(list), profile.mid(), profile.thumb_url(), profile.name(), profile.fan_of_self(),
        TimeUtility::ServerTimeToUtcDateTime(info.request_time()),
        TimeUtility::ServerTimeToUtcDateTime(info.expire_time()),
        [tap](const std::string& tapped) { tap.OnNext(tapped); },
        [action](const std::pair<std::string, bool>& answer) { action.OnNext(answer); }));
}

void FanDataModel::AppendEntries(RowCollection& list, const pb::FanclubListInfoList& page, int count, bool asRequests,
                                 bool isMyFanClub) {
    for (int index = 0; index < count; ++index) {
        const pb::FanclubListInfo& info = page.list(index);
        // Without a mid a row could open no profile and answer no request.
        if (info.profile_summary().mid().empty()) {
            Brivel::R7Debug::LogWarning("fan club entry without a mid: not listed");
            continue;
        }
        if (asRequests)
            AddRequest(list, info);
        else
            AddMember(list, info.profile_summary(), info.join_time(), isMyFanClub);
    }
}

void FanDataModel::AppendPage(RowCollection& list, const pb::FanclubListInfoList& page, bool asRequests,
                              bool isMyFanClub, bool& hasNext, std::int64_t& lastTime) {
    // The paging state is final before the first row goes in: a bound list may ask for the next
    // page from inside that row's insertion.
    const int count = TakePagingState(page, asRequests, hasNext, lastTime);
    AppendEntries(list, page, count, asRequests, isMyFanClub);
}

void FanDataModel::FillMembers(RowCollection& list, const pb::FanclubListInfoList* page, bool isMyFanClub) {
    const bool joined = &list == &fanList;
    bool& hasNext = joined ? FanHasNext : MemberHasNext;
    std::int64_t& lastTime = joined ? FanLastTime : MemberLastTime;
    lastTime = 0;
    if (!page) {
        hasNext = false;
        return;
    }
    AppendPage(list, *page, false, isMyFanClub, hasNext, lastTime);
}

void FanDataModel::FillRequests(const pb::FanclubListInfoList* page) {
    RequestLastTime = 0;
    if (!page) {
        RequestHasNext = false;
        return;
    }
    AppendPage(requestList, *page, true, false, RequestHasNext, RequestLastTime);
}

void FanDataModel::AppendFurtherPage(TabStatus tab, const pb::GetMyFanclubInfoResponse& response) {
    const bool requests = tab == TabStatus::Request;
    RowCollection& list = requests ? requestList : memberList;
    bool& hasNext = requests ? RequestHasNext : MemberHasNext;
    std::int64_t& lastTime = requests ? RequestLastTime : MemberLastTime;
    // The server fills the list named by the request; whatever either list holds continues the tab
    // it was asked for.
    std::vector<const pb::FanclubListInfoList*> pages;
    if (response.has_member_list() && response.member_list().list_size() > 0) pages.push_back(&response.member_list());
    if (response.has_request_list() && response.request_list().list_size() > 0)
        pages.push_back(&response.request_list());
    // An empty page cannot move the cursor: asking again would get the same empty page, forever
    // once its removed loading row brings the end of the list back into view.
    if (pages.empty()) {
        hasNext = false;
        return;
    }
    // The last list with entries gives the paging state, set before any row goes in.
    std::vector<int> counts;
    for (const pb::FanclubListInfoList* page : pages) counts.push_back(TakePagingState(*page, requests, hasNext, lastTime));
    for (std::size_t i = 0; i < pages.size(); ++i) AppendEntries(list, *pages[i], counts[i], requests, !requests);
}

void FanDataModel::AppendJoinedPage(const pb::GetJoinedFanclubListResponse& response) {
    if (!response.has_list() || response.list().list_size() == 0) {
        FanHasNext = false;
        return;
    }
    AppendPage(fanList, response.list(), false, false, FanHasNext, FanLastTime);
}

void FanDataModel::AddLoading(RowCollection& list) {
    list.Add(std::make_shared<UI::FollowLoadingItem::Data>(++CounterOf(list)));
}

void FanDataModel::RemoveLoading(RowCollection& list) {
    for (int index = list.Count() - 1; index >= 0; --index) {
        if (dynamic_cast<const UI::FollowLoadingItem::Data*>(list[index].get())) {
            list.RemoveAt(index);
            return;
        }
    }
}

std::shared_ptr<UI::FanMemberListItemData> FanDataModel::FindMember(const RowCollection& list,
                                                                    const std::string& mid) const {
    for (const auto& row : list)
        if (auto member = std::dynamic_pointer_cast<MemberRow>(row); member && member->Mid == mid) return member;
    return nullptr;
}

std::shared_ptr<UI::FanRequestListItemData> FanDataModel::FindRequest(const std::string& mid) const {
    for (const auto& row : requestList)
        if (auto request = std::dynamic_pointer_cast<RequestRow>(row); request && request->Mid == mid) return request;
    return nullptr;
}

bool FanDataModel::RemoveMember(RowCollection& list, const std::string& mid) {
    const auto row = FindMember(list, mid);
    return row && list.Remove(row);
}

bool FanDataModel::RemoveRequest(const std::string& mid) {
    const auto row = FindRequest(mid);
    return row && requestList.Remove(row);
}

void FanDataModel::Clear() {
    memberList.Clear();
    requestList.Clear();
    fanList.Clear();
    memberListIndex = 0;
    requestListIndex = 0;
    fanListIndex = 0;
}

}  // namespace Tamsine::Fan
