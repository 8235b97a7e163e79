#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/master.pb.h"

namespace Brivel::Net {

// The client of pb.MasterService.
BRIVEL_NET_DECLARE_RPC_CLIENT(MasterService)

}  // namespace Brivel::Net
