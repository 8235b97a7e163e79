#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/notification/LocalPushType.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace Tamsine {

// The local notifications the app schedules on the phone, one channel per LocalPushType (none
// for Unknown). Main thread.
class LocalPushService {
public:
    // One notice: title, text and the delay from the moment it is scheduled.
    struct LocalPushData {
        std::string title;
        std::string message;
        Engine::TimeSpan elapsed;
    };
    // A notice kept in the local database: its channel and when it is due (local time).
    struct CachedPush {
        LocalPushType type = LocalPushType::Unknown;
        std::string title;
        std::string message;
        Engine::DateTime time;
    };
    // The cached notices still due, stale ones dropped from the cache.
    using CacheSource = std::function<std::vector<CachedPush>()>;

    // Schedules each notice on the channel of `type`, the delay truncated to whole seconds, badge
    // 1. With isClear, what an existing channel scheduled earlier in this process is cancelled
    // first; a channel made by this call has nothing to cancel. Failures are swallowed.
    void Add(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas);
    // Cancels every scheduled local notification.
    void ClearAll();
    // Cancels everything, then schedules again each cached notice still due.
    void ReregisterActiveLocalPushes();
    // Where ReregisterActiveLocalPushes reads the cached notices; none: nothing is cached.
    void SetCacheSource(CacheSource source) { cacheSource_ = std::move(source); }

    // Channel ids by type; empty for a type without a channel.
    static std::string ChannelId(LocalPushType type);
    // The channel that scheduled the notification with this id in this process; Unknown when none.
    LocalPushType TypeOfSchedule(std::int32_t id) const {
        for (const auto& [type, channel] : channels_)
            for (auto scheduled : channel.scheduleIds)
                if (scheduled == id) return type;
        return LocalPushType::Unknown;
    }

private:
    struct Channel {
        std::vector<std::int32_t> scheduleIds;
    };

    std::map<LocalPushType, Channel> channels_;
    CacheSource cacheSource_;
    std::int32_t nextId_ = 1;
};

}  // namespace Tamsine
