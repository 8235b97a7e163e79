#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/chat.pb.h"

namespace Brivel::Net {

// The client of pb.ChatService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ChatService)

}  // namespace Brivel::Net
