/*
 * Expands the shared macro that supplies the out-of-line definitions for FanclubService.
 */
#include "framework/net/FanclubServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(FanclubService)

}  // namespace Brivel::Net
