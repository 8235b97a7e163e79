#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/post.pb.h"

namespace Brivel::Net {

// The client of pb.PostService.
BRIVEL_NET_DECLARE_RPC_CLIENT(PostService)

}  // namespace Brivel::Net
