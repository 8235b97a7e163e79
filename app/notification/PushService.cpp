#include "app/notification/PushService.h"

#include "app/system/PushAnalyticsCore.h"
#include "engine/platform/PushMessaging.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

PushService::PushService(std::shared_ptr<PushAnalyticsCore> core, SaveData::LocalPushCacheAccessor& localPushCacheAccessor)
    : core_(std::move(core)), localPushCacheAccessor_(localPushCacheAccessor), local_(localPushCacheAccessor) {
    if (core_) WaitForToken(alive_, core_, tokenSubject_).Forget();
}

PushService::~PushService() {
    *alive_ = false;
    tokenSubject_.OnCompleted();
}

Engine::Task<void> PushService::WaitForToken(std::shared_ptr<bool> alive, std::shared_ptr<PushAnalyticsCore> core,
                                             Engine::Rx::Subject<std::string> tokenSubject) {
    Engine::Task<bool> checking = core->CheckValidAsync();
    const bool valid = co_await checking;
    if (!*alive || !valid || !core->PushAvailable()) co_return;
    tokenSubject.OnNext(Engine::Platform::PushMessaging::Instance().Token());
}

void PushService::ClearDeliveredAndBadge() {
    auto& push = Engine::Platform::PushMessaging::Instance();
    push.RemoveAllDelivered();
    push.SetBadge(0);
}

}  // namespace Tamsine
