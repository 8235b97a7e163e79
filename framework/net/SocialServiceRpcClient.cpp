/*
 * Compiles the SocialService client's member definitions into this one translation unit.
 */
#include "framework/net/SocialServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(SocialService)

}  // namespace Brivel::Net
