#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "proto/activity_notify.pb.h"

namespace LocalServer {

// Each account's activity notification list, as GetNotifyList pages it. Thread-safe.
class ActivityStore {
public:
    static constexpr int DefaultPageSize = 20;

    // The account's notices, activities (newest first, as listed) and fan-club summary; replaces
    // what the account had.
    void Set(const std::string& uid, pb::GetNotifyListResponse list);
    // Activities per page, from 1.
    void SetPageSize(int size);
    int PageSize() const;

    // One page for the account: the activities the filter keeps, from the one after `offsetId`
    // (empty: from the first); an id the filtered list does not hold gives an empty page without a
    // next one. Notices and the fan-club summary come only with a first page.
    pb::GetNotifyListResponse Page(const std::string& uid, const std::string& offsetId,
                                   pb::ActivityFilterType::Enum filter) const;

    // Whether the filter keeps an activity of that kind.
    static bool Keeps(pb::ActivityFilterType::Enum filter, const pb::Activity& activity);

private:
    mutable std::mutex mutex_;
    std::map<std::string, pb::GetNotifyListResponse> lists_;
    int pageSize_ = DefaultPageSize;
};

}  // namespace LocalServer
