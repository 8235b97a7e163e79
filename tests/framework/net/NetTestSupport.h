#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/ChannelFactory.h"
#include "framework/net/CustomInterceptor.h"
#include "framework/net/IRpcClient.h"
#include "framework/net/SendFailure.h"
#include "localserver/Server.h"
#include "proto/sandbox.pb.h"

namespace NetTesting {

// The test clock and a local server on loopback with its own clock, plus a channel to it.
class LocalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        serverClock = std::make_shared<LocalServer::ManualServerClock>();
        LocalServer::ServerOptions options;
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        channel = Brivel::Net::CreateChannel("http://" + server->grpcTarget());
        ASSERT_NE(channel, nullptr);
    }
    void TearDown() override {
        if (server) server->Shutdown();
    }

    LocalServer::RpcScript& script() { return server->rpcScript(); }

    // Drains the replies gRPC hands back until the task has ended.
    template <class T>
    void Pump(const Engine::Task<T>& task, double seconds = 30) {
        ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, seconds)) << "no reply in time";
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds = 30) { return clock.PumpUntil(done, seconds); }

    Engine::TestClock clock;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<grpc::Channel> channel;
};

// Drives a per-service client as the client core would, without its queue: every accepted id is
// sent at once, and its outcome finishes the request (a failure through the classification).
class SendAtOnce {
public:
    explicit SendAtOnce(Brivel::Net::IRpcClient& client) : client_(client) {
        subscription_ = client.RegisterIdObservable().Subscribe([this](const std::uint64_t& id) {
            registered.push_back(id);
            Send(id).Forget();
        });
    }
    ~SendAtOnce() { subscription_.Dispose(); }

    std::vector<std::uint64_t> registered;
    std::vector<Brivel::Net::SendFailure> failures;

private:
    Engine::Task<void> Send(std::uint64_t id) {
        std::exception_ptr error;
        try {
            co_await client_.InvokeAsync(id);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error) {
            client_.Finish(id);
            co_return;
        }
        std::shared_ptr<Brivel::Net::IRequest> request;
        if (!client_.TryGetRequest(id, request)) co_return;
        auto failure = Brivel::Net::CatchException(error, id, *request);
        failures.push_back(failure);
        client_.FinishError(id, failure.Exception);
    }

    Brivel::Net::IRpcClient& client_;
    Engine::Disposable subscription_;
};

inline pb::EchoRequest EchoOf(const std::string& text) {
    pb::EchoRequest request;
    request.set_msg(text);
    return request;
}

// A pending call as the core sees it, for classifying failures.
struct RequestOf final : Brivel::Net::IRequest {
    explicit RequestOf(Brivel::Net::RequestFlag flag, std::string rpcName = "SandboxServiceRpcClient.Echo")
        : args(std::make_shared<const Brivel::Net::RequestArgs>(flag)), name(std::move(rpcName)) {}
    const std::shared_ptr<const Brivel::Net::RequestArgs>& Args() const override { return args; }
    const std::string& RpcName() const override { return name; }
    std::shared_ptr<const Brivel::Net::RequestArgs> args;
    std::string name;
};

// The values of one key in what the server received.
inline std::vector<std::string> ValuesOf(const LocalServer::MetadataEntries& entries, const std::string& key) {
    std::vector<std::string> values;
    for (const auto& [k, v] : entries)
        if (k == key) values.push_back(v);
    return values;
}

}  // namespace NetTesting
