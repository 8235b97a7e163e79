#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/report.pb.h"

namespace Brivel::Net {

// The client of pb.ReportService.
BRIVEL_NET_DECLARE_RPC_CLIENT(ReportService)

}  // namespace Brivel::Net
