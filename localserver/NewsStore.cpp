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

pb::GetNewsListResponse NewsStore::NewsPage(const std::string& offsetId, std::int64_t nowMs,
                                            const std::vector<std::string>& alreadyRead) const {
    const auto read = [&](const std::string& id) {
        return std::find(alreadyRead.begin(), alreadyRead.end(), id) != alreadyRead.end();
    };
    std::lock_guard lock(mutex_);
    std::vector<const pb::NewsInfo*> published;
    for (const auto& entry : news_)
        if (Published(entry.expireTimeMs, nowMs)) published.push_back(&entry.info);
    pb::GetNewsListResponse page;
    page.set_unread_count(static_cast<std::int32_t>(
        std::count_if(published.begin(), published.end(), [&](const auto* info) { return !read(info->id()); })));
    std::size_t start = 0;
    if (!offsetId.empty()) {
        const auto at = std::find_if(published.begin(), published.end(),
                                     [&](const auto* info) { return info->id() == offsetId; });
        if (at == published.end()) return page;
        start = static_cast<std::size_t>(at - published.begin()) + 1;
    }
    const auto end = std::min(published.size(), start + static_cast<std::size_t>(pageSize_));
    for (auto i = start; i < end; ++i) {
        auto* info = page.add_news_list();
        *info = *published[i];
        info->set_is_read(read(info->id()));
    }
    page.set_has_next(end < published.size());
    return page;
}

bool NewsStore::HasNews(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(news_.begin(), news_.end(), [&](const NewsEntry& entry) { return entry.info.id() == id; });
}

void NewsStore::SetPageSize(int size) {
    std::lock_guard lock(mutex_);
    pageSize_ = std::max(1, size);
}

int NewsStore::PageSize() const {
    std::lock_guard lock(mutex_);
    return pageSize_;
}

std::vector<pb::ScheduleInfo> NewsStore::PublishedSchedules(std::int64_t nowMs) const {
    std::vector<pb::ScheduleInfo> published;
    std::lock_guard lock(mutex_);
    for (const auto& entry : schedules_)
        if (Published(entry.expireTimeMs, nowMs)) published.push_back(entry.info);
    return published;
}

}  // namespace LocalServer
