/*
 * Expands the shared macro that supplies the out-of-line definitions for GiftBoxService.
 */
#include "framework/net/GiftBoxServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(GiftBoxService)

}  // namespace Brivel::Net
