/*
 * Defines the MasterService client, whose one table row is GetMaster.
 */
#include "framework/net/MasterServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(MasterService)

}  // namespace Brivel::Net
