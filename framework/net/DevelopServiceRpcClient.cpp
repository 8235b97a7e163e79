/*
 * Expands the shared macro that supplies the out-of-line definitions for DevelopService.
 */
#include "framework/net/DevelopServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(DevelopService)

}  // namespace Brivel::Net
