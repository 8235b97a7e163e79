#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/notification/LocalPushType.h"
#include "engine/core/TimeSpan.h"
#include "framework/localpush/LocalPushService.h"

namespace Tamsine {

namespace SaveData {
class LocalPushCacheAccessor;
}

// The local notifications the app schedules on the phone, one channel per LocalPushType (none
// for Unknown), some of them kept in the signed-in user's cache to be scheduled again after the
// next sign-in. Main thread.
class LocalPushService {
public:
    // One notice: title, text and the delay from the moment it is scheduled.
    struct LocalPushData {
        std::string title;
        std::string message;
        Engine::TimeSpan elapsed;
    };

    // The channels of the app by type; Unknown has none.
    static const std::map<LocalPushType, Brivel::LocalPush::LocalPushChannelData>& ChannelDataDict();

    // Clears what is shown at once.
    explicit LocalPushService(SaveData::LocalPushCacheAccessor& localPushCacheAccessor);
    LocalPushService(const LocalPushService&) = delete;
    LocalPushService& operator=(const LocalPushService&) = delete;

    // Schedules each notice on the channel of `type`, the delay truncated to whole seconds (kept
    // within 32 bits; a negative one fires at once), badge 1. With isClear, what an existing
    // channel scheduled earlier in this process is cancelled first; a channel made by this call
    // has nothing to cancel. Nothing is cached. Failures are swallowed.
    void Add(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas);
    // Add, and the notices scheduled kept in the cache; with isClear the cached ones of the type
    // go first. A type without a channel schedules and caches nothing.
    void AddAndCache(LocalPushType type, bool isClear, const std::vector<LocalPushData>& dataParams);
    // Cancels every local notification of the app; the cache stays.
    void ClearAll();
    // Cancels everything, then schedules again each cached notice still due.
    void ReregisterActiveLocalPushes();

private:
    // Add's work; answers how many of the notices, from the first, were scheduled.
    std::size_t Schedule(LocalPushType type, bool isClear, const std::vector<LocalPushData>& datas);
    // The channel of the type, made on first use; none for a type without an entry.
    std::shared_ptr<Brivel::LocalPush::Channel> AddChannel(LocalPushType type);

    Brivel::LocalPush::LocalPushService service_;
    std::map<LocalPushType, std::shared_ptr<Brivel::LocalPush::Channel>> channels_;
    SaveData::LocalPushCacheAccessor& localPushCacheAccessor_;
};

}  // namespace Tamsine
