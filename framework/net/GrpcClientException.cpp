#include "framework/net/GrpcClientException.h"

#include <utility>

namespace Brivel::Net {

namespace {

const std::string& MessageOf(const std::shared_ptr<const GrpcClientException::Param>& param) {
    if (!param) throw Engine::ArgumentNullException("param");
    return param->message;
}

}  // namespace

GrpcClientException::Param::Param(std::uint64_t requestId, std::string rpcName, Net::StatusCode statusCode,
                                  std::string messageCode, std::string message)
    : requestId(requestId),
      rpcName(std::move(rpcName)),
      statusCode(statusCode),
      messageCode(std::move(messageCode)),
      message(std::move(message)) {}

std::string GrpcClientException::Param::ToString() const {
    return "NetworkError: " + rpcName + "\nStatusCode: " + Engine::Enums::ToString(statusCode) +
           ", MessageCode: " + messageCode + ", Message: " + message;
}

GrpcClientException::GrpcClientException(std::shared_ptr<const Param> param, bool retryable)
    : Engine::Exception(MessageOf(param)), param(std::move(param)), Retryable(retryable) {}

}  // namespace Brivel::Net
