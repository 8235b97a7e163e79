#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/system.pb.h"

namespace Brivel::Net {

// The client of pb.SystemService.
BRIVEL_NET_DECLARE_RPC_CLIENT(SystemService)

}  // namespace Brivel::Net
