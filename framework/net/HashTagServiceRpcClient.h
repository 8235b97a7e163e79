#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/hash_tag.pb.h"

namespace Brivel::Net {

// The client of pb.HashTagService.
BRIVEL_NET_DECLARE_RPC_CLIENT(HashTagService)

}  // namespace Brivel::Net
