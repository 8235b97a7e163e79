/*
 * Defines the client its header declares for ActivityNotifyService, through the paired macro.
 */
#include "framework/net/ActivityNotifyServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ActivityNotifyService)

}  // namespace Brivel::Net
