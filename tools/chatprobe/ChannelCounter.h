#pragma once

// Counts what chatprobe's channel has under way on one streaming method, so that a frame can wait
// for the server to read it and for the client to read the answers: the calls started and the
// messages written and read on each (calls numbered from 1 in the order they start, as the local
// server's chat store numbers them). Unary calls are counted by Tools::UnaryCallCounter.

#include <grpcpp/support/client_interceptor.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace ChatProbe {

class ChannelCounter {
public:
    // `method` as gRPC names it: "/pb.ChatService/ChatStream".
    explicit ChannelCounter(std::string method) : shared_(std::make_shared<Shared>()) {
        shared_->method = std::move(method);
    }

    int StreamsStarted() const { return shared_->streams.load(); }
    // Messages written per call; any thread.
    std::map<int, int> Writes() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->writes;
    }
    // Messages read per call; any thread.
    std::map<int, std::int64_t> Reads() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->reads;
    }
    // Whether any message was written since the last call.
    bool TakeWriteSeen() { return shared_->writeSeen.exchange(false); }

    // For the channel's options; the factory may outlive this counter.
    std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface> CreateFactory() const {
        return std::make_unique<Factory>(shared_);
    }

private:
    struct Shared {
        std::string method;
        std::atomic<int> streams{0};
        std::atomic<bool> writeSeen{false};
        mutable std::mutex mutex;
        std::map<int, int> writes;
        std::map<int, std::int64_t> reads;
    };

    class Stream final : public grpc::experimental::Interceptor {
    public:
        Stream(std::shared_ptr<Shared> shared, int number) : shared_(std::move(shared)), number_(number) {}
        void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override {
            if (methods->QueryInterceptionHookPoint(grpc::experimental::InterceptionHookPoints::PRE_SEND_MESSAGE)) {
                {
                    std::lock_guard lock(shared_->mutex);
                    ++shared_->writes[number_];
                }
                shared_->writeSeen = true;
            }
            if (methods->QueryInterceptionHookPoint(grpc::experimental::InterceptionHookPoints::POST_RECV_MESSAGE) &&
                methods->GetRecvMessage() != nullptr) {
                std::lock_guard lock(shared_->mutex);
                ++shared_->reads[number_];
            }
            methods->Proceed();
        }

    private:
        std::shared_ptr<Shared> shared_;
        int number_;
    };

    class Factory final : public grpc::experimental::ClientInterceptorFactoryInterface {
    public:
        explicit Factory(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        grpc::experimental::Interceptor* CreateClientInterceptor(grpc::experimental::ClientRpcInfo* info) override {
            if (info->type() == grpc::experimental::ClientRpcInfo::Type::UNARY || shared_->method != info->method())
                return nullptr;
            return new Stream(shared_, ++shared_->streams);
        }

    private:
        std::shared_ptr<Shared> shared_;
    };

    std::shared_ptr<Shared> shared_;
};

}  // namespace ChatProbe
