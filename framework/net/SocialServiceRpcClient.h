#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/social.pb.h"

namespace Brivel::Net {

// The client of pb.SocialService.
BRIVEL_NET_DECLARE_RPC_CLIENT(SocialService)

}  // namespace Brivel::Net
