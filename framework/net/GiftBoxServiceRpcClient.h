#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/giftbox.pb.h"

namespace Brivel::Net {

// The client of pb.GiftBoxService.
BRIVEL_NET_DECLARE_RPC_CLIENT(GiftBoxService)

}  // namespace Brivel::Net
