#include "app/notification/push/LocalPushService.h"

#include <cmath>
#include <limits>

#include "engine/platform/PushMessaging.h"

namespace Tamsine {
namespace {

// The delay in whole seconds, truncated towards zero and kept within 32 bits.
std::int32_t WholeSecondsOfPush(const Engine::TimeSpan& elapsed) {
    const double seconds = std::trunc(elapsed.TotalSeconds());
    if (seconds >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (seconds <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

std::string LocalPushService::ChannelId(LocalPushType type) {
    switch (type) {
        case LocalPushType::Plumetta:
            return "Plumetta";
        case LocalPushType::TicketExpire:
            return "TicketExpire";
        case LocalPushType::NewLikeChallenge:
            return "NewLikeChallenge";
        default:
            return {};
    }
}

void LocalPushService::Add(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas) {
    try {
        if (ChannelId(type).empty()) return;
        auto& centre = Engine::Platform::PushMessaging::Instance();
        auto found = channels_.find(type);
        if (found == channels_.end()) {
            found = channels_.emplace(type, Channel{}).first;
        } else if (isClear) {
            auto& ids = found->second.scheduleIds;
            for (auto it = ids.rbegin(); it != ids.rend(); ++it) centre.Cancel(*it);
            ids.clear();
        }
        for (const auto& data : datas) {
            const std::int32_t id = nextId_++;
            centre.Schedule({id, data.title, data.message, Engine::DateTime::Now().AddSeconds(WholeSecondsOfPush(data.elapsed))});
            found->second.scheduleIds.push_back(id);
        }
    } catch (...) {
        // Notices already handed over stay scheduled.
    }
}

void LocalPushService::ClearAll() {
    Engine::Platform::PushMessaging::Instance().CancelAll();
    // The platform cancelled them: the channels hold nothing to cancel any more.
    for (auto& [type, channel] : channels_) channel.scheduleIds.clear();
}

void LocalPushService::ReregisterActiveLocalPushes() {
    ClearAll();
    if (!cacheSource_) return;
    std::vector<CachedPush> active;
    try {
        active = cacheSource_();
    } catch (...) {
        return;
    }
    for (const auto& push : active)
        Add(push.type, false, {{push.title, push.message, push.time - Engine::DateTime::Now()}});
}

}  // namespace Tamsine
