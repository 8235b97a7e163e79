/*
 * Defines the client its header declares for ChallengeService, through the paired macro.
 */
#include "framework/net/ChallengeServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ChallengeService)

}  // namespace Brivel::Net
