/*
 * Gives network tests a session handler that talks to a local gRPC server, with a clock the test
 * drives. SetUp starts the server; a test then calls MakeHandler, which builds the handler from
 * JSON records pointing at that server, and may use Record only after that. Calls started with
 * Echo are finished by Await, which pumps the clock. What the server received can then be read
 * through script() or CookiesSentWith.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/NetworkHandler.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "localserver/Server.h"
#include "proto/sandbox.pb.h"
#include "tools/RecordingFadeHandler.h"

namespace NetworkTesting {

inline const std::string echoPath = "/pb.SandboxService/Echo";
inline const std::string echoStreamPath = "/pb.SandboxService/EchoStream";

// The test clock, a local server on loopback, a recording fade handler and a network session
// over records "a" and "b" that point at the server.
class NetworkSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform is a static setting that would outlive the test, so TearDown undoes it with
        // Reset.
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::Android);
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
    }
    void TearDown() override {
        // The handler goes first, while the server its sessions talk to is still running.
        handler.reset();
        server->Shutdown();
        Engine::SystemInfo::Reset();
    }

    // One record on the local server; `name` also marks its other addresses.
    nlohmann::json RecordJson(const std::string& name) const {
        // Needs a started server, whose addresses it reads. Records "a" and "b" share one api
        // address and differ only in their name and in the paths that carry it.
        return {{"name", name},
                {"api", "http://" + server->grpcTarget()},
                {"reviewApi", ""},
                {"secure", false},
                {"asset", "http://127.0.0.1:1/asset-" + name + "/"},
                {"localizeCsv", "http://127.0.0.1:1/sheet-" + name + ".csv"},
                {"maintenanceAndroidUrl", server->httpBaseUrl() + "/maintenance-" + name},
                {"maintenanceIosUrl", server->httpBaseUrl() + "/ios-maintenance-" + name}};
    }

    std::shared_ptr<const Tamsine::ServerConfiguration> ConfigurationOf(const std::vector<nlohmann::json>& records) const {
        nlohmann::json root{{"servers", records}};
        return std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump()));
    }

    // A second call replaces the handler: the new one is built before the old one is destroyed,
    // and a reference returned earlier dangles from then on.
    Tamsine::NetworkHandler& MakeHandler(std::vector<nlohmann::json> records = {},
                                         Tamsine::NetworkSessionSettings settings = {}) {
        if (records.empty()) records = {RecordJson("a"), RecordJson("b")};
        handler = std::make_unique<Tamsine::NetworkHandler>(ConfigurationOf(records), fade, std::move(settings));
        return *handler;
    }

    // Needs MakeHandler first, as handler is null until then.
    const Tamsine::ServerConfiguration::Server& Record(std::size_t index) const { return handler->Servers().at(index); }

    LocalServer::RpcScript& script() { return server->rpcScript(); }

    static Engine::Task<Brivel::Net::RpcResult<pb::EchoResponse>> Echo(Brivel::Net::GrpcClient& core, const std::string& text) {
        pb::EchoRequest request;
        request.set_msg(text);
        return core.SandboxService().EchoAsync(request);
    }

    template <class T>
    T Await(const Engine::Task<T>& task) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        return task.Result();
    }

    // The "cookie" entries the server received with the Echo call of that text.
    std::vector<std::string> CookiesSentWith(const std::string& text) {
        // The first recorded call with this text decides, so each call in a test needs a text of
        // its own. A call without cookies gives an empty list; no such call at all gives an empty
        // list too, but also adds a failure.
        for (const auto& call : script().CallsOf(echoPath)) {
            const auto* request = dynamic_cast<const pb::EchoRequest*>(call.request.get());
            if (!request || request->msg() != text) continue;
            std::vector<std::string> cookies;
            for (const auto& [key, value] : call.metadata)
                if (key == "cookie") cookies.push_back(value);
            return cookies;
        }
        ADD_FAILURE() << "the server got no call " << text;
        return {};
    }

    // Declared before the server and the handler, so it is destroyed after them.
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> handler;
};

inline LocalServer::RpcOutcome HoldOutcome() {
    LocalServer::RpcOutcome outcome;
    outcome.hold = true;
    return outcome;
}

}  // namespace NetworkTesting
