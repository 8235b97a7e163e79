#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "framework/net/StatusCode.h"

namespace Brivel::Net {

// The status a gRPC call ended with: its code and the server's status detail text.
struct Status {
    Net::StatusCode StatusCode = Net::StatusCode::OK;
    std::string Detail;
};

// A gRPC call that failed: its status code and status detail text. Its message is the detail.
class RpcException : public Engine::Exception {
public:
    explicit RpcException(Net::Status status);
    RpcException(Net::StatusCode statusCode, std::string detail);

    const Net::Status& Status() const { return status_; }
    Net::StatusCode StatusCode() const { return status_.StatusCode; }
    const std::string& Detail() const { return status_.Detail; }

private:
    Net::Status status_;
};

}  // namespace Brivel::Net
