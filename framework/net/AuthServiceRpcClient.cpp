/*
 * Defines the client its header declares for AuthService, through the paired macro.
 */
#include "framework/net/AuthServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(AuthService)

}  // namespace Brivel::Net
