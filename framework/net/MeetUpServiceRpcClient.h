#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/meetup.pb.h"

namespace Brivel::Net {

// The client of pb.MeetUpService.
BRIVEL_NET_DECLARE_RPC_CLIENT(MeetUpService)

}  // namespace Brivel::Net
