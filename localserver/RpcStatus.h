#pragma once

#include <grpcpp/support/status.h>

#include <string_view>

namespace LocalServer {

// A failed call as the game server reports it: the status message is a JSON object with the
// error id ("id") and a readable text ("message").
grpc::Status ErrorStatus(grpc::StatusCode code, std::string_view id, std::string_view message);

}  // namespace LocalServer
