#pragma once

#include "localserver/ServiceContext.h"
#include "proto/master.grpc.pb.h"

namespace LocalServer {

// pb.MasterService: GetMaster answers anyone, signed in or not, with the master store's hash and
// the tables the caller's checksums do not match (MasterStore::Answer).
class MasterServiceHandler final : public pb::MasterService::Service {
public:
    explicit MasterServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetMaster(grpc::ServerContext* context, const pb::GetMasterRequest* request,
                           pb::GetMasterResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
