#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "proto/news.pb.h"

namespace LocalServer {

// A notice as published, and when it stops being published.
struct NewsEntry {
    pb::NewsInfo info;
    std::int64_t expireTimeMs = 0;  // Unix ms from which it is no longer published; 0 for no end
};

// A monthly schedule as published, and when it stops being published.
struct ScheduleEntry {
    pb::ScheduleInfo info;
    std::int64_t expireTimeMs = 0;  // as NewsEntry's
};

// The operator's notices and schedules, in the order they were added. Thread-safe.
class NewsStore {
public:
    static constexpr int DefaultPageSize = 10;

    // Why the entry cannot be added (an empty or taken id; a schedule may have no id); nothing
    // when added.
    std::optional<std::string> AddNews(NewsEntry entry);
    std::optional<std::string> AddSchedule(ScheduleEntry entry);

    // Whether a notice with that id was added, published or not.
    bool HasNews(const std::string& id) const;
    // The notice while it is published at `nowMs`.
    std::optional<pb::NewsInfo> PublishedNews(const std::string& id, std::int64_t nowMs) const;
    // The notices published at `nowMs` that must open by themselves (`is_force`), leaving out those
    // in `alreadyRead`.
    std::vector<pb::NewsInfo> ForcedNews(std::int64_t nowMs, const std::vector<std::string>& alreadyRead) const;
    // One page of the notices published at `nowMs`, in the order they were added: from the one
    // after `offsetId` (the first page for an empty one; an empty page for an id not among them),
    // is_read from `alreadyRead`; unread_count counts every published notice not in it.
    pb::GetNewsListResponse NewsPage(const std::string& offsetId, std::int64_t nowMs,
                                     const std::vector<std::string>& alreadyRead) const;
    // From 1; smaller sizes are taken as 1.
    void SetPageSize(int size);
    int PageSize() const;
    // The schedules published at `nowMs`.
    std::vector<pb::ScheduleInfo> PublishedSchedules(std::int64_t nowMs) const;

    // True while the entry's term has not ended at `nowMs`.
    static bool Published(std::int64_t expireTimeMs, std::int64_t nowMs) {
        return expireTimeMs == 0 || nowMs < expireTimeMs;
    }

private:
    mutable std::mutex mutex_;
    std::vector<NewsEntry> news_;
    int pageSize_ = DefaultPageSize;
    std::vector<ScheduleEntry> schedules_;
};

}  // namespace LocalServer
