#include "localserver/NewsStore.h"

#include <algorithm>

namespace LocalServer {

std::optional<std::string> NewsStore::AddNews(NewsEntry entry) {
    if (entry.info.id().empty()) return "has no id";
    std::lock_guard lock(mutex_);
    for (const auto& known : news_)
        if (known.info.id() == entry.info.id()) return "the news id " + entry.info.id() + " is taken";
    news_.push_back(std::move(entry));
    return std::nullopt;
}

std::optional<std::string> NewsStore::AddSchedule(ScheduleEntry entry) {
    std::lock_guard lock(mutex_);
    for (const auto& known : schedules_)
        if (!entry.info.schedule_id().empty() && known.info.schedule_id() == entry.info.schedule_id())
            return "the schedule id " + entry.info.schedule_id() + " is taken";
    schedules_.push_back(std::move(entry));
    return std::nullopt;
}

std::optional<pb::NewsInfo> NewsStore::PublishedNews(const std::string& id, std::int64_t nowMs) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : news_)
        if (entry.info.id() == id) {
            if (!Published(entry.expireTimeMs, nowMs)) return std::nullopt;
            return entry.info;
        }
    return std::nullopt;
}

std::vector<pb::NewsInfo> NewsStore::ForcedNews(std::int64_t nowMs, const std::vector<std::string>& alreadyRead) const {
    std::vector<pb::NewsInfo> forced;
    std::lock_guard lock(mutex_);
    for (const auto& entry : news_) {
        if (!entry.info.is_force() || !Published(entry.expireTimeMs, nowMs)) continue;
        if (std::find(alreadyRead.begin(), alreadyRead.end(), entry.info.id()) != alreadyRead.end()) continue;
        forced.push_back(entry.info);
    }
    return forced;
}

std::vector<pb::ScheduleInfo> NewsStore::PublishedSchedules(std::int64_t nowMs) const {
    std::vector<pb::ScheduleInfo> published;
    std::lock_guard lock(mutex_);
    for (const auto& entry : schedules_)
        if (Published(entry.expireTimeMs, nowMs)) published.push_back(entry.info);
    return published;
}

}  // namespace LocalServer
