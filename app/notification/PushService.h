#pragma once

#include <memory>
#include <string>

#include "app/notification/RemotePushService.h"
#include "app/notification/push/LocalPushService.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

class PushAnalyticsCore;
namespace SaveData {
class LocalPushCacheAccessor;
}

// Everything about notifications from outside the app: the push token (TokenObservable), push
// messages received while the app runs (shown at once as local notices), the notification
// permission Android 13 and later ask for, and the notices in the tray. Owns the local
// notification service. Main thread.
class PushService {
public:
    // The counts of notification-screen openings at which it offers the permission dialog.
    static constexpr int PushNotificationInitialCount = 0;
    static constexpr int PushNotificationRemindCount = 15;
    static constexpr const char* AndroidNotificationPermissionKey = "android.permission.POST_NOTIFICATIONS";

    PushService(std::shared_ptr<PushAnalyticsCore> core, SaveData::LocalPushCacheAccessor& localPushCacheAccessor);
    // Disposes.
    ~PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    LocalPushService& Local() { return local_; }
    Engine::Rx::Observable<std::string> TokenObservable() const { return remoteService_->TokenObservable(); }

    // True below Android 13; from 13 on whether the permission is granted.
    bool IsAlreadyAskAuthorization() const;
    // Below Android 13 true after one turn of the main loop. From 13 on the user's answer to the
    // permission prompt: true for granted and for a plain denial (the caller goes on to the push
    // client's own request), false for never-ask-again or any failure.
    Engine::Task<bool> RequestAuthorizationAsync();
    // Once the core is valid: the push client's own permission request when still missing on
    // Android 13 and later, then the token registration. Failures are dropped; ends early when
    // push is off, the core failed, or the token is cancelled.
    Engine::Task<void> InitializeAsync(Engine::CancellationToken token);
    // Whether the app may post notifications, on every version.
    bool Authorized() const;
    // Removes every shown notification and the badge.
    void ClearDeliveredAndBadge();
    // The remote service first, then the subscriptions. Once.
    void Dispose();

private:
    // The SDK level goes through the host bridge; it cannot change while the app runs, so it is read once.
    static bool ReadIsAndroid13OrNewer();
    void OnMessage(const RemotePushService::Notification& notification);
    static Engine::Task<void> Initialize(std::shared_ptr<bool> alive, std::shared_ptr<PushAnalyticsCore> core,
                                         std::shared_ptr<RemotePushService> remote, bool android13OrNewer,
                                         Engine::CancellationToken token);

    std::shared_ptr<PushAnalyticsCore> core_;
    // The cache the local pushes are kept in, handed to the local push service.
    SaveData::LocalPushCacheAccessor& localPushCacheAccessor_;
    const bool android13OrNewer_;
    std::shared_ptr<RemotePushService> remoteService_;
    Engine::CompositeDisposable subscriptions_;
    LocalPushService local_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
