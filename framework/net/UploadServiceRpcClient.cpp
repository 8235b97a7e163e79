/*
 * Compiles the UploadService client's member definitions into this one translation unit.
 */
#include "framework/net/UploadServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(UploadService)

}  // namespace Brivel::Net
