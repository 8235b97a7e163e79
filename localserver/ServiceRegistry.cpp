#include "localserver/ServiceRegistry.h"

#include "localserver/SandboxServiceHandler.h"

namespace LocalServer {

std::vector<std::unique_ptr<grpc::Service>> CreateServices(ServiceContext& context) {
    std::vector<std::unique_ptr<grpc::Service>> services;
    services.push_back(std::make_unique<SandboxServiceHandler>(context));
    return services;
}

}  // namespace LocalServer
