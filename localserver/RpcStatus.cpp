/*
 * Writes failures as one JSON text. ErrorStatus and ErrorOutcome both take it from ErrorDetail, so
 * a handler's own failure and a scripted one look alike to the caller.
 */
#include "localserver/RpcStatus.h"

#include <nlohmann/json.hpp>

namespace LocalServer {

std::string ErrorDetail(std::string_view id, std::string_view message) {
    nlohmann::ordered_json detail;
    detail["id"] = id;
    detail["message"] = message;
    // dump throws on text that is not valid UTF-8.
    return detail.dump();
}

grpc::Status ErrorStatus(grpc::StatusCode code, std::string_view id, std::string_view message) {
    return grpc::Status(code, ErrorDetail(id, message));
}

RpcOutcome ErrorOutcome(grpc::StatusCode code, std::string_view id, std::string_view message) {
    RpcOutcome outcome;
    outcome.code = code;
    outcome.detail = ErrorDetail(id, message);
    return outcome;
}

}  // namespace LocalServer
