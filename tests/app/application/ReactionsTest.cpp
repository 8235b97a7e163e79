/*
 * Drives the real application operator against a server in the same process and checks how it
 * reacts to focus changes, wake-up answers, refused token refreshes, provider errors, push tokens
 * and failed calls. SetUp points the configuration at that server, puts a call recorder on the
 * app's channel and swaps in a master handler that counts loads, so a reload shows up as a number.
 * A test typically enters a scene, opens a session, causes an event and then runs frames until the
 * effect can be seen. Reactions move on only while frames run and answers are pumped, so checks
 * that something does not happen run extra frames first. Counts grow through a test, so loops
 * compare against a value taken before the event.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "OperatorFixture.h"
#include "app/config/ServerConfiguration.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/master/MasterHandler.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PushMessaging.h"
#include "engine/rx/MessageBroker.h"
#include "app/login/LoginEvents.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "proto/sandbox.pb.h"
#include "localserver/AuthServiceHandler.h"
#include "tools/CallStartRecorder.h"
#include "localserver/Server.h"

namespace OperatorTests {
namespace {

using Tamsine::SceneType;

// Goes both into the server's options and into the client's access token, so the two ends hold the
// same value.
constexpr const char* TestToken = "reactions-test-token";
// The full gRPC method name, used as the key for counting, scripting, holding and releasing
// wake-up calls. It has to match the service and method in the proto package exactly.
constexpr const char* WakeupPath = "/pb.AuthService/Wakeup";
// The test token never expires on any clock the core may read (2100-01-01).
constexpr std::int64_t FarFutureMs = 4102444800000;

// Counts the reloads the operator starts; a reload can be told to fail.
class CountingMaster final : public Tamsine::MasterHandler {
public:
    // The base class gets null for its other three dependencies, which works here because the
    // overridden LoadAsync touches none of them.
    CountingMaster(ClientGetter getClient, int& loads, bool& fail)
        : MasterHandler(std::move(getClient), nullptr, nullptr, nullptr), loads(loads), fail(fail) {}
    // The load is counted before the failure is thrown, so a failing reload counts as well. The
    // co_return makes this a coroutine, so the exception passes through the task's promise instead
    // of being thrown by a plain function call.
    Engine::Task<bool> LoadAsync(Engine::CancellationToken) override {
        ++loads;
        if (fail) throw Engine::InvalidOperationException("the master data could not be read");
        co_return true;
    }

private:
    // Bound to the fixture's masterLoads. That member belongs to the derived class, which is
    // destroyed before the base's op, so the operator has to be released in TearDown and not left
    // to the destructors.
    int& loads;
    // Read at load time, so a test can switch failing on after the operator has been built.
    bool& fail;
};

class ReactionsTest : public OperatorFixture {
protected:
    // The order matters: the base loads the configuration, the server starts so that its target
    // can be read, the configuration gets that address and the push setting, and then Build hands
    // it to the operator.
    void SetUp() override {
        OperatorFixture::SetUp();
        LocalServer::ServerOptions options;
        options.testToken = TestToken;
        server = std::make_unique<LocalServer::Server>(options);
        // Installed before Start so that no answer goes uncounted. Settle compares this number
        // with the calls the script has received.
        server->rpcScript().SetCallLog([this](const std::string&, grpc::StatusCode) { ++answered; });
        server->Start();
        // The current server configuration is not edited in place: a new one is derived from it
        // with the default address replaced by the local target, and shared as const.
        configuration.SetServer(std::make_shared<const Tamsine::ServerConfiguration>(
            configuration.Server()->WithDefaultAddresses("http://" + server->grpcTarget(), std::nullopt)));
        // The push client's tokens reach the operator only with push on.
        configuration.SetPushAvailable(true);
        Tamsine::ApplicationOperator::Options build;
        // The recorder sees the calls from the client's side, which is how Settle can tell that
        // the app has let go of them.
        build.network.configureChannel = [this](Brivel::Net::GrpcChannelOptions& channel) {
            channel.interceptors.push_back(recorder.CreateFactory());
        };
        // Replaces the real master handler. Of the arguments only the client getter is passed on;
        // the counter and the failure flag are bound by reference to this fixture.
        build.makeMaster = [this](Tamsine::MasterHandler::ClientGetter getClient, Tamsine::LocalCacheLoader*,
                                  Tamsine::UserPrefs*, std::shared_ptr<const Tamsine::WebUrlConfiguration>) {
            return std::make_unique<CountingMaster>(std::move(getClient), masterLoads, masterFails);
        };
        Build(std::move(build));
        // The journal belongs to a shared instance, so entries from building the operator or from
        // an earlier test would otherwise make BadgeCleared answer true.
        Engine::Platform::PushMessaging::Instance().ClearJournal();
    }
    // The operator is disposed while the server is still up, and the server is shut down after it,
    // so the client side does not lose its peer while it is closing.
    void TearDown() override {
        OperatorFixture::TearDown();
        server->Shutdown();
    }

    // Signs in without a login call: it creates the session for the default server and writes a
    // token directly into the auth model. No scene is needed for it.
    void OpenSession() {
        op->NetworkEntity().CreateSession(configuration.Server()->Default());
        pb::AccessToken token;
        token.set_token(TestToken);
        token.set_expire_at(FarFutureMs);
        op->UserModel()->Auth().UpdateAccessToken(token);
    }
    // Runs frames, draining the server's answers, until `done` or a time limit.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each round and once more after the last. A condition that
        // already holds costs no frame, and one that comes true in the 2000th round still counts.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            clock.PumpUntil([] { return true; }, 0.01);
            Frames();
        }
        return done();
    }
    // Runs a fixed number of frames whatever happens, which gives an unwanted effect time to show
    // before a test asserts its absence.
    void RunFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.PumpUntil([] { return true; }, 0.005);
            Frames();
        }
    }
    // Counts what reached the server, whether or not it has been answered, so a held call is
    // included.
    std::size_t WakeupCalls() { return server->rpcScript().CallsOf(WakeupPath).size(); }
    // Looks through everything journalled since the last ClearJournal, so a test that expects
    // false has to clear the journal first.
    bool BadgeCleared() {
        for (const auto& entry : Engine::Platform::PushMessaging::Instance().Journal())
            if (entry == "CancelAllShown") return true;
        return false;
    }

    // Runs until the server has answered every call it received and the app has taken the answers.
    void Settle() {
        // Both halves are needed: the recorder shows that the client holds no call, the counter
        // that the server has logged an answer for each call received. The result is ignored, so
        // after a time-out the caller's own assertions decide. The five frames that follow let
        // code waiting on the answers continue.
        RunUntil([&] { return recorder.LiveCalls() == 0 && answered.load() >= server->rpcScript().CallCount(); });
        RunFor(5);
    }

    std::unique_ptr<LocalServer::Server> server;
    std::atomic<std::size_t> answered{0};
    // The calls the app's channel still holds.
    Tools::CallStartRecorder recorder;
    int masterLoads = 0;
    bool masterFails = false;
};

TEST_F(ReactionsTest, AReturnWakesTheServerOnlyAfterMoreThanSevenSeconds) {
    struct Case {
        const char* name;
        double away;
        const char* kind;
        std::size_t wakeups;
    };
    // The two rows sit on either side of the limit: 7.0 is not more than seven and sends nothing,
    // 7.001 is and sends one wake-up.
    const Case cases[] = {
        {"7.0 s is immediate", 7.0, "FocusImmediately", 0},
        {"7.001 s is not", 7.001, "Focus", 1},
    };
    GoTo(SceneType::Home);
    OpenSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's list keeps growing over the rows, so the second row has to be measured from
        // here.
        const std::size_t before = WakeupCalls();
        FocusKinds().clear();
        op->ApplicationFocus(false);
        clock.AdvanceRealTime(c.away);
        op->ApplicationFocus(true);
        // For the row that expects no wake-up this holds at once (0 >= 0), so it is Settle that
        // gives an unwanted call the time to arrive.
        RunUntil([&] { return WakeupCalls() - before >= c.wakeups; });
        Settle();
        EXPECT_EQ(WakeupCalls() - before, c.wakeups);
    }
    // Covers both rows together: 0 + 1 gives a single wake-up, and it must name the device.
    const auto wakeups = server->auth().Wakeups();
    ASSERT_EQ(wakeups.size(), 1u);
    EXPECT_FALSE(wakeups[0].deviceId.empty());
    EXPECT_FALSE(wakeups[0].deviceName.empty());
    EXPECT_TRUE(BadgeCleared());
    EXPECT_TRUE(RunUntil([&] { return masterLoads == 1 + 1; })) << "the entry to home reloads, as does the SUCCESS answer";
    // Ten more frames would bring out a third reload before the exact count is checked.
    RunFor(10);
    EXPECT_EQ(masterLoads, 2);
}

TEST_F(ReactionsTest, FocusKindsHandedToTheScene) {
    // Coord is registered as a FocusScene, which writes down the kinds it is told; the real home
    // scene would not.
    GoTo(SceneType::Coord);
    FocusKinds().clear();
    // The first gain has no loss before it: never immediate; without a session nothing is sent.
    op->ApplicationFocus(true);
    op->ApplicationFocus(false);
    // Three seconds is within the limit of seven, so the second gain is told to the scene as
    // immediate.
    clock.AdvanceRealTime(3);
    op->ApplicationFocus(true);
    RunFor(5);
    EXPECT_EQ(FocusKinds(), (std::vector<std::string>{"Focus", "Unfocus", "FocusImmediately"}));
    EXPECT_EQ(WakeupCalls(), 0u);
}

TEST_F(ReactionsTest, FocusOnTheTitleDoesNothingAtAll) {
    GoTo(SceneType::Title);
    // With a session open and 60 seconds away, the home scene would send a wake-up. The silence
    // here is therefore due to the title, not to a missing session or a short absence.
    OpenSession();
    FocusKinds().clear();
    Engine::Platform::PushMessaging::Instance().ClearJournal();
    op->ApplicationFocus(false);
    clock.AdvanceRealTime(60);
    op->ApplicationFocus(true);
    RunFor(10);
    EXPECT_TRUE(FocusKinds().empty());
    EXPECT_FALSE(BadgeCleared());
    EXPECT_EQ(WakeupCalls(), 0u);
}

TEST_F(ReactionsTest, WakeupAnswersAndFailures) {
    struct Case {
        const char* name;
        std::function<void(LocalServer::Server&)> script;
        int reloads;
    };
    // The rows share one server and depend on their order: the first relies on the server's
    // initial answer, and the NONE set by the second stays in force afterwards.
    const Case cases[] = {
        {"SUCCESS reloads the master data", [](LocalServer::Server&) {}, 1},
        {"NONE does nothing", [](LocalServer::Server& s) { s.auth().SetWakeupResult(pb::WakeupResponse::NONE); }, 0},
        {"a failed call is ignored",
         [](LocalServer::Server& s) {
             LocalServer::RpcOutcome failure;
             failure.code = grpc::StatusCode::INTERNAL;
             failure.detail = "scripted";
             s.rpcScript().Enqueue(WakeupPath, failure);
         },
         0},
    };
    GoTo(SceneType::Home);
    OpenSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*server);
        const int before = masterLoads;
        const std::size_t calls = WakeupCalls();
        op->ApplicationFocus(false);
        clock.AdvanceRealTime(10);
        op->ApplicationFocus(true);
        // Waiting for the call to arrive comes first, since Settle alone could return before the
        // wake-up has been sent.
        ASSERT_TRUE(RunUntil([&] { return WakeupCalls() > calls; }));
        Settle();
        // A reload begins only after the answer has been taken, so it may need more frames than
        // Settle runs. Rows without a reload have nothing to wait for.
        if (c.reloads > 0) RunUntil([&] { return masterLoads - before >= c.reloads; });
        EXPECT_EQ(masterLoads - before, c.reloads);
        EXPECT_EQ(op->SceneEntity().CurrentType(), SceneType::Home);
        EXPECT_TRUE(Dialogs().empty());
    }
}

TEST_F(ReactionsTest, AFailureInTheFocusHandlingReturnsToTheTitle) {
    GoTo(SceneType::Home);
    OpenSession();
    // Set after home has been entered, because that entry loads the master data too. The failure
    // then hits the reload that the wake-up's SUCCESS answer starts.
    masterFails = true;
    op->ApplicationFocus(false);
    clock.AdvanceRealTime(10);
    op->ApplicationFocus(true);
    ASSERT_TRUE(RunUntil([&] { return op->SceneEntity().CurrentType() == SceneType::Title; }));
}

TEST_F(ReactionsTest, DisposalDuringTheWakeupEndsTheFocusHandlingQuietly) {
    GoTo(SceneType::Home);
    OpenSession();
    LocalServer::RpcOutcome hold;
    // The server receives the call but keeps the answer back until Release, which leaves the focus
    // handling suspended in the middle of its wait.
    hold.hold = true;
    server->rpcScript().Enqueue(WakeupPath, hold);
    op->ApplicationFocus(false);
    clock.AdvanceRealTime(10);
    op->ApplicationFocus(true);
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(WakeupPath) == 1; }));
    // Subscribed after home has loaded, so a recorded name can only come from a scene loaded
    // later, such as the title.
    std::vector<std::string> loads;
    auto watch = Engine::SceneManager::sceneLoaded().Subscribe(
        [&](const std::pair<Engine::Scene, Engine::LoadSceneMode>& loaded) { loads.push_back(loaded.first.name()); });
    // TearDown disposes the same operator again, so Dispose has to bear a second call.
    op->Dispose();
    RunFor(30);
    // The late answer now arrives for an operator that is already disposed. It must start neither
    // a scene load nor a reload, so masterLoads stays at the 1 from entering home.
    server->rpcScript().Release(WakeupPath);
    RunFor(10);
    EXPECT_TRUE(loads.empty()) << "no title load over services being disposed";
    EXPECT_EQ(masterLoads, 1);
}

TEST_F(ReactionsTest, RefusedTokenRefreshesEndAtTheTitle) {
    struct Case {
        pb::RefreshAccessTokenResponse::ResultType result;
        const char* dialog;
    };
    // Three results have a message of their own and the other three share the return to the title.
    // Each expected string is the layer's name, a space and the dialog's description.
    const Case cases[] = {
        {pb::RefreshAccessTokenResponse::OTHER_DEVICE_LOGGING_IN, "Front エラー|別の端末でログインされました|OK"},
        {pb::RefreshAccessTokenResponse::DEVICE_SUSPENDED, "Front エラー|デバイスが凍結されています|OK"},
        {pb::RefreshAccessTokenResponse::ACCOUNT_BANNED, "Front エラー|アカウントがBANされています|OK"},
        {pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN, "Front エラー|タイトルに戻ります|OK"},
        {pb::RefreshAccessTokenResponse::FAILED, "Front エラー|タイトルに戻ります|OK"},
        {pb::RefreshAccessTokenResponse::NONE, "Front エラー|タイトルに戻ります|OK"},
    };
    // 0 presses the dialog's first button and -1 stands for the back key. Both ways must lead to
    // the title, which makes 2 x 6 = 12 rounds, each starting from home again.
    for (int press : {0, -1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " press " + std::to_string(press));
            GoTo(SceneType::Home);
            TakeDownSplash();
            RunFor(30);
            op->UserModel()->Auth().PublishRefreshResult(c.result);
            RunFor(10);  // the dialog takes the key once it has faded in
            ASSERT_EQ(Dialogs(), std::vector<std::string>{c.dialog});
            if (press < 0)
                op->OnBack();
            else
                Tamsine::DialogTrace::Press(*TopDialog(), press);
            ASSERT_TRUE(RunUntil([&] {
                return op->SceneEntity().CurrentType() == SceneType::Title && !op->SceneEntity().TransitionRunning();
            }));
            RunFor(30);
        }
    }
    // The counterpart to the refusals: a successful refresh must open no dialog.
    op->UserModel()->Auth().PublishRefreshResult(pb::RefreshAccessTokenResponse::SUCCESS);
    RunFor(3);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ReactionsTest, ProviderErrorsFourteenAndEighteenDeleteTheLocalUser) {
    struct Case {
        int code;
        const char* dialog;
    };
    const Case cases[] = {{14, "Front エラー|アカウントが存在しません|OK"}, {18, "Front エラー|再ログインが必要です|OK"}};
    int deletes = 0;
    // The default broker is shared, so the count covers delete events from any sender. The test
    // therefore compares it with the value taken just before the dialog is answered.
    auto watch = Engine::Rx::MessageBroker::Default().Receive<Tamsine::Login::Model::DeleteUserEvent>().Subscribe(
        [&](const Tamsine::Login::Model::DeleteUserEvent&) { ++deletes; });
    // A code between the two handled ones, which shows that they are matched one by one and not as
    // a range.
    op->UserModel()->Auth().PublishProviderError(17);
    RunFor(3);
    EXPECT_TRUE(Dialogs().empty()) << "17 shows nothing";
    for (int press : {0, -1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " press " + std::to_string(press));
            GoTo(SceneType::Home);
            TakeDownSplash();
            RunFor(30);
            // Written anew in each round, because answering the dialog in the round before emptied
            // the user id. The push token is there to show that the deletion spares it.
            op->LocalData()->SetString(Tamsine::LocalSaveKey::Uid, "guest-1");
            op->LocalData()->SetString(Tamsine::LocalSaveKey::FcmToken, "push-1");
            op->UserModel()->Auth().PublishProviderError(c.code);
            RunFor(10);  // the dialog takes the key once it has faded in
            ASSERT_EQ(Dialogs(), std::vector<std::string>{c.dialog});
            const int before = deletes;
            if (press < 0)
                op->OnBack();
            else
                Tamsine::DialogTrace::Press(*TopDialog(), press);
            RunFor(3);
            EXPECT_EQ(deletes, before + 1);
            EXPECT_EQ(op->LocalData()->GetString(Tamsine::LocalSaveKey::Uid), "");
            EXPECT_EQ(op->LocalData()->GetString(Tamsine::LocalSaveKey::FcmToken), "push-1") << "the push token stays";
            ASSERT_TRUE(RunUntil([&] {
                return op->SceneEntity().CurrentType() == SceneType::Title && !op->SceneEntity().TransitionRunning();
            }));
        }
    }
}

TEST_F(ReactionsTest, ANewSessionHandsItsAddressesAndClientToTheContentAndTexts) {
    OpenSession();
    EXPECT_EQ(op->Asset()->HttpClient(), op->NetworkEntity().HttpClient());
    // Without this check the comparison above would also pass if both clients were null.
    EXPECT_NE(op->Asset()->HttpClient(), nullptr);
    EXPECT_EQ(op->Asset()->BaseUrl(), configuration.Server()->Default().AssetServer());
    EXPECT_EQ(op->Localize()->AwsUrl(), configuration.Server()->Default().LocalizeCsvServer());
}

TEST_F(ReactionsTest, ThePushTokenIsSentToTheServerOnce) {
    OpenSession();
    op->UserModel()->UpdateFcmToken("push-token-1");
    // An empty token must not be sent: the server's list is expected to hold the first token
    // alone.
    op->UserModel()->UpdateFcmToken("");
    ASSERT_TRUE(RunUntil([&] { return server->auth().FcmTokens().size() == 1; }));
    EXPECT_TRUE(RunUntil([&] { return op->LocalData()->GetString(Tamsine::LocalSaveKey::FcmToken) == "push-token-1"; }))
        << "stored once the server took it";
    // Repeated only after the token has been stored, so the repeat meets a token that is already
    // known.
    op->UserModel()->UpdateFcmToken("push-token-1");
    RunFor(10);
    EXPECT_EQ(server->auth().FcmTokens(), std::vector<std::string>{"push-token-1"});
}

TEST_F(ReactionsTest, EveryTokenTheClientReportsReachesTheServerOnlyWhenItChanged) {
    OpenSession();
    auto& client = Engine::Platform::PushMessaging::Instance();
    // RaiseToken below reaches the app through this handler, so there is no point in going on
    // without it.
    ASSERT_EQ(client.TokenHandlerCount(), 1u) << "below Android 13 the handlers are on from the start";
    client.RaiseToken("client-token-1");
    ASSERT_TRUE(RunUntil([&] { return op->LocalData()->GetString(Tamsine::LocalSaveKey::FcmToken) == "client-token-1"; }));
    // A repeat and a new token directly after each other: three reports in all, of which two may
    // reach the server.
    client.RaiseToken("client-token-1");
    client.RaiseToken("client-token-2");
    ASSERT_TRUE(RunUntil([&] { return server->auth().FcmTokens().size() == 2; }));
    RunFor(10);
    EXPECT_EQ(server->auth().FcmTokens(), (std::vector<std::string>{"client-token-1", "client-token-2"}));
}

TEST_F(ReactionsTest, AnUpdateRequiredAnswerOpensTheForcedUpdateWhoseButtonReturnsToTheTitle) {
    struct Case {
        const char* name;
        std::function<void()> cause;
    };
    const Case cases[] = {
        {"wake-up answer 5",
         [this] {
             server->auth().SetWakeupResult(pb::WakeupResponse::CLIENT_UPDATE_REQUIRED);
             op->ApplicationFocus(false);
             clock.AdvanceRealTime(10);
             op->ApplicationFocus(true);
         }},
        {"refresh result 6",
         [this] { op->UserModel()->Auth().PublishRefreshResult(pb::RefreshAccessTokenResponse::CLIENT_UPDATE_REQUIRED); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(SceneType::Home);
        OpenSession();
        RunFor(30);
        // Taken after the 30 settling frames so that the reload from entering home is already in
        // it.
        const int reloads = masterLoads;
        c.cause();
        ASSERT_TRUE(RunUntil([&] { return !Dialogs().empty(); }));
        // The title before the first bar is empty. The doubled backslash makes the expected text
        // hold a backslash and an n, not a line break.
        EXPECT_EQ(Dialogs(), std::vector<std::string>{"Front |最新バージョンへ\\nアップデートが必要です|ストアへ"});
        EXPECT_EQ(masterLoads, reloads) << "no reload";
        Tamsine::DialogTrace::Press(*TopDialog(), 0);
        ASSERT_TRUE(RunUntil([&] {
            return op->SceneEntity().CurrentType() == SceneType::Title && !op->SceneEntity().TransitionRunning();
        }));
    }
}

TEST_F(ReactionsTest, FailuresOfCallsAndContentReachTheErrorProcessor) {
    GoTo(SceneType::Home);
    OpenSession();
    RunFor(30);
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    failure.detail = "scripted";
    server->rpcScript().Enqueue("/pb.SandboxService/Echo", failure);
    pb::EchoRequest request;
    request.set_msg("hello");
    auto echo = op->NetworkEntity().GetClientEntity()->SandboxService().EchoAsync(request);
    ASSERT_TRUE(RunUntil([&] { return !Dialogs().empty(); })) << "a published call failure opens a dialog";
    RunFor(5);
    // The first dialog is left open, so the content failure has to show as a higher count and not
    // merely as a dialog being there.
    const std::size_t before = Dialogs().size();
    // A content failure is shown only while the device is offline.
    Engine::Platform::Reachability::Set(Engine::Platform::NetworkReachability::NotReachable);
    op->Asset()->PublishError(Brivel::Asset::LoadException(Brivel::Asset::ErrorType::DownloadError, "bgm/title", 404));
    // An EXPECT and not an ASSERT, so that the Reset below still runs on failure. The reachability
    // is shared state and would otherwise stay offline for later tests.
    EXPECT_TRUE(RunUntil([&] { return Dialogs().size() > before; })) << "so does a content failure";
    Engine::Platform::Reachability::Reset();
}

}  // namespace
}  // namespace OperatorTests
