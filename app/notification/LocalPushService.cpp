#include "app/notification/LocalPushService.h"

#include "engine/platform/PushMessaging.h"

namespace Tamsine {

void LocalPushService::ClearAll() { Engine::Platform::PushMessaging::Instance().CancelAll(); }

}  // namespace Tamsine
