/*
 * Defines the client its header declares for CommentService, through the paired macro.
 */
#include "framework/net/CommentServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(CommentService)

}  // namespace Brivel::Net
