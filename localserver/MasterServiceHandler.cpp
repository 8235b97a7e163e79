#include "localserver/MasterServiceHandler.h"

#include "localserver/MasterStore.h"
#include "localserver/RpcAuth.h"

namespace LocalServer {

grpc::Status MasterServiceHandler::GetMaster(grpc::ServerContext* context, const pb::GetMasterRequest*,
                                             pb::GetMasterResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    response->set_hash(context_.master.Hash());
    return grpc::Status::OK;
}

}  // namespace LocalServer
