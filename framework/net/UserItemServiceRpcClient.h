#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {

// The client of pb.UserItemService.
BRIVEL_NET_DECLARE_RPC_CLIENT(UserItemService)

}  // namespace Brivel::Net
