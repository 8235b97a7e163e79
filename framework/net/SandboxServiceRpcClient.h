#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/sandbox.pb.h"

namespace Brivel::Net {

// The client of pb.SandboxService.
BRIVEL_NET_DECLARE_RPC_CLIENT(SandboxService)

}  // namespace Brivel::Net
