/*
 * Joins the push client's remote messages to local notices and answers whether the app may post
 * notifications. A remote message travels from the remote service's stream into OnMessage, which
 * hands it to the local service with no delay. The Android version, read once at construction,
 * decides whether the runtime permission or the system notification setting is consulted. Start-up
 * runs in a static coroutine that holds shared copies instead of the service, and a shared flag
 * cleared on disposal tells it to stop.
 */
#include "app/notification/PushService.h"

#include "app/system/PushAnalyticsCore.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/NotificationSettings.h"
#include "engine/platform/Permission.h"
#include "engine/platform/PushMessaging.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

using Engine::Platform::PermissionAnswer;

PushService::PushService(std::shared_ptr<PushAnalyticsCore> core, SaveData::LocalPushCacheAccessor& localPushCacheAccessor)
    : core_(std::move(core)),
      localPushCacheAccessor_(localPushCacheAccessor),
      android13OrNewer_(ReadIsAndroid13OrNewer()),
      local_(localPushCacheAccessor) {
    // The remote service gets both conditions as they stand now; if either is false, its handlers
    // wait for InitializeAsync. A null core counts as push being off.
    remoteService_ = std::make_shared<RemotePushService>(core_ && core_->PushAvailable(), IsAlreadyAskAuthorization());
    subscriptions_.Add(remoteService_->MessageObservable().Subscribe(
        [this](const RemotePushService::Notification& notification) { OnMessage(notification); }));
}

PushService::~PushService() { Dispose(); }

bool PushService::ReadIsAndroid13OrNewer() {
    try {
        Engine::Platform::AndroidJavaClass version("android.os.Build$VERSION");
        // Android 13 is SDK level 33, so 32 gives false and 33 gives true. If the bridge throws,
        // the device is treated as older and no runtime permission is asked for.
        return version.GetStatic<std::int32_t>("SDK_INT") > 32;
    } catch (const std::exception&) {
        return false;
    }
}

bool PushService::Authorized() const {
    try {
        if (android13OrNewer_)
            return Engine::Platform::Permission::Instance().HasUserAuthorizedPermission(AndroidNotificationPermissionKey);
        return Engine::Platform::NotificationSettings::Instance().AreNotificationsEnabled();
    } catch (const std::exception&) {
        return false;
    }
}

bool PushService::IsAlreadyAskAuthorization() const { return !android13OrNewer_ || Authorized(); }

Engine::Task<bool> PushService::RequestAuthorizationAsync() {
    try {
        if (!android13OrNewer_) {
            // One yield, so that callers get the answer on a later turn here too, as they do when
            // a prompt is shown.
            auto turn = Engine::Tasks::Yield();
            co_await turn;
            co_return true;
        }
        auto asking = Engine::Platform::Permission::Instance().RequestUserPermission(AndroidNotificationPermissionKey);
        const PermissionAnswer answer = co_await asking;
        co_return answer != PermissionAnswer::DeniedAndDontAskAgain;
    } catch (const std::exception&) {
        co_return false;
    }
}

Engine::Task<void> PushService::InitializeAsync(Engine::CancellationToken token) {
    return Initialize(alive_, core_, remoteService_, android13OrNewer_, token);
}

Engine::Task<void> PushService::Initialize(std::shared_ptr<bool> alive, std::shared_ptr<PushAnalyticsCore> core,
                                           std::shared_ptr<RemotePushService> remote, bool android13OrNewer,
                                           Engine::CancellationToken token) {
    if (!core || !core->PushAvailable()) co_return;
    auto checking = core->CheckValidAsync();
    const bool valid = co_await checking;
    // The core check may outlast the service, so the flag is read again after each wait that
    // precedes more work.
    if (!valid || token.IsCancellationRequested() || !*alive) co_return;
    try {
        if (android13OrNewer && !Engine::Platform::Permission::Instance().HasUserAuthorizedPermission(
                                        AndroidNotificationPermissionKey)) {
            // The answer is not looked at: the token is registered even after a refusal, since the
            // permission governs showing notices.
            auto asking = Engine::Platform::PushMessaging::Instance().RequestPermissionAsync();
            co_await asking;
        }
        if (token.IsCancellationRequested() || !*alive) co_return;
        auto registering = remote->InitializeAsync();
        co_await registering;
    } catch (const std::exception&) {
        // The permission and the token are asked for again at the next start.
    }
}

void PushService::OnMessage(const RemotePushService::Notification& notification) {
    // Shown at once, also while the app is in the foreground.
    local_.Add(LocalPushType::Plumetta, false, {{notification.title, notification.body, Engine::TimeSpan()}});
}

void PushService::ClearDeliveredAndBadge() {
    // The shown notices and the badge; the library's own clearing would add a log line.
    Engine::Platform::PushMessaging::Instance().CancelAllShown();
}

void PushService::Dispose() {
    // Clearing the flag first stops a suspended Initialize at its next check. The subscription's
    // lambda holds a bare `this`, so it has to be gone before the members are.
    if (!*alive_) return;
    *alive_ = false;
    remoteService_->Dispose();
    subscriptions_.Dispose();
}

}  // namespace Tamsine
