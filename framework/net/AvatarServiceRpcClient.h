#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/avatar.pb.h"

namespace Brivel::Net {

// The client of pb.AvatarService.
BRIVEL_NET_DECLARE_RPC_CLIENT(AvatarService)

}  // namespace Brivel::Net
