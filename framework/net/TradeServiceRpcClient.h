#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/trade.pb.h"

namespace Brivel::Net {

// The client of pb.TradeService.
BRIVEL_NET_DECLARE_RPC_CLIENT(TradeService)

}  // namespace Brivel::Net
