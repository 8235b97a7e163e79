/*
 * Keeps one full activity list per account and cuts filtered pages from it on request. Filtering
 * comes before the offset lookup and the page cut, so offsets and the next-page flag refer to the
 * filtered list. One mutex covers the lists and the page size.
 */
#include "localserver/ActivityStore.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace LocalServer {

void ActivityStore::Set(const std::string& uid, pb::GetNotifyListResponse list) {
    std::lock_guard lock(mutex_);
    lists_[uid] = std::move(list);
}

void ActivityStore::SetPageSize(int size) {
    std::lock_guard lock(mutex_);
    // A size of 0 would give empty pages that still announce a next one, and a negative size would
    // become huge in the cast to size_t in Page.
    pageSize_ = std::max(1, size);
}

int ActivityStore::PageSize() const {
    std::lock_guard lock(mutex_);
    return pageSize_;
}

// MIX is a kind of its own, not a union of the others. Kinds without a case here, such as an
// activity with no event set, show up only under ALL.
bool ActivityStore::Keeps(pb::ActivityFilterType::Enum filter, const pb::Activity& activity) {
    using Case = pb::Activity::EventCase;
    const auto kind = activity.event_case();
    switch (filter) {
        case pb::ActivityFilterType::ALL: return true;
        case pb::ActivityFilterType::COMMENT: return kind == Case::kComment || kind == Case::kCommentReply;
        case pb::ActivityFilterType::LIKE: return kind == Case::kLikePost || kind == Case::kLikeComment;
        case pb::ActivityFilterType::FOLLOW:
            return kind == Case::kFollow || kind == Case::kFriendFollow || kind == Case::kAcceptJoinFanclub;
        case pb::ActivityFilterType::MIX: return kind == Case::kMix;
        case pb::ActivityFilterType::MASH_UP: return kind == Case::kMashUp || kind == Case::kRemashUp;
        default: return false;
    }
}

pb::GetNotifyListResponse ActivityStore::Page(const std::string& uid, const std::string& offsetId,
                                              pb::ActivityFilterType::Enum filter) const {
    std::lock_guard lock(mutex_);
    pb::GetNotifyListResponse page;
    const auto found = lists_.find(uid);
    if (found == lists_.end()) return page;
    const auto& list = found->second;

    // The pointers lead into lists_, so they hold only while the lock is held; the page gets
    // copies.
    std::vector<const pb::Activity*> kept;
    for (const auto& activity : list.activity_list())
        if (Keeps(filter, activity)) kept.push_back(&activity);

    std::size_t start = 0;
    if (!offsetId.empty()) {
        const auto at = std::find_if(kept.begin(), kept.end(), [&](const auto* a) { return a->id() == offsetId; });
        if (at == kept.end()) return page;
        // With 45 kept activities, a page size of 20 and the offset at index 19, start is 20 and
        // end is 40, so a next page is announced. From index 39, start is 40 and end is 45, the
        // last page.
        start = static_cast<std::size_t>(at - kept.begin()) + 1;
    } else {
        *page.mutable_static_notify_list() = list.static_notify_list();
        if (list.has_fanclub_summary()) *page.mutable_fanclub_summary() = list.fanclub_summary();
    }
    const auto end = std::min(kept.size(), start + static_cast<std::size_t>(pageSize_));
    for (auto i = start; i < end; ++i) *page.add_activity_list() = *kept[i];
    page.set_has_next(end < kept.size());
    return page;
}

}  // namespace LocalServer
