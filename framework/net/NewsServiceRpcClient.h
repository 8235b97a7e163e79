#pragma once

#include "framework/net/ServiceRpcClient.h"
#include "proto/news.pb.h"

namespace Brivel::Net {

// The client of pb.NewsService.
BRIVEL_NET_DECLARE_RPC_CLIENT(NewsService)

}  // namespace Brivel::Net
