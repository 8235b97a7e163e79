/*
 * Compiles the UserService client's member definitions into this one translation unit.
 */
#include "framework/net/UserServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(UserService)

}  // namespace Brivel::Net
