/*
 * Defines the ReportService client, whose one RPC is spelled "report".
 */
#include "framework/net/ReportServiceRpcClient.h"

namespace Brivel::Net {

BRIVEL_NET_DEFINE_RPC_CLIENT(ReportService)

}  // namespace Brivel::Net
