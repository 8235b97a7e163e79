#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/comment.pb.h"

namespace Brivel::Net {

// The client of pb.CommentService.
BRIVEL_NET_DECLARE_RPC_CLIENT(CommentService)

}  // namespace Brivel::Net
