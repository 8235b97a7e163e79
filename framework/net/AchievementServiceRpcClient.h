#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/achievement.pb.h"

namespace Brivel::Net {

// The client of pb.AchievementService.
BRIVEL_NET_DECLARE_RPC_CLIENT(AchievementService)

}  // namespace Brivel::Net
