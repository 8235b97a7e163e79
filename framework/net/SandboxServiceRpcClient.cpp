/*
 * Compiles the SandboxService client's member definitions into this one translation unit.
 */
#include "framework/net/SandboxServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(SandboxService)

}  // namespace Brivel::Net
