// The model posts' like toggles against the local server: the failure texts by request and
// answer, the toggle set back on failure, the action run before each like actually sent, the
// shared cancellation, and toggling back while a like is on its way.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/itemshop/LikeToggleFactory.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/GrpcClient.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/post.pb.h"
#include "tests/app/user/UserServerFixture.h"

namespace LikeToggleFactoryTesting {
namespace {

using Tamsine::ItemShop::LikeToggleFactory;

// The server is told to accept this token and the client is given the same one, so both sides have
// to share the constant.
constexpr const char* Token = "like-toggle-token";
constexpr const char* Self = "test-user";
constexpr const char* LikeMethod = "/pb.PostService/LikeToPost";
constexpr const char* UnlikeMethod = "/pb.PostService/UnlikeToPost";

class LikeToggleFactoryTest : public ::testing::Test {
protected:
    // The order matters: the server has to be running before its grpcTarget is read into the
    // client's address, and the seed puts p1 and p2 in place before a test can like them.
    void SetUp() override {
        LocalServer::ServerOptions options;
        options.testToken = Token;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        // One like a server day, so the second post's like goes over the limit.
        LocalServer::ApplySeedText(*server, R"({"wire_posts": [{"postId": "p1"}, {"postId": "p2"}], "limits": {"like_daily": 1}})");
        core = std::make_shared<Brivel::Net::GrpcClient>(
            "http://" + server->grpcTarget(), Brivel::Net::GrpcChannelOptions{},
            std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(), nullptr);
        // The callback finishes at once with false, so it can't bring a new token during a test.
        // Half of INT64_MAX is far in the future and still leaves room for sums on it without
        // overflow.
        core->UpdateToken(Token, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
    }
    // The client ends first, pumped while the server still runs, and only then does the server
    // stop. The pump's result isn't asserted, so the cleanup goes on even if the shutdown takes
    // too long.
    void TearDown() override {
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    // Without a connection the getter stays an empty std::function, which is how the tests play
    // the offline case. Both lambdas capture the fixture, so factories and toggles made here must
    // not be used after the test has ended.
    LikeToggleFactory Factory(bool connected = true) {
        LikeToggleFactory::ClientGetter getClient;
        if (connected) getClient = [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; };
        return LikeToggleFactory(std::move(getClient), [this](const std::string& text) { messages.push_back(text); });
    }
    // Reads the server's own store instead of the toggle, which flips before the server has
    // answered. A post that isn't found counts as not liked.
    bool LikedOnServer(const std::string& postId) {
        // Nobody else likes the seeded posts.
        const auto post = server->posts().PostFor(Self, postId);
        return post && post->like_state().count() > 0;
    }
    std::size_t CallsOf(const char* method) { return server->rpcScript().CallsOf(method).size(); }

    Engine::TestClock clock;
    // Declared before core, so a client still held at destruction would go before the server it
    // talks to.
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::vector<std::string> messages;
};

TEST_F(LikeToggleFactoryTest, RefusedOrFailedRequestsFlipBackWithTheirText) {
    // One tap and the way it goes wrong. Each case expects the toggle back at liked and exactly
    // one message.
    struct Case {
        const char* name;
        std::string postId;
        // The state before the tap; the tap asks for the other.
        bool liked;
        bool connected;
        // A status queued for this one call; nullopt lets the server answer by itself, as for the
        // post id "missing", which is not in the seed.
        std::optional<grpc::StatusCode> failCall;
        const char* message;
    };
    const Case cases[] = {
        {"like of a post gone", "missing", false, true, std::nullopt, "コーデが見つかりませんでした"},
        {"unlike of a post gone", "missing", true, true, std::nullopt, "コーデが見つかりませんでした"},
        {"like without a connection", "p1", false, false, std::nullopt, "いいねに失敗しました"},
        {"unlike without a connection", "p1", true, false, std::nullopt, "いいね解除に失敗しました"},
        {"like whose call failed", "p1", false, true, grpc::StatusCode::INTERNAL, "いいねに失敗しました"},
        {"unlike whose call failed", "p1", true, true, grpc::StatusCode::INTERNAL, "いいね解除に失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait below ends on the first message, so a text left from the case before would end
        // it at once and hide a request that reported nothing.
        messages.clear();
        // The tap asks for the opposite of liked: a liked post sends the unlike call, so the
        // failure has to be queued on UnlikeMethod, and on LikeMethod otherwise. Queued on the
        // wrong one, it would stay in the script and hit a later case.
        if (c.failCall) server->rpcScript().Enqueue(c.liked ? UnlikeMethod : LikeMethod, {*c.failCall});
        const auto factory = Factory(c.connected);
        const auto toggle = factory.CreateLikeModel(c.postId, pb::PostOrigin::NONE, c.liked);
        toggle->SetIsOn(!c.liked);
        ASSERT_TRUE(clock.PumpUntil([&] { return !messages.empty(); }));
        // Read without more pumping: by the time the message is seen, the toggle has to be back
        // already.
        EXPECT_EQ(toggle->IsOn().Value(), c.liked);
        EXPECT_EQ(messages, (std::vector<std::string>{c.message}));
    }
    // p1 was in four cases, two offline and two answered by the script, so no like of it may have
    // reached the store.
    EXPECT_FALSE(LikedOnServer("p1"));
}

TEST_F(LikeToggleFactoryTest, LikesPastTheDailyLimitFlipBackAndOthersStay) {
    const auto factory = Factory();
    const auto first = factory.CreateLikeModel("p1", pb::PostOrigin::NONE, false);
    first->SetIsOn(true);
    // Still true before the clock is pumped: the toggle shows the new state at once and goes back
    // only on failure.
    EXPECT_TRUE(first->IsOn().Value());
    ASSERT_TRUE(clock.PumpUntil([&] { return LikedOnServer("p1"); }));
    // The stored like and the recorded call are two separate traces of one request, so each gets
    // its own wait before the second like starts.
    ASSERT_TRUE(clock.PumpUntil([&] { return CallsOf(LikeMethod) == 1; }));

    // The limit is 1 and p1 has used it, so this like is refused with a text of its own rather
    // than the general failure text. Only the second toggle may go back.
    const auto second = factory.CreateLikeModel("p2", pb::PostOrigin::NONE, false);
    second->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !messages.empty(); }));
    EXPECT_FALSE(second->IsOn().Value());
    EXPECT_EQ(messages, (std::vector<std::string>{"いいね回数の上限に達しました"}));
    EXPECT_TRUE(first->IsOn().Value());

    // Taking the first like back succeeds quietly.
    first->SetIsOn(false);
    ASSERT_TRUE(clock.PumpUntil([&] { return !LikedOnServer("p1"); }));
    EXPECT_FALSE(first->IsOn().Value());
    // Still the one message of the refused like; the unlike added none.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LikeToggleFactoryTest, WithoutACallbackAFailureRevertsSilently) {
    // The null second argument is the message callback. No text can be waited for here, so the
    // toggle's own return to off is the signal that the request has ended.
    const LikeToggleFactory factory([this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, nullptr);
    const auto toggle = factory.CreateLikeModel("missing", pb::PostOrigin::NONE, false);
    toggle->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !toggle->IsOn().Value(); }));
    EXPECT_TRUE(messages.empty());
}

TEST_F(LikeToggleFactoryTest, TheLikeActionRunsOnlyForLikesSent) {
    int executed = 0;
    // Counts by reference, so executed is declared before the toggles that hold this action.
    const auto count = [&executed] { ++executed; };
    // The factory is a temporary and gone after this statement, while the toggle lives on. With no
    // client to ask, SetIsOn has already set the toggle back when it returns, so no pumping is
    // needed.
    const auto offline = Factory(false).CreateLikeModel("p1", pb::PostOrigin::NONE, false, count);
    offline->SetIsOn(true);
    EXPECT_FALSE(offline->IsOn().Value());
    EXPECT_EQ(executed, 0);

    const auto factory = Factory();
    const auto toggle = factory.CreateLikeModel("p1", pb::PostOrigin::NONE, false, count);
    toggle->SetIsOn(true);
    // Checked before the clock is pumped: the action runs inside SetIsOn, ahead of the server's
    // answer.
    EXPECT_EQ(executed, 1);
    ASSERT_TRUE(clock.PumpUntil([&] { return LikedOnServer("p1"); }));
    toggle->SetIsOn(false);
    ASSERT_TRUE(clock.PumpUntil([&] { return !LikedOnServer("p1"); }));
    // On, then off again gives one run, not two: an unlike doesn't run the action.
    EXPECT_EQ(executed, 1);
    const auto calls = server->rpcScript().CallsOf(LikeMethod);
    ASSERT_EQ(calls.size(), 1u);
    // The recorded request is held by a base type; the cast gives null for another message type,
    // and the assertion stops the test before it is read.
    const auto* request = dynamic_cast<const pb::LikeToPostRequest*>(calls[0].request.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->post_id(), "p1");
    EXPECT_EQ(request->origin(), pb::PostOrigin::NONE);
}

TEST_F(LikeToggleFactoryTest, TogglingBackWhileALikeRunsCancelsItInsteadOfUnliking) {
    // The held call keeps the like unanswered, so the second tap is sure to fall while it is under
    // way. Without the hold the like could finish first, and the tap would then send a real
    // unlike.
    server->rpcScript().Enqueue(LikeMethod, {.hold = true});
    const auto factory = Factory();
    const auto toggle = factory.CreateLikeModel("p1", pb::PostOrigin::NONE, false);
    toggle->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(LikeMethod) == 1; }));
    toggle->SetIsOn(false);
    EXPECT_FALSE(toggle->IsOn().Value());
    // The cancelled like reports the like's failure text although the user took it back. The
    // toggle has to stay off when that end arrives, not flip once more.
    ASSERT_TRUE(clock.PumpUntil([&] { return !messages.empty(); }));
    EXPECT_FALSE(toggle->IsOn().Value());
    EXPECT_EQ(messages, (std::vector<std::string>{"いいねに失敗しました"}));
    EXPECT_EQ(CallsOf(UnlikeMethod), 0u);
    // Lets the held call go before TearDown stops the server.
    server->rpcScript().Release(LikeMethod);
}

TEST_F(LikeToggleFactoryTest, TheSharedCancellationEndsEveryToggleRequest) {
    auto all = std::make_shared<Engine::CancellationTokenSource>();
    const auto factory = Factory();
    server->rpcScript().Enqueue(LikeMethod, {.hold = true});
    // The source is the last argument, after the like action, which is null here.
    const auto toggle = factory.CreateLikeModel("p1", pb::PostOrigin::NONE, false, nullptr, all);
    toggle->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(LikeMethod) == 1; }));
    // Cancelled only once the server holds the call, so this ends a request under way and not one
    // still waiting to be sent. It then counts as a failure: toggle back, like text shown.
    all->Cancel();
    ASSERT_TRUE(clock.PumpUntil([&] { return !messages.empty(); }));
    EXPECT_FALSE(toggle->IsOn().Value());
    EXPECT_EQ(messages, (std::vector<std::string>{"いいねに失敗しました"}));
    server->rpcScript().Release(LikeMethod);

    // Without a shared source the request's own token is used as it is.
    Engine::CancellationTokenSource own;
    const auto alone = LikeToggleFactory::OpenTryLinkCancellationTokenSource(own.Token(), nullptr);
    // No linked source is made when there is nothing to link. The token is still the request's
    // own, as cancelling own shows through it.
    EXPECT_EQ(alone.source, nullptr);
    own.Cancel();
    EXPECT_TRUE(alone.token.IsCancellationRequested());
}

TEST_F(LikeToggleFactoryTest, AToggleOutlivingItsFactoryEndsQuietly) {
    server->rpcScript().Enqueue(LikeMethod, {.hold = true});
    std::shared_ptr<Tamsine::IToggleModel> toggle;
    {
        const auto factory = Factory();
        // The missing post makes the released call fail. A like that succeeded would leave the
        // toggle on, and the wait for its return would not end.
        toggle = factory.CreateLikeModel("missing", pb::PostOrigin::NONE, false);
        toggle->SetIsOn(true);
    }
    // The request on its way still ends and sets the toggle back, without a message.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(LikeMethod) == 1; }));
    server->rpcScript().Release(LikeMethod);
    ASSERT_TRUE(clock.PumpUntil([&] { return !toggle->IsOn().Value(); }));
    // A later tap sends nothing: the connection went with the factory.
    toggle->SetIsOn(true);
    // Back at once, without pumping, as in the offline case, and the call count stays at the one
    // from before.
    EXPECT_FALSE(toggle->IsOn().Value());
    EXPECT_EQ(CallsOf(LikeMethod), 1u);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace LikeToggleFactoryTesting
