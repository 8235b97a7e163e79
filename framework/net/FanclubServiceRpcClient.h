#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/fanclub.pb.h"

namespace Brivel::Net {

// The client of pb.FanclubService.
BRIVEL_NET_DECLARE_RPC_CLIENT(FanclubService)

}  // namespace Brivel::Net
