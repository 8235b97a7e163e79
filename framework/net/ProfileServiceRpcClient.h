#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/profile.pb.h"

namespace Brivel::Net {

// The client of pb.ProfileService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ProfileService)

}  // namespace Brivel::Net
