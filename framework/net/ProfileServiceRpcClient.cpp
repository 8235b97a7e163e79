/*
 * Defines the ProfileService client for profile reads, checks and updates.
 */
#include "framework/net/ProfileServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ProfileService)

}  // namespace Brivel::Net
