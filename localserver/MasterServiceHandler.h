#pragma once

#include "localserver/ServiceContext.h"
#include "proto/master.grpc.pb.h"

namespace LocalServer {

// pb.MasterService: GetMaster answers a signed-in caller with the current hash of the master set.
// It sends no tables yet. The "master-checksum" trailer goes out only when a test scripts it.
class MasterServiceHandler final : public pb::MasterService::Service {
public:
    explicit MasterServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetMaster(grpc::ServerContext* context, const pb::GetMasterRequest* request,
                           pb::GetMasterResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
