#pragma once

// Counts what a probe's channel has in flight, so that a frame can wait for its answers.

#include <grpcpp/support/client_interceptor.h>

#include <atomic>
#include <memory>
#include <utility>

namespace Tools {

// Counts the channel's unary calls that gRPC still holds, and the streams it started.
class UnaryCallCounter {
public:
    int Live() const { return live_->load(); }
    int StreamsStarted() const { return streams_->load(); }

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

    class Factory final : public grpc::experimental::ClientInterceptorFactoryInterface {
    public:
        Factory(Count live, Count streams) : live_(std::move(live)), streams_(std::move(streams)) {}
        grpc::experimental::Interceptor* CreateClientInterceptor(grpc::experimental::ClientRpcInfo* info) override {
            if (info->type() == grpc::experimental::ClientRpcInfo::Type::UNARY) return new Interceptor(live_);
            ++*streams_;
            return nullptr;
        }

    private:
        Count live_;
        Count streams_;
    };

    Count live_ = std::make_shared<std::atomic<int>>(0);
    Count streams_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace Tools
