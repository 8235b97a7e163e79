#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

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

// A local server on loopback, started, whose clock the test holds.
inline std::unique_ptr<LocalServer::Server> StartServer(std::shared_ptr<LocalServer::ServerClock> clock) {
    LocalServer::ServerOptions options;
    options.clock = std::move(clock);
    auto server = std::make_unique<LocalServer::Server>(options);
    server->Start();
    return server;
}

}  // namespace LocalServerTesting
