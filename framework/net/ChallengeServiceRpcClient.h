#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/challenge.pb.h"

namespace Brivel::Net {

// The client of pb.ChallengeService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ChallengeService)

}  // namespace Brivel::Net
