#pragma once

#include <grpcpp/grpcpp.h>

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

}  // namespace LocalServerTesting
