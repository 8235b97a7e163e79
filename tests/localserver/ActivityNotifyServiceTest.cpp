/*
 * Runs a real server behind a loopback gRPC channel and checks who receives what its notify-stream
 * hub sends, and how each stream ends. Tests open streams with Connect, then wait on the hub's
 * open count before they send or look anything up, because the client gets its reader without
 * waiting for the hub to list the stream. The hub behind server->notifyStreams() is the state both
 * sides meet in: tests act on it directly and watch the effect through the client readers. Each
 * test starts its own server, so its counts begin afresh.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "LocalServerFixture.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/Server.h"
#include "proto/activity_notify.grpc.pb.h"

namespace ActivityNotifyServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;

class ActivityNotifyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        server = std::make_unique<Server>(options);
        server->Start();
        stub = pb::ActivityNotifyService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // The caller's context must outlive the returned reader, and can serve this one call only.
    std::unique_ptr<grpc::ClientReader<pb::NotifyStream>> Connect(grpc::ClientContext& context, bool authorized = true) {
        // Bounds the blocking Read calls: a message that never comes fails the test after 20
        // seconds instead of hanging it.
        context.set_deadline(std::chrono::system_clock::now() + 20s);
        // Metadata has to be in the context before the call starts. With authorized false the
        // header is left out altogether.
        if (authorized) context.AddMetadata("authorization", "Bearer " + server->tokens().IssueToken("stream-user").token);
        return stub->ConnectStream(&context, {});
    }

    // Polls for an exact count, up to 500 rounds of 10 ms, so about 5 seconds. The last read after
    // the loop makes a timeout return false.
    bool WaitForOpen(std::size_t count) {
        for (int i = 0; i < 500 && server->notifyStreams().OpenCount() != count; ++i) std::this_thread::sleep_for(10ms);
        return server->notifyStreams().OpenCount() == count;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::ActivityNotifyService::Stub> stub;
};

// A test finds its newest stream by the tag it sent; a stream without one, or one gone, has none.
TEST_F(ActivityNotifyServiceTest, StreamsAreFoundByTheTagTheirCallerSent) {
    auto& hub = server->notifyStreams();
    grpc::ClientContext untaggedContext, taggedContext;
    auto untagged = Connect(untaggedContext);
    taggedContext.AddMetadata(NotifyStreamHub::StreamTagKey, "7");
    auto tagged = Connect(taggedContext);
    ASSERT_TRUE(WaitForOpen(2));
    EXPECT_TRUE(hub.IsOpenTagged("7"));
    EXPECT_FALSE(hub.IsOpenTagged("8"));
    // The whole tag is compared, so a trailing space makes it a different one.
    EXPECT_FALSE(hub.IsOpenTagged("7 "));
    EXPECT_FALSE(hub.IsOpenTagged("")) << "an untagged stream is not found by an empty tag";
    // TryCancel does not wait for the server, so the count must drop to 1 before the lookup can be
    // expected to fail.
    taggedContext.TryCancel();
    EXPECT_TRUE(WaitForOpen(1));
    EXPECT_FALSE(hub.IsOpenTagged("7"));
    untaggedContext.TryCancel();
    EXPECT_TRUE(WaitForOpen(0));
}

TEST_F(ActivityNotifyServiceTest, OpenStreamsGetWhatIsSentUntilTheyAreEndedOrFailed) {
    grpc::ClientContext firstContext, secondContext;
    auto first = Connect(firstContext);
    auto second = Connect(secondContext);
    ASSERT_TRUE(WaitForOpen(2));
    auto& hub = server->notifyStreams();
    pb::NotifySummary summary;
    summary.add_badge_list()->set_timestamp(7);
    hub.SendKeepAlive();
    hub.SendSummary(summary);
    hub.Send(pb::NotifyStream{});
    // Both streams must deliver the same three messages in sending order; the last has no event
    // set and still arrives as a message.
    for (auto* reader : {first.get(), second.get()}) {
        pb::NotifyStream message;
        ASSERT_TRUE(reader->Read(&message));
        EXPECT_EQ(message.event_case(), pb::NotifyStream::kKeepAlive);
        ASSERT_TRUE(reader->Read(&message));
        ASSERT_EQ(message.event_case(), pb::NotifyStream::kSummary);
        EXPECT_EQ(message.summary().badge_list(0).timestamp(), 7);
        ASSERT_TRUE(reader->Read(&message));
        EXPECT_EQ(message.event_case(), pb::NotifyStream::EVENT_NOT_SET);
    }
    // A false Read only says that no more messages come; the status the hub chose is visible
    // through Finish alone.
    hub.FailAll(grpc::StatusCode::NOT_FOUND, "gone");
    pb::NotifyStream ignored;
    EXPECT_FALSE(first->Read(&ignored));
    EXPECT_EQ(first->Finish().error_code(), grpc::StatusCode::NOT_FOUND);
    EXPECT_FALSE(second->Read(&ignored));
    EXPECT_EQ(second->Finish().error_code(), grpc::StatusCode::NOT_FOUND);
    EXPECT_TRUE(WaitForOpen(0));

    grpc::ClientContext thirdContext;
    auto third = Connect(thirdContext);
    ASSERT_TRUE(WaitForOpen(1));
    hub.EndAll();
    EXPECT_FALSE(third->Read(&ignored));
    EXPECT_TRUE(third->Finish().ok());
    // Counts streams ever opened, closed ones included: two failed above and one ended makes 3.
    EXPECT_EQ(hub.OpenedCount(), 3u);
}

TEST_F(ActivityNotifyServiceTest, AStreamNeedsAValidTokenAndEndsWhenItsCallerGoesOrTheServerStops) {
    grpc::ClientContext anonymous;
    // A refused stream still yields a reader; the refusal shows in Read and Finish.
    auto refused = Connect(anonymous, false);
    pb::NotifyStream ignored;
    EXPECT_FALSE(refused->Read(&ignored));
    EXPECT_EQ(refused->Finish().error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(server->notifyStreams().OpenedCount(), 0u);

    grpc::ClientContext leaving;
    auto left = Connect(leaving);
    ASSERT_TRUE(WaitForOpen(1));
    leaving.TryCancel();
    EXPECT_TRUE(WaitForOpen(0)) << "a cancelled call leaves the hub";

    grpc::ClientContext staying;
    auto stays = Connect(staying);
    ASSERT_TRUE(WaitForOpen(1));
    // The 5 second bound lies well under the stream's 20 second deadline, so passing means
    // Shutdown ended the stream itself and did not sit out the client's deadline.
    const auto before = std::chrono::steady_clock::now();
    server->Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_FALSE(stays->Read(&ignored));
    // Unlike EndAll, a shutdown gives the caller a status that is not OK. TearDown then calls
    // Shutdown a second time, which the server has to tolerate.
    EXPECT_FALSE(stays->Finish().ok());
}

}  // namespace ActivityNotifyServiceTesting
