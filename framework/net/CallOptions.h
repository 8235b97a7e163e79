#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "engine/tasks/CancellationToken.h"
#include "framework/net/Metadata.h"

namespace Brivel::Net {

enum class MethodType { Unary, ServerStreaming, DuplexStreaming };

// One RPC of a service, typed by its messages. `fullName` is the path "/pb.<Service>/<Rpc>".
template <class TRequest, class TResponse>
struct Method {
    Method(MethodType type, std::string serviceName, std::string name)
        : type(type), serviceName(std::move(serviceName)), name(std::move(name)),
          fullName("/" + this->serviceName + "/" + this->name) {}

    MethodType type;
    std::string serviceName;  // "pb.SandboxService"
    std::string name;         // "Echo"
    std::string fullName;     // "/pb.SandboxService/Echo"
};

// How one call is made: its request metadata, an optional deadline and the caller's token, which
// cancels the call when it fires.
struct CallOptions {
    Metadata headers;
    std::optional<std::chrono::system_clock::time_point> deadline;
    Engine::CancellationToken cancellationToken;
};

// A call about to start, as an interceptor sees it.
struct CallContext {
    std::string method;  // the method's full name
    std::string host;    // empty: the channel's own
    CallOptions options;
};

}  // namespace Brivel::Net
