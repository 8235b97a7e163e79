/*
 * Defines the NewsService client for the news and schedule calls.
 */
#include "framework/net/NewsServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(NewsService)

}  // namespace Brivel::Net
