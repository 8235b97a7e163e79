// The title's model against a network session on the local server: the server a stored user key
// picks, the storage rule of the start tap and the thumbnail registration's failures.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/network/NetworkHandler.h"
#include "app/scenes/title/TitleModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "localserver/Server.h"
#include "proto/avatar.pb.h"
#include "tools/RecordingFadeHandler.h"

namespace TitleModelTests {

// The gRPC method path, package and service before the method. The scripted server uses it both to
// queue outcomes and to list the calls it received.
const std::string thumbPath = "/pb.AvatarService/UpdateAvatarThumb";

// Puts a model on top of a real network handler that talks to a server inside the test process.
// The handler starts without a session; CreateNetworkSession on the model picks the server from
// the stored user key. Tests script the server's answer first, then call the model, then pump the
// clock through Await until the task ends.
class TitleModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::Reload();
        server = std::make_unique<LocalServer::Server>();
        server->Start();
        nlohmann::json servers = nlohmann::json::array();
        // The three names share one address, so a session works whichever is chosen and only the
        // server's name tells them apart.
        for (const char* name : {"dev", "stg", "prod"}) servers.push_back({{"name", name}, {"api", "http://" + server->grpcTarget()}});
        nlohmann::json root{{"servers", servers}};
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())), fade);
        prefs = std::make_unique<Tamsine::UserPrefs>("title model key");
    }
    void TearDown() override {
        // Torn down from the user to the used: the model holds references to the network and
        // preferences, and the network's calls go to the server. The server stays up while the two
        // frames after Dispose run.
        model.reset();
        network->Dispose();
        clock.AdvanceFrames(2);
        server->Shutdown();
    }

    // The model gets its free space from this function instead of the disk. The default of 1000 MB
    // is well above the limit, so tests about other things are not stopped by it.
    Tamsine::Title::Model& Make(double freeMb = 1000) {
        model = std::make_unique<Tamsine::Title::Model>(*network, *prefs, [freeMb] { return freeMb; });
        return *model;
    }
    bool Await(const Engine::Task<bool>& task) {
        // Running out of time is recorded as a failure of its own. Without that, a task that hangs
        // would look the same as one that ended with false.
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        return task.IsCompleted() && task.Result();
    }

    // Declared first and therefore destroyed last, after the members that may use the paths.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::UserPrefs> prefs;
    std::unique_ptr<Tamsine::Title::Model> model;
};

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* userKey;
    const char* server;
};

class ServerChoiceTest : public TitleModelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ServerChoiceTest, TheStoredKeyNamesTheSessionsServer) {
    prefs->ChangeUser(GetParam().userKey);
    Make().CreateNetworkSession();
    ASSERT_TRUE(network->IsReady());
    EXPECT_EQ(network->CurrentServerName(), GetParam().server);
}

// A key picks a server only if it has exactly one underscore and the part before it is in the
// list; otherwise the first server, "dev", is used. So stg_1 gives "stg", while stg_1_2 and qa_1
// give "dev". The second part is not checked here: prod_x gives "prod", although the login model
// refuses a key with such a slot.
INSTANTIATE_TEST_SUITE_P(Keys, ServerChoiceTest,
                         ::testing::Values(KeyCase{"Default", "default", "dev"}, KeyCase{"NoUnderscore", "stg", "dev"},
                                           KeyCase{"TwoUnderscores", "stg_1_2", "dev"},
                                           KeyCase{"UnknownServer", "qa_1", "dev"},
                                           KeyCase{"SecondServer", "stg_1", "stg"},
                                           KeyCase{"AnySecondPart", "prod_x", "prod"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleModelTest, AnExistingSessionIsNeverReplaced) {
    prefs->ChangeUser("stg_0");
    Make().CreateNetworkSession();
    auto first = network->Client();
    // The new key would pick "prod" if the second call made a session; the same client and the
    // name "stg" show that it did not.
    prefs->ChangeUser("prod_0");
    model->CreateNetworkSession();
    EXPECT_EQ(network->Client(), first);
    EXPECT_EQ(network->CurrentServerName(), "stg");
}

TEST_F(TitleModelTest, FiftyMegabytesFreePassesTheStorageRule) {
    struct Case {
        double freeMb;
        bool shortage;
    };
    // The limit itself passes: shortage means less than 50. The case 49.99 shows that the value is
    // not rounded first, as 50 would then pass.
    for (const Case& c : {Case{0, true}, Case{49, true}, Case{49.99, true}, Case{50, false}, Case{50.5, false},
                          Case{4096, false}}) {
        // Each case gets a model of its own, since the free space is fixed when the model is made.
        EXPECT_EQ(Make(c.freeMb).CapacityShortage(), c.shortage) << c.freeMb << " MB free";
    }
}

TEST_F(TitleModelTest, RegistrationWithoutASessionFails) {
    // CreateNetworkSession is left out on purpose, so there is no client to send with. The task
    // still ends, with false.
    EXPECT_FALSE(Await(Make().UpdateAvatarThumbnail(1, "http://127.0.0.1/file/1")));
    EXPECT_TRUE(server->rpcScript().CallsOf(thumbPath).empty());
}

TEST_F(TitleModelTest, ARefusedRegistrationIsFalseAndSendsTheIdAndAddress) {
    LocalServer::RpcOutcome refused;
    refused.code = grpc::StatusCode::INTERNAL;
    // Queued before the call is made, so that the server has the refusal ready when the request
    // arrives.
    server->rpcScript().Enqueue(thumbPath, refused);
    Make().CreateNetworkSession();
    EXPECT_FALSE(Await(model->UpdateAvatarThumbnail(42, "http://127.0.0.1/file/7")));
    const auto calls = server->rpcScript().CallsOf(thumbPath);
    // One call and no more: a refused registration is not sent again.
    ASSERT_EQ(calls.size(), 1u);
    // The recorded request is held as a general message, so it is cast to its own type; a null
    // result would mean another message was sent.
    const auto* request = dynamic_cast<const pb::UpdateAvatarThumbRequest*>(calls[0].request.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->avatar_id(), 42);
    EXPECT_EQ(request->thumb_url(), "http://127.0.0.1/file/7");
}

TEST_F(TitleModelTest, DisposingTheModelCancelsAPendingRegistration) {
    LocalServer::RpcOutcome hold;
    // The server takes the call but leaves it unanswered, which keeps the registration pending for
    // as long as the test needs.
    hold.hold = true;
    server->rpcScript().Enqueue(thumbPath, hold);
    Make().CreateNetworkSession();
    Engine::Task<bool> pending = model->UpdateAvatarThumbnail(42, "http://127.0.0.1/file/7");
    // Waits until the server has the request. Disposing earlier might only stop a call that had
    // not been sent yet.
    ASSERT_TRUE(clock.PumpUntil([&] { return !server->rpcScript().CallsOf(thumbPath).empty(); }, 30));
    EXPECT_FALSE(pending.IsCompleted());
    model->Dispose();
    // Cancelling ends the task with false rather than leaving it open, so code that awaits it can
    // go on.
    EXPECT_FALSE(Await(pending));
}

}  // namespace TitleModelTests
