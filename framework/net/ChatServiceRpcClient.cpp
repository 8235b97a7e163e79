/*
 * Defines the client its header declares for ChatService, through the paired macro.
 */
#include "framework/net/ChatServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ChatService)

}  // namespace Brivel::Net
