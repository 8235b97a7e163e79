/*
 * Checks message delivery by type through the shared default broker. A handler subscribes to one
 * message type, a publish reaches the current subscribers of that type before it returns, and
 * nothing is kept for later ones. The broker is shared between tests, so each of them uses a
 * TestClock, whose end resets the broker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/MessageBroker.h"

namespace Engine::Rx::MessageBrokerTests {
namespace {

struct Renamed {
    std::string name;
};
// An empty type is enough for a message, since the type alone selects the receivers.
struct Removed {};

TEST(MessageBrokerTest, DeliversEachMessageToTheSubscribersOfItsTypeOnly) {
    TestClock clock;
    MessageBroker& broker = MessageBroker::Default();
    broker.Publish(Renamed{"before anyone listens"});

    std::vector<std::string> heard;
    auto renamed = broker.Receive<Renamed>().Subscribe([&](const Renamed& m) { heard.push_back("renamed " + m.name); });
    auto removed = broker.Receive<Removed>().Subscribe([&](const Removed&) { heard.push_back("removed"); });
    broker.Publish(Renamed{"a"});
    broker.Publish(Removed{});
    broker.Publish(42);  // nobody receives ints
    renamed.Dispose();
    broker.Publish(Renamed{"b"});
    EXPECT_EQ(heard, (std::vector<std::string>{"renamed a", "removed"}));
}

TEST(MessageBrokerTest, AHandlerMayPublishAndSubscribeAgain) {
    TestClock clock;
    MessageBroker& broker = MessageBroker::Default();
    std::vector<std::string> heard;
    // Declared after the list, so it is destroyed first and the handlers go before the list they
    // write to.
    CompositeDisposable subscriptions;
    subscriptions.Add(broker.Receive<Renamed>().Subscribe([&](const Renamed& m) {
        heard.push_back(m.name);
        if (m.name == "first") {
            // Only the first message gets here, so there is one extra subscription. It is live at
            // once: the nested publish reaches it and returns before "second" is sent.
            subscriptions.Add(broker.Receive<Removed>().Subscribe([&](const Removed&) { heard.push_back("removed"); }));
            broker.Publish(Removed{});
        }
    }));
    broker.Publish(Renamed{"first"});
    broker.Publish(Renamed{"second"});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "removed", "second"}));
}

TEST(MessageBrokerTest, TheEngineShutdownForgetsEverySubscriber) {
    std::vector<std::string> heard;
    Disposable subscription;
    {
        // The inner clock ends with this block while the handle outlives it, so the publish below
        // meets a broker that has been reset.
        TestClock clock;
        subscription = MessageBroker::Default().Receive<Renamed>().Subscribe(
            [&](const Renamed& m) { heard.push_back(m.name); });
    }
    TestClock clock;
    MessageBroker::Default().Publish(Renamed{"after"});
    subscription.Dispose();  // harmless after the reset
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Engine::Rx::MessageBrokerTests
