/*
 * Compiles the ShopService client's member definitions into this one translation unit.
 */
#include "framework/net/ShopServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ShopService)

}  // namespace Brivel::Net
