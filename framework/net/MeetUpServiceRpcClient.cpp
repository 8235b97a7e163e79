/*
 * Defines the MeetUpService client, which covers MeetUp and GetTimeline.
 */
#include "framework/net/MeetUpServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(MeetUpService)

}  // namespace Brivel::Net
