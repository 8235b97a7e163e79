/*
 * Prepares calls for the channel: the options pass through the interceptor, and the call core then
 * starts with the method and options that come back. Unary calls start here, while the streaming
 * templates in the header share Intercept and start their own core.
 */
#include "framework/net/CallInvoker.h"

#include <grpcpp/channel.h>

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"

namespace Brivel::Net {

CallInvoker::CallInvoker(std::shared_ptr<grpc::Channel> channel, std::shared_ptr<Interceptor> interceptor,
                         std::optional<std::chrono::milliseconds> unaryTimeLimit)
    : channel_(std::move(channel)), interceptor_(std::move(interceptor)), unaryTimeLimit_(unaryTimeLimit) {
    // Tests the member, because the parameter has already been moved from.
    if (!channel_) throw Engine::ArgumentNullException("channel");
    if (unaryTimeLimit_ && unaryTimeLimit_->count() <= 0)
        throw Engine::ArgumentOutOfRangeException("unaryTimeLimit", "A unary time limit is longer than zero.");
}

std::shared_ptr<Detail::UnaryCallCore> CallInvoker::StartUnaryCall(const std::string& methodPath, CallOptions options,
                                                                   const google::protobuf::Message& request,
                                                                   const google::protobuf::Message& responsePrototype) const {
    auto context = Intercept(MethodType::Unary, methodPath, std::move(options));
    // Runs after the interceptor, so a deadline set there or by the caller wins; with a limit of
    // 5000 ms and no deadline, the call ends 5 s from now. Streaming calls get no such default.
    if (!context.options.deadline && unaryTimeLimit_)
        context.options.deadline = std::chrono::system_clock::now() + *unaryTimeLimit_;
    return Detail::UnaryCallCore::Start(channel_, context.method, context.options, request, responsePrototype);
}

CallContext CallInvoker::Intercept(MethodType type, const std::string& method, CallOptions options) const {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net::CallInvoker");
    CallContext context{method, "", std::move(options)};
    // Without an interceptor the caller's options go through unchanged.
    if (!interceptor_) return context;
    switch (type) {
        case MethodType::Unary: return interceptor_->AsyncUnaryCall(std::move(context));
        case MethodType::ServerStreaming: return interceptor_->AsyncServerStreamingCall(std::move(context));
        case MethodType::DuplexStreaming: return interceptor_->AsyncDuplexStreamingCall(std::move(context));
    }
    return context;
}

}  // namespace Brivel::Net
