#pragma once

#include <memory>
#include <string>

#include "app/notification/push/LocalPushService.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

class PushAnalyticsCore;
namespace SaveData {
class LocalPushCacheAccessor;
}

// Push notifications: once the push and analytics core is usable and push messaging is enabled,
// the phone's push token is published on TokenObservable. Main thread.
class PushService {
public:
    PushService(std::shared_ptr<PushAnalyticsCore> core, SaveData::LocalPushCacheAccessor& localPushCacheAccessor);
    ~PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    Engine::Rx::Observable<std::string> TokenObservable() const { return tokenSubject_; }
    // Removes every shown notification and the badge.
    void ClearDeliveredAndBadge();
    LocalPushService& Local() { return local_; }

private:
    static Engine::Task<void> WaitForToken(std::shared_ptr<bool> alive, std::shared_ptr<PushAnalyticsCore> core,
                                           Engine::Rx::Subject<std::string> tokenSubject);

    std::shared_ptr<PushAnalyticsCore> core_;
    // The cache the local pushes are kept in, handed to the local push service.
    [[maybe_unused]] SaveData::LocalPushCacheAccessor& localPushCacheAccessor_;
    LocalPushService local_;
    Engine::Rx::Subject<std::string> tokenSubject_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
