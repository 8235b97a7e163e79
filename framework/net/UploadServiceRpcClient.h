#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/upload.pb.h"

namespace Brivel::Net {

// The client of pb.UploadService.
BRIVEL_NET_DECLARE_RPC_CLIENT(UploadService)

}  // namespace Brivel::Net
