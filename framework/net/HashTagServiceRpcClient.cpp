/*
 * Defines the HashTagService client by expanding the shared client macro.
 */
#include "framework/net/HashTagServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(HashTagService)

}  // namespace Brivel::Net
