#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/user.pb.h"

namespace Brivel::Net {

// The client of pb.UserService.
BRIVEL_NET_DECLARE_RPC_CLIENT(UserService)

}  // namespace Brivel::Net
