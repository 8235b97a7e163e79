/*
 * Supplies the one immutable error that default-constructed results share, so only the first of
 * them pays for building an exception.
 */
#include "framework/net/RpcResult.h"

namespace Brivel::Net::Detail {

std::shared_ptr<const GrpcClientException> NoResultError() {
    static const auto error = std::make_shared<const GrpcClientException>(
        std::make_shared<const GrpcClientException::Param>(0, "", StatusCode::Unknown, "grpc_unknown_err",
                                                           "The call gave no result."));
    return error;
}

}  // namespace Brivel::Net::Detail
