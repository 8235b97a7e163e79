#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {

// The client of pb.AuthService.
BRIVEL_NET_DECLARE_RPC_CLIENT(AuthService)

}  // namespace Brivel::Net
