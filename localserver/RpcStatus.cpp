#include "localserver/RpcStatus.h"

#include <nlohmann/json.hpp>

namespace LocalServer {

grpc::Status ErrorStatus(grpc::StatusCode code, std::string_view id, std::string_view message) {
    nlohmann::ordered_json detail;
    detail["id"] = id;
    detail["message"] = message;
    return grpc::Status(code, detail.dump());
}

}  // namespace LocalServer
