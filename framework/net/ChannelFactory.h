#pragma once

#include <grpcpp/support/channel_arguments.h>
#include <grpcpp/support/client_interceptor.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grpc {
class Channel;
}

namespace Brivel::Net {

// A server API address read for a channel.
struct ChannelAddress {
    bool secure = false;  // https: TLS
    std::string host;     // as written; an IPv6 literal keeps its brackets
    int port = 0;
    bool loopback = false;

    // "host:port", what gRPC dials.
    std::string Target() const;
};

// "https://host[:port][/]" or "http://host[:port][/]" (443 and 80 by default); nothing for any
// other form, with the reason in `problem`.
std::optional<ChannelAddress> ParseChannelAddress(std::string_view address, std::string* problem = nullptr);

// A channel for a server API address: https opens TLS with the system's trusted roots; plain
// http, which would carry the bearer token and the cookies in the clear, only to a loopback host
// (and never through a proxy). Any other address opens nothing: null, and the refusal is logged.
std::shared_ptr<grpc::Channel> CreateChannel(std::string_view address, grpc::ChannelArguments arguments = {});
// The same, with client interceptors on the channel itself. gRPC runs their hooks before a call's
// first send on the thread that starts the call, the later ones on its own threads.
std::shared_ptr<grpc::Channel> CreateChannel(
    std::string_view address, grpc::ChannelArguments arguments,
    std::vector<std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface>> interceptors);

}  // namespace Brivel::Net
