#pragma once

// A gRPC server on loopback that answers every method of every service alike, without knowing
// their messages: with the bytes it is given, or with an OK that carries no message at all. It
// shows what a client does with answers a real server of the schema would never send.

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/support/server_callback.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Testing {

class GenericGrpcServer {
public:
    // The body of the answer to a call of `method` ("/pb.Service/Rpc"): none for an OK without a
    // message. The status is OK either way.
    using Answer = std::function<std::optional<std::string>(const std::string& method)>;

    // Bytes no protobuf message decodes: a field tag with wire type 7, which does not exist.
    static std::optional<std::string> Garbage(const std::string&) { return std::string("\x0f\xff\xff\xff", 4); }
    static std::optional<std::string> NoMessage(const std::string&) { return std::nullopt; }

    explicit GenericGrpcServer(Answer answer) : service_(std::move(answer), calls_) {
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port_);
        builder.RegisterCallbackGenericService(&service_);
        server_ = builder.BuildAndStart();
        if (!server_ || port_ == 0) throw std::runtime_error("the generic gRPC server did not start");
    }
    ~GenericGrpcServer() { server_->Shutdown(); }
    GenericGrpcServer(const GenericGrpcServer&) = delete;
    GenericGrpcServer& operator=(const GenericGrpcServer&) = delete;

    // "127.0.0.1:PORT".
    std::string target() const { return "127.0.0.1:" + std::to_string(port_); }
    // Calls answered so far.
    int calls() const { return calls_.load(); }

private:
    class Reactor final : public grpc::ServerGenericBidiReactor {
    public:
        explicit Reactor(std::optional<std::string> body) {
            if (!body) {
                Finish(grpc::Status::OK);
                return;
            }
            grpc::Slice slice(*body);
            buffer_ = grpc::ByteBuffer(&slice, 1);
            StartWriteAndFinish(&buffer_, grpc::WriteOptions(), grpc::Status::OK);
        }
        void OnDone() override { delete this; }

    private:
        grpc::ByteBuffer buffer_;
    };

    class Service final : public grpc::CallbackGenericService {
    public:
        Service(Answer answer, std::atomic<int>& calls) : answer_(std::move(answer)), calls_(calls) {}
        grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override {
            ++calls_;
            return new Reactor(answer_(context->method()));
        }

    private:
        Answer answer_;
        std::atomic<int>& calls_;
    };

    std::atomic<int> calls_{0};
    Service service_;
    int port_ = 0;
    std::unique_ptr<grpc::Server> server_;
};

}  // namespace Testing
