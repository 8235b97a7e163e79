/*
 * Compiles the UserItemService client's member definitions into this one translation unit.
 */
#include "framework/net/UserItemServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(UserItemService)

}  // namespace Brivel::Net
