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
    // Why the entry cannot be added (an empty or taken id; a schedule may have no id); nothing
    // when added.
    std::optional<std::string> AddNews(NewsEntry entry);
    std::optional<std::string> AddSchedule(ScheduleEntry entry);

    // The notice while it is published at `nowMs`.
    std::optional<pb::NewsInfo> PublishedNews(const std::string& id, std::int64_t nowMs) const;
    // The notices published at `nowMs` that must open by themselves (`is_force`), leaving out those
    // in `alreadyRead`.
    std::vector<pb::NewsInfo> ForcedNews(std::int64_t nowMs, const std::vector<std::string>& alreadyRead) const;
    // The schedules published at `nowMs`.
    std::vector<pb::ScheduleInfo> PublishedSchedules(std::int64_t nowMs) const;

    // True while the entry's term has not ended at `nowMs`.
    static bool Published(std::int64_t expireTimeMs, std::int64_t nowMs) {
        return expireTimeMs == 0 || nowMs < expireTimeMs;
    }

private:
    mutable std::mutex mutex_;
    std::vector<NewsEntry> news_;
    std::vector<ScheduleEntry> schedules_;
};

}  // namespace LocalServer
