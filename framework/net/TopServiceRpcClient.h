#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/top.pb.h"

namespace Brivel::Net {

// The client of pb.TopService.
BRIVEL_NET_DECLARE_RPC_CLIENT(TopService)

}  // namespace Brivel::Net
