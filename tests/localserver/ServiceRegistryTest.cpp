/*
 * Checks the server's service registration against the schema in two ways. The first test works
 * without a running server: it builds the registry's dependencies by hand and compares what
 * CreateServices returns with the name table and the linked protobuf descriptors. The second
 * starts a real server and calls it over loopback through a generic stub, with the method paths
 * taken from those same descriptors. The name table drives both tests, so a new service has to be
 * added to it.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "LocalServerFixture.h"
#include "localserver/AccountStore.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/ServiceRegistry.h"
#include "localserver/TokenIssuer.h"

namespace {

using namespace LocalServer;
using google::protobuf::DescriptorPool;

// The server API: every service of package pb.
const char* const serviceNames[] = {
    "AchievementService", "ActivityNotifyService", "AuthService",   "AvatarService",  "ChallengeService",
    "ChatService",        "CommentService",        "DevelopService", "FanclubService", "GiftBoxService",
    "HashTagService",     "MasterService",         "MeetUpService", "NewsService",    "PostService",
    "PresentService",     "ProfileService",        "ReportService", "SandboxService", "ShopService",
    "SocialService",      "SystemService",         "TopService",    "TradeService",   "UploadService",
    "UserService",        "UserItemService",
};

TEST(ServiceRegistryTest, EveryServiceOfTheSchemaIsRegistered) {
    SystemServerClock clock;
    TokenIssuer tokens(clock);
    RpcScript script;
    AccountStore accounts;
    MasterStore master;
    ServiceContext context{clock, tokens, script, accounts, master};
    // The size catches a service that is registered but not listed, or the reverse; the loop below
    // catches a listed name that the schema does not define.
    EXPECT_EQ(CreateServices(context).size(), std::size(serviceNames));
    for (const char* name : serviceNames)
        EXPECT_NE(DescriptorPool::generated_pool()->FindServiceByName(std::string("pb.") + name), nullptr) << name;
}

TEST(ServiceRegistryTest, MethodsWithoutAHandlerAnswerUnimplemented) {
    Server server{ServerOptions{}};
    server.Start();
    grpc::GenericStub stub(LocalServerTesting::LoopbackChannel(server.grpcTarget()));
    // Six of the 27 names get past the skip list, such as TopService. A service whose first
    // declared method gains a handler has to join that list, or it stops answering UNIMPLEMENTED
    // here.
    for (const char* name : serviceNames) {
        // Services whose first method has a handler.
        if (std::string(name) == "SandboxService" || std::string(name) == "MasterService" ||
            std::string(name) == "UploadService" || std::string(name) == "AuthService" ||
            std::string(name) == "UserItemService" || std::string(name) == "SocialService" ||
            std::string(name) == "FanclubService" || std::string(name) == "ReportService" ||
            std::string(name) == "AvatarService" || std::string(name) == "MeetUpService" ||
            std::string(name) == "HashTagService" || std::string(name) == "PostService" ||
            std::string(name) == "CommentService" || std::string(name) == "ChatService" ||
            std::string(name) == "ProfileService" || std::string(name) == "UserService" ||
            std::string(name) == "ShopService" || std::string(name) == "TradeService" ||
            std::string(name) == "SystemService" || std::string(name) == "NewsService" ||
            std::string(name) == "ChallengeService")
            continue;
        const auto* service = DescriptorPool::generated_pool()->FindServiceByName(std::string("pb.") + name);
        ASSERT_NE(service, nullptr) << name;
        const auto* method = service->method(0);
        if (method->client_streaming() || method->server_streaming()) continue;
        grpc::ClientContext call;
        // The wait below has no timeout of its own; the deadline makes gRPC finish an unanswered
        // call with an error status, so the test fails instead of hanging.
        call.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
        grpc::Slice empty("");  // a default request encodes to zero bytes
        grpc::ByteBuffer request(&empty, 1), reply;
        grpc::Status status;
        bool done = false;
        std::mutex mutex;
        std::condition_variable finished;
        stub.UnaryCall(&call, "/" + service->full_name() + "/" + method->name(), grpc::StubOptions(), &request, &reply,
                       [&](grpc::Status s) {
                           // The callback runs on a gRPC thread. Notifying while the lock is held
                           // keeps the waiter from leaving this iteration and destroying the
                           // condition variable before notify_all has returned.
                           std::lock_guard lock(mutex);
                           status = std::move(s);
                           done = true;
                           finished.notify_all();
                       });
        std::unique_lock lock(mutex);
        // The predicate covers a callback that finished before the wait began, as well as spurious
        // wake-ups.
        finished.wait(lock, [&] { return done; });
        EXPECT_EQ(status.error_code(), grpc::StatusCode::UNIMPLEMENTED) << method->full_name();
    }
    server.Shutdown();
}

}  // namespace
