#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/activity_notify.pb.h"

namespace Brivel::Net {

// The client of pb.ActivityNotifyService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ActivityNotifyService)

}  // namespace Brivel::Net
