/*
 * Compiles the TradeService client's member definitions into this one translation unit.
 */
#include "framework/net/TradeServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(TradeService)

}  // namespace Brivel::Net
