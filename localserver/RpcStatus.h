#pragma once

#include <grpcpp/support/status.h>

#include <string>
#include <string_view>

#include "localserver/RpcScript.h"

namespace LocalServer {

// A failed call as the game server reports it: the status message is a JSON object with the
// error id ("id") and a readable text ("message").
grpc::Status ErrorStatus(grpc::StatusCode code, std::string_view id, std::string_view message);
// The status detail of such a failure.
std::string ErrorDetail(std::string_view id, std::string_view message);
// A scripted answer with such a failure.
RpcOutcome ErrorOutcome(grpc::StatusCode code, std::string_view id, std::string_view message);

}  // namespace LocalServer
