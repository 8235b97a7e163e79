#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/shop.pb.h"

namespace Brivel::Net {

// The client of pb.ShopService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ShopService)

}  // namespace Brivel::Net
