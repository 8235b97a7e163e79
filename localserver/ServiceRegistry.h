#pragma once

#include <grpcpp/impl/service_type.h>

#include <memory>
#include <vector>

#include "localserver/ServiceContext.h"

namespace LocalServer {

// Every gRPC service the local server answers, one handler per schema service. A new service
// brings its handler file and one line in CreateServices.
std::vector<std::unique_ptr<grpc::Service>> CreateServices(ServiceContext& context);

}  // namespace LocalServer
