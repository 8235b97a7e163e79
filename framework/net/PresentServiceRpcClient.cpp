/*
 * Defines the PresentService client for two present queries and SendPresent.
 */
#include "framework/net/PresentServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(PresentService)

}  // namespace Brivel::Net
