/*
 * Compiles the TopService client's member definitions into this one translation unit.
 */
#include "framework/net/TopServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(TopService)

}  // namespace Brivel::Net
