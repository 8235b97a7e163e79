#pragma once

// A client interceptor for a channel that reports every call as it starts, with the metadata and
// the request message as they go out, and counts the calls that still exist. gRPC runs the hooks
// before a call's first send on the thread that starts the call, so on the main thread a report
// comes exactly when the call starts there. The recorder, the checks of rpcprobe and the client
// core's tests share it.

#include <grpcpp/support/byte_buffer.h>
#include <grpcpp/support/client_interceptor.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"

namespace Tools {

class CallStartRecorder {
public:
    struct Start {
        std::string method;  // "/pb.SandboxService/Echo"
        std::multimap<std::string, std::string> metadata;
        std::string request;  // the serialized first message; empty when the call sends none at once
    };
    using Handler = std::function<void(const Start&)>;

    CallStartRecorder() : shared_(std::make_shared<Shared>()) {}

    // Called on the main thread for each call started; a call started on another thread is
    // reported through the main thread's queue.
    void SetHandler(Handler handler) {
        std::lock_guard lock(shared_->mutex);
        shared_->handler = std::move(handler);
    }
    // Calls of the channel that gRPC still holds: started, and not yet let go of after their end.
    int LiveCalls() const { return shared_->live.load(); }

    // For the channel's options; the factory may outlive this recorder.
    std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface> CreateFactory() const {
        return std::make_unique<Factory>(shared_);
    }

private:
    struct Shared {
        std::mutex mutex;
        Handler handler;
        std::atomic<int> live{0};

        void Report(Start start) {
            Handler handler;
            {
                std::lock_guard lock(mutex);
                handler = this->handler;
            }
            if (!handler) return;
            if (Engine::MainThread::IsMainThread())
                handler(start);
            else
                Engine::MainThread::Post([handler, start = std::move(start)] { handler(start); });
        }
    };

    class Interceptor final : public grpc::experimental::Interceptor {
    public:
        Interceptor(std::shared_ptr<Shared> shared, const char* method)
            : shared_(std::move(shared)), method_(method ? method : "") {
            ++shared_->live;
        }
        ~Interceptor() override { --shared_->live; }

        void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override {
            using grpc::experimental::InterceptionHookPoints;
            if (!reported_ && methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_INITIAL_METADATA)) {
                reported_ = true;
                Start start{method_, *methods->GetSendInitialMetadata(), {}};
                if (methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_MESSAGE)) {
                    if (auto* buffer = methods->GetSerializedSendMessage()) {
                        std::vector<grpc::Slice> slices;
                        if (buffer->Dump(&slices).ok())
                            for (const auto& slice : slices)
                                start.request.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
                    }
                }
                shared_->Report(std::move(start));
            }
            methods->Proceed();
        }

    private:
        std::shared_ptr<Shared> shared_;
        std::string method_;
        bool reported_ = false;
    };

    class Factory final : public grpc::experimental::ClientInterceptorFactoryInterface {
    public:
        explicit Factory(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        grpc::experimental::Interceptor* CreateClientInterceptor(grpc::experimental::ClientRpcInfo* info) override {
            return new Interceptor(shared_, info->method());
        }

    private:
        std::shared_ptr<Shared> shared_;
    };

    std::shared_ptr<Shared> shared_;
};

}  // namespace Tools
