#pragma once

// A social fixture with a local server on loopback and a client holding the server's test token.

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/net/GrpcClient.h"
#include "localserver/Server.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/user/UserServerFixture.h"

namespace SocialTesting {

class SocialServerFixture : public SocialFixture {
protected:
    // The server runs on the machine's clock unless a clock is given.
    void StartServer(const std::string& token, std::shared_ptr<LocalServer::ServerClock> serverClock = nullptr) {
        LocalServer::ServerOptions options;
        options.testToken = token;
        options.clock = std::move(serverClock);
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(),
                                                         nullptr);
        core->UpdateToken(token, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
    }
    // After the fixture has dropped what calls the server.
    void StopServer() {
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    // The next call of `method` waits unanswered until the script lets it go.
    void Hold(const char* method) {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
    }
    // The requests of every call of `method` so far, oldest first.
    template <class Request>
    std::vector<Request> Requests(const char* method) const {
        std::vector<Request> requests;
        for (const auto& call : server->rpcScript().CallsOf(method)) {
            Request request;
            if (call.request) request.CopyFrom(*call.request);
            requests.push_back(request);
        }
        return requests;
    }

    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
};

}  // namespace SocialTesting
