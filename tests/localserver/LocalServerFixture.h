#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>

#include "localserver/Server.h"

namespace LocalServerTesting {

// A channel to a local server on loopback that never goes through a proxy of the environment and
// shares no connection with other channels of the process.
inline std::shared_ptr<grpc::Channel> LoopbackChannel(const std::string& target) {
    grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    return grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), arguments);
}

// A call's context with a deadline, so a server that stops answering fails the test instead of
// hanging it; with `accessToken`, the bearer token the services check.
inline std::unique_ptr<grpc::ClientContext> CallContext(const std::string& accessToken = {}) {
    auto context = std::make_unique<grpc::ClientContext>();
    context->set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
    if (!accessToken.empty()) context->AddMetadata("authorization", "Bearer " + accessToken);
    return context;
}

}  // namespace LocalServerTesting
