#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/present.pb.h"

namespace Brivel::Net {

// The client of pb.PresentService.
BRIVEL_NET_DECLARE_RPC_CLIENT(PresentService)

}  // namespace Brivel::Net
