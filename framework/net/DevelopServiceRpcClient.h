#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/develop.pb.h"

namespace Brivel::Net {

// The client of pb.DevelopService.
BRIVEL_NET_DECLARE_RPC_CLIENT(DevelopService)

}  // namespace Brivel::Net
