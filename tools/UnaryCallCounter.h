#pragma once

// Counts what a probe's channel has in flight, so that a frame can wait for its answers.

#include <grpcpp/support/client_interceptor.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "localserver/ActivityNotifyServiceHandler.h"

namespace Tools {

// Counts the channel's unary calls that gRPC still holds, and the streams it started; each stream
// carries its number in the local server's stream tag, so the newest can be found there.
class UnaryCallCounter {
public:
    int Live() const { return live_->load(); }
    int StreamsStarted() const { return streams_->load(); }
    std::string NewestStreamTag() const { return std::to_string(StreamsStarted()); }

    std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface> CreateFactory() const {
        return std::make_unique<Factory>(live_, streams_);
    }

private:
    using Count = std::shared_ptr<std::atomic<int>>;

    class Interceptor final : public grpc::experimental::Interceptor {
    public:
        explicit Interceptor(Count live) : live_(std::move(live)) { ++*live_; }
        ~Interceptor() override { --*live_; }
        void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override { methods->Proceed(); }

    private:
        Count live_;
    };

    class StreamTagger final : public grpc::experimental::Interceptor {
    public:
        explicit StreamTagger(int number) : tag_(std::to_string(number)) {}
        void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override {
            if (methods->QueryInterceptionHookPoint(
                    grpc::experimental::InterceptionHookPoints::PRE_SEND_INITIAL_METADATA))
                methods->GetSendInitialMetadata()->insert({LocalServer::NotifyStreamHub::StreamTagKey, tag_});
            methods->Proceed();
        }

    private:
        std::string tag_;
    };

    class Factory final : public grpc::experimental::ClientInterceptorFactoryInterface {
    public:
        Factory(Count live, Count streams) : live_(std::move(live)), streams_(std::move(streams)) {}
        grpc::experimental::Interceptor* CreateClientInterceptor(grpc::experimental::ClientRpcInfo* info) override {
            if (info->type() == grpc::experimental::ClientRpcInfo::Type::UNARY) return new Interceptor(live_);
            return new StreamTagger(++*streams_);
        }

    private:
        Count live_;
        Count streams_;
    };

    Count live_ = std::make_shared<std::atomic<int>>(0);
    Count streams_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace Tools
