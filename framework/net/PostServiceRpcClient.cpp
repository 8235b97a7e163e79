/*
 * Defines the PostService client, which has the longest list in RpcTable.h.
 */
#include "framework/net/PostServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(PostService)

}  // namespace Brivel::Net
