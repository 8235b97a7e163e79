/*
 * Turns the RPC table into a vector of names, paths and message descriptors, built on the first
 * call and shared afterwards.
 */
#include "framework/net/RpcCatalog.h"

#include "framework/net/RpcClients.h"

namespace Brivel::Net {

// Adjacent literals join: GetMaster gives "MasterServiceRpcClient.GetMaster" and
// "/pb.MasterService/GetMaster".
#define BRIVEL_NET_RPC_CATALOG_ROW(Service, Rpc, Req, Resp) \
    {#Service, #Service "RpcClient." #Rpc, "/pb." #Service "/" #Rpc, Req::descriptor(), Resp::descriptor()},
#define BRIVEL_NET_RPC_CATALOG_SERVICE(Service) BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CATALOG_ROW)

const std::vector<UnaryRpcInfo>& UnaryRpcCatalog() {
    static const std::vector<UnaryRpcInfo> catalog = {BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_RPC_CATALOG_SERVICE)};
    return catalog;
}

#undef BRIVEL_NET_RPC_CATALOG_SERVICE
#undef BRIVEL_NET_RPC_CATALOG_ROW

}  // namespace Brivel::Net
