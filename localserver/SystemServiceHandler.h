#pragma once

#include "proto/system.grpc.pb.h"

namespace LocalServer {

// pb.SystemService: HealthCheck answers the empty message to anyone, token or not, since clients
// ask it before they have signed in. A scripted outcome (RpcScript) replaces the answer as for
// every method.
class SystemServiceHandler final : public pb::SystemService::Service {
public:
    grpc::Status HealthCheck(grpc::ServerContext* context, const google::protobuf::Empty* request,
                             google::protobuf::Empty* response) override;
};

}  // namespace LocalServer
