#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "framework/net/AsyncStreamingCall.h"
#include "framework/net/AsyncUnaryCall.h"
#include "framework/net/CallOptions.h"
#include "framework/net/Interceptor.h"

namespace grpc {
class Channel;
}

namespace Brivel::Net {

// Starts calls on one channel, each passing the interceptor first when there is one. A call's
// ClientContext carries exactly the metadata the (intercepted) options give, a deadline when
// they set one (a unary call without one gets the invoker's unary time limit, counted from its
// start), and the options' token cancels it. Completions arrive on gRPC's threads and are
// handed to the main thread, where the call's tasks complete. Main-thread object.
class CallInvoker {
public:
    explicit CallInvoker(std::shared_ptr<grpc::Channel> channel, std::shared_ptr<Interceptor> interceptor = nullptr,
                         std::optional<std::chrono::milliseconds> unaryTimeLimit = std::nullopt);

    // Each throws ArgumentException for metadata gRPC would refuse (upper-case keys, line breaks).
    template <class TRequest, class TResponse>
    Net::AsyncUnaryCall<TResponse> AsyncUnaryCall(const Method<TRequest, TResponse>& method, CallOptions options,
                                                  const TRequest& request) const {
        return Net::AsyncUnaryCall<TResponse>(
            StartUnaryCall(method.fullName, std::move(options), request, TResponse::default_instance()));
    }
    // The untyped form: `methodPath` is "/pb.<Service>/<Rpc>", the response is made from
    // `responsePrototype`, which must outlive the call.
    std::shared_ptr<Detail::UnaryCallCore> StartUnaryCall(const std::string& methodPath, CallOptions options,
                                                          const google::protobuf::Message& request,
                                                          const google::protobuf::Message& responsePrototype) const;

    template <class TRequest, class TResponse>
    Net::AsyncServerStreamingCall<TResponse> AsyncServerStreamingCall(const Method<TRequest, TResponse>& method,
                                                                      CallOptions options, const TRequest& request) const {
        auto context = Intercept(MethodType::ServerStreaming, method.fullName, std::move(options));
        return Net::AsyncServerStreamingCall<TResponse>(Detail::StreamCallCore::Start(
            channel_, context.method, context.options, &request, TResponse::default_instance()));
    }

    template <class TRequest, class TResponse>
    Net::AsyncDuplexStreamingCall<TRequest, TResponse> AsyncDuplexStreamingCall(const Method<TRequest, TResponse>& method,
                                                                                CallOptions options) const {
        auto context = Intercept(MethodType::DuplexStreaming, method.fullName, std::move(options));
        return Net::AsyncDuplexStreamingCall<TRequest, TResponse>(Detail::StreamCallCore::Start(
            channel_, context.method, context.options, nullptr, TResponse::default_instance()));
    }

    const std::shared_ptr<grpc::Channel>& channel() const { return channel_; }
    const std::optional<std::chrono::milliseconds>& unaryTimeLimit() const { return unaryTimeLimit_; }

private:
    CallContext Intercept(MethodType type, const std::string& method, CallOptions options) const;

    std::shared_ptr<grpc::Channel> channel_;
    std::shared_ptr<Interceptor> interceptor_;
    std::optional<std::chrono::milliseconds> unaryTimeLimit_;
};

}  // namespace Brivel::Net
