#pragma once

// The operator's user model and its authentication over a session on a local server that checks
// provider tokens with this install's identity key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OperatorFixture.h"
#include "app/config/ServerConfiguration.h"
#include "app/tracking/UserEventTracker.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Settings.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "framework/net/RequestArgs.h"
#include "localserver/AccountStore.h"
#include "localserver/Server.h"
#include "proto/auth.pb.h"

namespace UserSignInTests {

using OperatorTests::OperatorFixture;
using Tamsine::LocalSaveKey;
using SignInStatus = Tamsine::Auth::AuthManager::SignInStatus;

inline const std::string signInPath = "/pb.AuthService/SignIn";
inline const std::string signUpPath = "/pb.AuthService/SignUp";
inline const std::string linkPath = "/pb.AuthService/Link";

class SignInFixture : public OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        LocalServer::ServerOptions options;
        // The identity stand-ins sign on the engine's clock, which the test clock starts where
        // the manual server clock does.
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        options.idpSecret = Engine::Settings::Secret("IdpSecret");
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            configuration.Server()->WithDefaultAddresses("http://" + server->grpcTarget(), std::nullopt)));
        Engine::Platform::ClientPackage::SetDependencyAnswer(
            Engine::Platform::ClientPackage::DependencyAnswer{Engine::Platform::DependencyStatus::Available, false});
        // The trackers start with the operator that is built next.
        Tamsine::UserEventTracker::ResetForTesting();
        Build();
        op->Initialize();
        op->NetworkEntity().CreateSession(configuration.Server()->Default());
        RunFor(3);
    }
    void TearDown() override {
        OperatorFixture::TearDown();
        server->Shutdown();
        Engine::Platform::GoogleSignIn::SetAnswer(std::nullopt);
        Engine::Platform::ClientPackage::SetDependencyAnswer(std::nullopt);
    }

    Tamsine::User::UserModel& user() { return *op->UserModel(); }
    Tamsine::User::UserAuth& auth() { return op->UserModel()->Auth(); }
    Tamsine::UserPrefs& prefs() { return *op->LocalData(); }

    void RunFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.PumpUntil([] { return true; }, 0.005);
            Frames();
        }
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) RunFor(1);
        EXPECT_TRUE(task.IsCompleted()) << "no result in time";
        return task.Result();
    }
    static Tamsine::User::UserAuth::ArgsPointer Args() { return std::make_shared<const Brivel::Net::RequestArgs>(); }

    std::vector<pb::SignInRequest> SignInsSent() {
        std::vector<pb::SignInRequest> sent;
        for (const auto& call : server->rpcScript().CallsOf(signInPath))
            if (const auto* request = dynamic_cast<const pb::SignInRequest*>(call.request.get())) sent.push_back(*request);
        return sent;
    }
    // A fresh Google sign-in of the identity platform, linked to a new server guest account.
    std::string LinkedGoogleGuest() {
        const auto uid = SignedUpGuest();
        EXPECT_EQ(Await(auth().LinkToGoogleAsync()), pb::LinkResponse::SUCCESS);
        return uid;
    }
    std::string SignedUpGuest() {
        EXPECT_TRUE(Await(auth().SignUpAsync(Args())).Success);
        EXPECT_TRUE(Await(auth().SignInAsync(Args())).first);
        return auth().Uid();
    }

    std::unique_ptr<LocalServer::Server> server;
};

}  // namespace UserSignInTests
