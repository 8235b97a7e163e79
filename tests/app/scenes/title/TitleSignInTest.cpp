// The title's sign-in roads through the real account presenter against a local server with a
// seeded guest: the automatic sign-in, the thumbnails it registers and the server's refusals of a
// registration.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "app/define/TemporaryKey.h"
#include "app/scenes/title/TitleModel.h"
#include "app/scenes/title/TitleScene.h"
#include "app/define/UserEvent.h"
#include "app/tracking/AnalyticsTracker.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/platform/AnalyticsClient.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/platform/ClientPackage.h"
#include "localserver/Server.h"
#include "proto/avatar.pb.h"
#include "tests/app/application/OperatorFixture.h"

namespace TitleSignInTests {

using Tamsine::SceneType;

const std::string guestOfTitle = "guest-of-the-title";
const std::string thumbPathOfTitle = "/pb.AvatarService/UpdateAvatarThumb";

// Runs the real operator against an in-process server. Members from the base fixture (clock,
// configuration, op) carry the state, and the server lives as long as one test, so no registration
// carries over to the next.
class TitleSignInTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Tamsine::Title::TitleScene::Register();
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        server = std::make_unique<LocalServer::Server>(options);
        // The server has to run before the guest is seeded and before its address goes into the
        // configuration, and the configuration has to be in place before Build makes the operator.
        server->Start();
        ASSERT_TRUE(server->SeedGuest(guestOfTitle));
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            configuration.Server()->WithDefaultAddresses("http://" + server->grpcTarget(), std::nullopt)));
        Engine::Platform::ClientPackage::SetDependencyAnswer(
            Engine::Platform::ClientPackage::DependencyAnswer{Engine::Platform::DependencyStatus::Available, false});
        Tamsine::UserEventTracker::ResetForTesting();
        Build();
        op->Initialize();
        RunFor(3);
        // The uid is stored only after the operator has initialized and run a few frames. It names
        // the seeded guest, so the next load of the title finds a stored account and signs in
        // without a tap.
        op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, guestOfTitle);
    }
    // The operator goes down first, while its server still answers. The dependency answer is
    // static and outlives the fixture, so it is cleared for the tests that follow.
    void TearDown() override {
        OperatorFixture::TearDown();
        server->Shutdown();
        Engine::Platform::ClientPackage::SetDependencyAnswer(std::nullopt);
    }

    // The condition given to the pump is true from the start, so a step waits for no particular
    // outcome: it pumps the clock and then runs the frames.
    void RunFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.PumpUntil([] { return true; }, 0.005);
            Frames();
        }
    }
    // Tests the condition before each of up to 3000 steps and once more after the last, so a
    // condition met by the final step still counts. Running out returns false without failing the
    // test, so callers must assert on the result.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            RunFor(1);
        }
        return done();
    }
    // Reads the server's call log, not the client's state, and keeps the log's order, which is
    // what lets a test check the order of registrations. Calls whose request is of another type
    // are skipped.
    std::vector<std::int64_t> RegisteredAvatarIds() {
        std::vector<std::int64_t> ids;
        for (const auto& call : server->rpcScript().CallsOf(thumbPathOfTitle))
            if (const auto* request = dynamic_cast<const pb::UpdateAvatarThumbRequest*>(call.request.get()))
                ids.push_back(request->avatar_id());
        return ids;
    }
    std::vector<std::shared_ptr<Tamsine::ClientUser::AvatarData>> OwnAvatars() {
        return op->UserModel()->ProfileEntity.OwnAvatars();
    }
    // Home being current is not enough: the transition must have ended too, so that later checks
    // do not look at a half-changed scene.
    void SignInByItself() {
        op->SceneEntity().LoadScene(SceneType::Title);
        ASSERT_TRUE(RunUntil([&] {
            return op->SceneEntity().CurrentType() == SceneType::Home && !op->SceneEntity().TransitionRunning();
        }));
    }

    std::unique_ptr<LocalServer::Server> server;
};

TEST_F(TitleSignInTest, AStoredGuestSignsInByItselfRegistersTheMissingThumbnailsInOrderAndGoesHome) {
    SignInByItself();
    EXPECT_TRUE(op->TemporaryData()->Get<bool>(Tamsine::TemporaryKey::AutoSignedIn));
    ASSERT_EQ(OwnAvatars().size(), 3u);
    // The first avatar came with its thumbnail; the other two get theirs, one after the other.
    EXPECT_EQ(RegisteredAvatarIds(), (std::vector<std::int64_t>{OwnAvatars()[1]->AvatarId(), OwnAvatars()[2]->AvatarId()}));
    // The first avatar is included here although no request was sent for it, so its thumbnail must
    // have come with the sign-in.
    for (const auto& avatar : OwnAvatars()) EXPECT_NE(avatar->ThumbUrl().Value(), "") << avatar->AvatarId();
    EXPECT_FALSE(op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash));
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(TitleSignInTest, TheServerRefusesAnotherUsersAvatarAndAnAddressItDidNotIssue) {
    SignInByItself();
    ASSERT_EQ(OwnAvatars().size(), 3u);
    // A second model on the operator's own network and local data, used after the sign-in, so its
    // requests go out as the signed-in guest's.
    Tamsine::Title::Model model(*op->Network(), *op->LocalData());
    const std::int64_t own = OwnAvatars()[1]->AvatarId();
    // The automatic sign-in has just registered this avatar's thumbnail, so its address is one the
    // server accepted. Without that earlier step the last case would have no valid address to
    // send.
    const std::string issued = OwnAvatars()[1]->ThumbUrl().Value();
    struct Case {
        const char* name;
        std::int64_t avatarId;
        std::string url;
        bool registered;
    };
    // Each refused case has exactly one wrong value: a foreign id with an accepted address, then
    // an own id with a foreign address. The last case pairs the two good values, which shows that
    // the refusals come from the wrong one. The names only label failures; the model answers a
    // plain bool.
    for (const Case& c : {Case{"NOT_FOUND", 987654321, issued, false},
                          Case{"INVALID_URL", own, "http://127.0.0.1:1/file/elsewhere", false},
                          Case{"SUCCESS", own, issued, true}}) {
        Engine::Task<bool> registering = model.UpdateAvatarThumbnail(c.avatarId, c.url);
        ASSERT_TRUE(RunUntil([&] { return registering.IsCompleted(); })) << c.name;
        EXPECT_EQ(registering.Result(), c.registered) << c.name;
    }
}

}  // namespace TitleSignInTests

namespace TitleSignInTests {

// The analytics events the recorder took down so far.
std::vector<std::string> AnalyticsEventsOfTitle(Engine::TestClock& clock) {
    // The file is read only once the client is idle, so that events still on their way are not
    // missed.
    EXPECT_TRUE(clock.PumpUntil([] { return Engine::Platform::AnalyticsClient::IsIdle(); }));
    std::vector<std::string> events;
    std::ifstream in(Engine::Platform::AnalyticsClient::RecordFile());
    // Each line is one JSON record, and only logEvent calls add their event name. The file is read
    // from its start each time, so counts cover everything recorded so far and not just what is
    // new since the last call.
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record["call"] == "logEvent") events.push_back(record["event"]);
    }
    return events;
}

TEST_F(TitleSignInTest, TheTitleScreenIsTrackedUnlessAnAutomaticSignInFailed) {
    const std::string newTitle = Tamsine::AnalyticsTracker::EventName(Tamsine::UserEvent::NewTitle);
    // An account the server does not know: its sign-in fails and the title screen shows untracked.
    op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, "guest-unknown-to-the-server");
    op->SceneEntity().LoadScene(SceneType::Title);
    // Waits for the title layer and for the splash to be gone, since only then has the failed
    // sign-in given way to the title screen.
    ASSERT_TRUE(RunUntil([&] {
        return op->Layer()->Exists(Tamsine::LayerType::Back, Tamsine::SubLayerType::Title) &&
               !op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash);
    }));
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
    auto events = AnalyticsEventsOfTitle(clock);
    EXPECT_EQ(std::count(events.begin(), events.end(), newTitle), 0);

    // The maintenance return shows the title screen, tracked, without signing in.
    const auto signInsBefore = server->rpcScript().CallsOf("/pb.AuthService/SignIn").size();
    // A guest the server knows is stored again, so the missing sign-in below cannot be put down to
    // an unknown account.
    op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, guestOfTitle);
    op->SceneEntity().LoadScene(SceneType::Title, {{"maintenance_check", std::any(false)}});
    // A request that must not happen cannot be waited for, so a fixed 200 steps give it time to
    // show up before the calls are counted against the earlier number.
    RunFor(200);
    EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Title);
    EXPECT_EQ(server->rpcScript().CallsOf("/pb.AuthService/SignIn").size(), signInsBefore);
    events = AnalyticsEventsOfTitle(clock);
    // The count runs over both loads. It was 0 after the failed sign-in, so the one event belongs
    // to the second load.
    EXPECT_EQ(std::count(events.begin(), events.end(), newTitle), 1);
}

}  // namespace TitleSignInTests
