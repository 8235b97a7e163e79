/*
 * Defines the client its header declares for AvatarService, through the paired macro.
 */
#include "framework/net/AvatarServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(AvatarService)

}  // namespace Brivel::Net
