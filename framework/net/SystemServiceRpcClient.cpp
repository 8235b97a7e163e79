/*
 * Compiles the SystemService client's member definitions into this one translation unit.
 */
#include "framework/net/SystemServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(SystemService)

}  // namespace Brivel::Net
