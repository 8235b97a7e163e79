/*
 * Defines the client its header declares for AchievementService, through the paired macro.
 */
#include "framework/net/AchievementServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(AchievementService)

}  // namespace Brivel::Net
